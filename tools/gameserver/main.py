#!/usr/bin/env python3
"""Starts the reference game server; see gameserver/cli.py for the options."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gameserver.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
