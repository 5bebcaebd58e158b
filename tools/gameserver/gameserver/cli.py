"""Command line: main.py --port N --settings protocol.conf [--control-port N] [--keep-alive S] [--robots fill]
[--pace MS] [--robot-table DESK:SEATS] [--seats S] [--seed N]; or main.py --robot-hands N [--seats S] [--seed N]
[--plays FILE]."""

import argparse
import sys

from . import checkvalues, robothands
from .server import KEEP_ALIVE_SECONDS, Server


def _robot_table(text):
    desk, _, seats = text.partition(":")
    return int(desk), int(seats or 4)


def make_server(args, values, **kwargs):
    """The server the parsed command line asks for (kwargs: further Server arguments)."""
    defaults = {"robots": None if args.robots == "none" else args.robots, "pace": args.pace / 1000.0}
    if args.seats:
        defaults["seats"] = args.seats
    server = Server(values, args.port, args.control_port, keep_alive=args.keep_alive, seed=args.seed,
                    table_defaults=defaults, **kwargs)
    for desk, seats in args.robot_table:
        server.command({"cmd": "table", "desk": desk, "seats": seats, "robots": "all"})
    return server


def parse(argv=None):
    ap = argparse.ArgumentParser(description="Reference game server on the loopback interface.")
    ap.add_argument("--port", type=int, help="game port; 0 picks a free one")
    ap.add_argument("--settings", help="the check values file (protocol.conf)")
    ap.add_argument("--control-port", type=int, default=0, help="port of the test control; 0 picks one")
    ap.add_argument("--keep-alive", type=float, default=KEEP_ALIVE_SECONDS,
                    help="seconds without output after which a client gets a keep-alive; 0: never")
    ap.add_argument("--robots", choices=("none", "fill"), default="none",
                    help="fill: robots take the empty seats when the first player enters a table")
    ap.add_argument("--pace", type=int, default=0, help="milliseconds a robot waits before it acts (demo: 1200)")
    ap.add_argument("--robot-table", type=_robot_table, action="append", default=[], metavar="DESK:SEATS",
                    help="a table of robots only that plays from the start (watchers may enter)")
    ap.add_argument("--robot-hands", type=int, help="play N robot-only hands without a network, then end")
    ap.add_argument("--seats", type=int, choices=(3, 4),
                    help="seats of every table (default 4); with --robot-hands, of its robot-only table")
    ap.add_argument("--seed", type=int, help="seed of the deal")
    ap.add_argument("--plays", help="with --robot-hands: write every play as a JSON line to this file")
    return ap, ap.parse_args(argv)


def main(argv=None):
    ap, args = parse(argv)
    if args.robot_hands is not None:
        if args.plays:
            with open(args.plays, "w") as out:
                game = robothands.run(args.robot_hands, args.seats or 4, args.seed, out)
        else:
            game = robothands.run(args.robot_hands, args.seats or 4, args.seed)
        print("hands %d totals %s" % (game.hands_played, " ".join(map(str, game.totals))), flush=True)
        return 0
    if args.port is None or args.settings is None:
        ap.error("--port and --settings are required to serve")
    try:
        values = checkvalues.read(args.settings)
    except checkvalues.SettingsError as e:
        print("gameserver: %s" % e, file=sys.stderr)
        return 2
    server = make_server(args, values)
    # The ports on stdout, for whoever started us with port 0.
    print("port %d" % server.port, flush=True)
    print("control %d" % server.control_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        defaults["seats"] = args.seats
    finally:
        server.close()
    return 0
