"""The client's landlord frames and readers against the reference game server's own packers and readers:
what the client sends, byte for byte as the server would build it and as the server reads it; what the
server sends, read by the client field by field.

    python3 test_landlord_server.py PATH/TO/landlord_wire_tool
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "framework", "tests", "py"))
sys.path.append(os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "gameserver"))

import test_frames  # noqa: E402
import wire  # noqa: E402
from gameserver import checkvalues, frame  # noqa: E402

try:
    from gameserver import landlord_messages as lm  # noqa: E402
except ImportError:  # a server without the landlord game
    lm = None

VALUES = checkvalues.parse(wire.CONF, "test")
HAND = bytes([4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 56, 57, 5, 10, 15, 20])


def hx(data):
    return bytes(data).hex() or "-"


@unittest.skipIf(lm is None, "the reference server has no landlord messages")
class AgainstTheServer(test_frames.FrameCase):
    def read(self, body_type, body, seats=4):
        return self.tool.ask(f"read {body_type} {seats} {hx(body)}")

    def test_sent_frames_are_the_servers_and_read_back_by_it(self):
        sequence, login = 300, 0x01234567
        self.start(sequence - 1, login)
        cases = [
            ("702 3", lm.MSG_READY, lm.pack_ready(3)),
            ("713 1", lm.MSG_EXPOSE, lm.pack_ready(1)),  # the same layout: my seat, then 1
            ("711 2 3 1", lm.MSG_DECLARE, lm.pack_client_declare(2, 3, 1)),
            ("711 0 -1 0", lm.MSG_DECLARE, lm.pack_client_declare(0, -1, 0)),
            ("716 1 " + hx(HAND[:5]), lm.MSG_PLAY, lm.pack_play(1, HAND[:5])),
            ("716 0 " + hx(bytes(range(4, 39))), lm.MSG_PLAY, lm.pack_play(0, bytes(range(4, 39)))),
            ("716 2 -", lm.MSG_PLAY, lm.pack_play(2, b"")),
        ]
        for request, msg_type, body in cases:
            with self.subTest(request):
                got = bytes.fromhex(self.tool.ask("pack " + request))
                self.assertEqual(got, frame.build(msg_type, sequence, body, VALUES, login))
                sent = got[frame.HEADER_BYTES:-frame.TRAILER_BYTES]
                self.assertTrue(lm.client_body_ok(msg_type, sent))
            sequence += 1
        self.assertEqual(lm.unpack_ready(lm.pack_ready(3)), 3)
        self.assertEqual(lm.unpack_declare(bytes.fromhex(self.tool.ask("pack 711 2 -1 3"))[32:40]), (2, -1, 3))
        seat, count, field = lm.unpack_play(bytes.fromhex(self.tool.ask("pack 716 1 " + hx(HAND[:2])))[32:72])
        self.assertEqual((seat, count, field[:count]), (1, 2, HAND[:2]))
        self.assertFalse(any(field[count:]), "the server refuses card bytes past the count")
        self.assertEqual(self.tool.ask("pack 716 1 " + hx(bytes([4]) * (lm.MAX_PLAY + 1))), "refused")

    def test_the_servers_bodies_read_field_by_field(self):
        bottom = bytes([8, 12, 56])
        cases = [
            (lm.MSG_GAME_START, lm.pack_game_start(9, 1), "start 9 1"),
            (lm.MSG_GAME_START, lm.pack_game_start(2, 0), "start 2 0"),
            (lm.MSG_READY, lm.pack_ready(2), "ready 2"),
            (lm.MSG_NEW_HAND, lm.pack_new_hand(1, HAND), f"newhand 1 {hx(HAND)}"),
            (lm.MSG_DECLARE, lm.pack_declare(1, 2, 3), "bid 1 2 3"),
            (lm.MSG_DECLARE, lm.pack_declare(3, -1, 0), "bid 3 -1 0"),
            (lm.MSG_LORD, lm.pack_lord(2, 3, bottom), f"lord 2 3 {hx(bottom)}"),
            (lm.MSG_EXPOSED_CARDS, lm.pack_exposed_cards(1, HAND), f"exposed 1 {hx(HAND)}"),
            (lm.MSG_PLAYED, lm.pack_played(0, HAND[:2], 1, False, False, 15), f"played 0 {hx(HAND[:2])} 1 0 0 15"),
            (lm.MSG_PLAYED, lm.pack_played(3, b"", 2, True, True, 4), "played 3 - 2 1 1 4 trickover"),
            (lm.MSG_HAND_RESULT, lm.pack_hand_result(bottom, [(0, HAND[:4], HAND[1:3]), (2, HAND[:2], HAND[:2])]),
             f"result {hx(bottom)} 0:{hx(HAND[0:1] + HAND[3:4])} 2:-"),
            (lm.MSG_SCORES, lm.pack_scores([3, -3, 0, 0], [10, -10, 5, 0], [1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]),
             "scores 3 -3 0 0 10 -10 5 0 1 0 0 0 0 1 0 0 0 0 1 0"),
            (lm.MSG_SEAT_STATES, lm.pack_seat_states(4, [-1, 1, 1, -1]), "states 4 -1 1 1 -1"),
            (lm.MSG_DEAL, lm.pack_deal(4, 2, [1, -1, -1, -1], HAND), f"deal 4 2 1 -1 -1 -1 {hx(HAND)}"),
            (lm.MSG_RECOVER_STATE,
             lm.pack_recover_state(5, 2, 1, 3, 0, True, HAND, HAND[:3], [14, 3, 9, 1],
                                   [(2, bytes([30, 31])), (3, b"")]),
             f"recover 5 2 1 3 0 1 14 3 9 1 {hx(HAND[3:])} 2:1e1f 3:-"),
        ]
        for msg_type, body, expected in cases:
            with self.subTest(msg_type=msg_type, expected=expected):
                self.assertEqual(self.read(msg_type, body), expected)

    def test_three_seats(self):
        self.assertEqual(self.read(lm.MSG_SEAT_STATES, lm.pack_seat_states(1, [1, -1, 1]), seats=3), "states 1 1 -1 1")
        self.assertEqual(self.read(lm.MSG_DEAL, lm.pack_deal(1, 0, [2, -1, -1], HAND), seats=3),
                         f"deal 1 0 2 -1 -1 {hx(HAND)}")

    def test_spoiled_counts_stay_inside_their_field(self):
        body = lm.spoil_count(lm.MSG_NEW_HAND, lm.pack_new_hand(0, HAND), 999)
        self.assertEqual(self.read(lm.MSG_NEW_HAND, body), f"newhand 0 {hx(lm.cards_field(HAND))}")
        body = lm.spoil_count(lm.MSG_LORD, lm.pack_lord(1, 2, bytes([8, 9, 10])), -5)
        self.assertEqual(self.read(lm.MSG_LORD, body), "lord 1 2 -")


if __name__ == "__main__":
    test_frames.TOOL = sys.argv.pop(1)
    unittest.main()
