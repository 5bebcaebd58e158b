"""The serving command line as the demo gives it: the seats of every table and the robots' pace."""

import io
import unittest

from gameserver import cli
from gameserver import landlord_messages as lm

from .harness import VALUES, FakeClock, Harness
from .landlord_client import Player, pump_all


class CommandLineHarness(Harness):
    """The harness's clock and log, the server as the command line makes it."""

    def __init__(self, argv):
        self.clock = FakeClock()
        self.log = io.StringIO()
        _, args = cli.parse(["--port", "0", "--settings", "unused"] + argv)
        self.server = cli.make_server(args, VALUES, log=self.log, clock=self.clock)
        self.sockets = []


class ServeTest(unittest.TestCase):
    def deal(self, argv, tick=0.0):
        """The first deal the player at seat 0 gets, and the player; the clock moves tick a step until then."""
        h = CommandLineHarness(argv + ["--robots", "fill"])
        self.addCleanup(h.close)
        c = h.client()
        c.enter(10, desk=0, seat=0)
        me = Player(c, 0, bid=0)  # ready when the hand starts, passes when asked to bid, leaves the rest
        me.bids_only = True
        pump_all([me], lambda: me.of(lm.MSG_NEW_HAND), h, "the deal", tick=tick, steps=500)
        return h, me, me.of(lm.MSG_NEW_HAND)[0]

    def test_seats_set_every_table(self):
        for argv, seats, cards in (([], 4, 25), (["--seats", "3"], 3, 17), (["--seats", "4"], 4, 25)):
            with self.subTest(argv=argv):
                h, me, deal = self.deal(argv)
                self.assertEqual(h.server.tables[0].seat_count, seats)
                self.assertEqual(len(deal["cards"]), cards)

    def test_robots_wait_the_pace(self):
        h, me, deal = self.deal(["--seats", "3", "--pace", "1200"], tick=0.1)
        robot_bids = lambda: [d for d in me.of(lm.MSG_DECLARE) if d["seat"] != 0]
        for _ in range(50):  # the server's loop turns, its clock still
            me.take()
            h.server.step(0.01)
        self.assertEqual(robot_bids(), [], "a robot bid before its pace")
        h.clock.now += 1.2
        pump_all([me], robot_bids, h, "a robot's bid once the pace passed", steps=500)


if __name__ == "__main__":
    unittest.main()
