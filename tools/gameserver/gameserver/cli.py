"""Command line: main.py --port N --settings protocol.conf [--control-port N] [--keep-alive S]."""

import argparse
import sys

from . import checkvalues
from .server import KEEP_ALIVE_SECONDS, Server


def main(argv=None):
    ap = argparse.ArgumentParser(description="Reference game server on the loopback interface.")
    ap.add_argument("--port", type=int, required=True, help="game port; 0 picks a free one")
    ap.add_argument("--settings", required=True, help="the check values file (protocol.conf)")
    ap.add_argument("--control-port", type=int, default=0, help="port of the test control; 0 picks one")
    ap.add_argument("--keep-alive", type=float, default=KEEP_ALIVE_SECONDS,
                    help="seconds without output after which a client gets a keep-alive; 0: never")
    args = ap.parse_args(argv)
    try:
        values = checkvalues.read(args.settings)
    except checkvalues.SettingsError as e:
        print("gameserver: %s" % e, file=sys.stderr)
        return 2
    server = Server(values, args.port, args.control_port, keep_alive=args.keep_alive)
    # The ports on stdout, for whoever started us with port 0.
    print("port %d" % server.port, flush=True)
    print("control %d" % server.control_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
    return 0
