"""Reads a hand file with the independent reader and writes its text form (one line per field, as_lines).

    python3 read_hand.py HAND_FILE OUT_FILE
"""

import sys

import handfile

with open(sys.argv[1], "rb") as f:
    hand = handfile.read(f.read())
with open(sys.argv[2], "w") as out:
    out.write("\n".join(handfile.as_lines(hand)) + "\n")
