"""Robot-only hands without a network: every play with the play it follows, for checking another rules
implementation against the server's. One JSON object a line: hand, trick, seat, cards and follows (card bytes
in hex; follows is empty for the first play of a trick and cards empty for a pass), next, over; after each
hand a line with "result"."""

import json
import random

from .landlord import LandlordGame
from .table import Table
from .timers import Timers


def run(hands, seats=4, seed=None, out=None):
    """Plays hands robot-only hands; writes the lines to out (a text file) when given; answers the game."""
    timers = Timers(lambda: 0.0)
    table = Table(0, seats, LandlordGame, {"robots": "all", "hands": hands}, timers.call_later,
                  random.Random(seed))
    game = table.game
    written = 0  # results: the game keeps only its last hands, so count them by the hands played

    def write(obj):
        if out is not None:
            out.write(json.dumps(obj) + "\n")

    def on_play(rec):
        write(dict(rec, cards=rec["cards"].hex(), follows=rec["follows"].hex()))
    game.on_play = on_play
    while timers.until_next() is not None:
        timers.run_due()
        while written < game.hands_played:
            write({"result": game.results[written - game.hands_played]})
            written += 1
    return game
