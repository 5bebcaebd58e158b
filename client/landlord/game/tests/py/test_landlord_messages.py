"""The client's landlord packers and readers (through landlord_wire_tool) against the independent model in
landlord_wire.py: sent frames byte for byte, received bodies field by field.

    python3 test_landlord_messages.py PATH/TO/landlord_wire_tool
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "framework", "tests", "py"))

import landlord_wire as lw  # noqa: E402
import test_frames  # noqa: E402  (its tool runner and frame case, pointed at the landlord tool)
import wire  # noqa: E402


def hx(data):
    return bytes(data).hex() or "-"


class Case(test_frames.FrameCase):
    def read(self, msg_type, body, seats=4):
        return self.tool.ask(f"read {msg_type} {seats} {hx(body)}")


HAND = bytes([4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 56, 57, 5, 10, 15, 20])


class SentFrames(Case):
    CASES = [
        ("702 2", 702, lw.ready(2)),
        ("713 3", 713, lw.expose(3)),
        ("711 1 2 3", 711, lw.declare(1, 2, 3)),
        ("711 0 -1 0", 711, lw.declare(0, -1, 0)),
        ("716 1 " + hx(HAND[:3]), 716, lw.play(1, HAND[:3])),
        ("716 2 -", 716, lw.play(2, b"")),
        ("716 0 " + hx(bytes(range(4, 37))), 716, lw.play(0, range(4, 37))),  # 33 cards, 3 zero bytes
        ("716 0 " + hx(bytes(range(4, 39))), 716, lw.play(0, range(4, 39))),  # 35 cards
    ]

    def test_every_sent_message(self):
        sequence, login = 100, 0x0BADF00D
        self.start(sequence - 1, login)
        for request, msg_type, body in self.CASES:
            with self.subTest(request):
                got = self.tool.ask("pack " + request)
                self.assertEqual(got, wire.frame(msg_type, body, sequence, login).hex())
                self.assertEqual(len(bytes.fromhex(got)), len(body) + 49)
            sequence += 1

    def test_a_play_of_36_cards_is_refused_without_taking_a_number(self):
        self.start(7, 1)
        self.assertEqual(self.tool.ask("pack 716 0 " + hx(bytes(range(4, 40)))), "refused")
        self.assertEqual(self.tool.ask("pack 702 1"), wire.frame(702, lw.ready(1), 8, 1).hex())


class ReceivedBodies(Case):
    def test_fixed_bodies_field_by_field(self):
        cases = [
            (701, lw.game_start(12, 1, junk=-7), "start 12 1"),
            (701, lw.game_start(3, 0), "start 3 0"),
            (702, lw.ready_sign(2, junk=-1), "ready 2"),
            (706, lw.new_hand(3, 17, HAND, junk=99), f"newhand 3 {hx(HAND)}"),
            (711, lw.declare(1, 2, 3), "bid 1 2 3"),
            (711, lw.declare(3, -1, 0x00050002), "bid 3 -1 2"),  # the low 16 bits
            (711, lw.declare(0, 1, -1), "bid 0 1 -1"),
            (712, lw.lord(2, 0x7FFF0003, 3, HAND[:3], junk=b"\xff\xff"), f"lord 2 3 {hx(HAND[:3])}"),
            (714, lw.exposed(1, HAND, junk=5), f"exposed 1 {hx(HAND)}"),
            (717, lw.played(0, 2, HAND[:2], 1, 0, 0, 15), f"played 0 {hx(HAND[:2])} 1 0 0 15"),
            (717, lw.played(3, 0, b"", 2, 1, 1, 4), "played 3 - 2 1 1 4 trickover"),
            (723, lw.scores([1, -2, 3, -4], [10, 20, -30, 40], [1, 2, 3, 4], [5, 6, 7, 8], [9, 0, 0x7FFFFFFF, -1]),
             "scores 1 -2 3 -4 10 20 -30 40 1 2 3 4 5 6 7 8 9 0 2147483647 -1"),
            (731, lw.seat_states(6, [-1, 1, 0, 1]), "states 6 -1 1 0 1"),
            (732, lw.deal(4, 2, [1, -1, -1, 0], HAND), f"deal 4 2 1 -1 -1 0 {hx(HAND)}"),
        ]
        for msg_type, body, expected in cases:
            with self.subTest(msg_type=msg_type, expected=expected):
                self.assertEqual(self.read(msg_type, body), expected)
                self.assertEqual(self.read(msg_type, body + b"\x01\x02"), expected, "longer bodies are taken")
                self.assertEqual(self.read(msg_type, body[:-1]), "dropped")

    def test_three_seats_read_three_entries(self):
        self.assertEqual(self.read(731, lw.seat_states(1, [1, 1, -1, 1]), seats=3), "states 1 1 1 -1")
        self.assertEqual(self.read(732, lw.deal(1, 0, [2, 3, -1, 7], HAND), seats=3), f"deal 1 0 2 3 -1 {hx(HAND)}")

    def test_hand_result_keeps_what_the_play_did_not_cancel(self):
        bottom = bytes([8, 12, 56])
        records = [
            (0, HAND[:5], HAND[1:3]),  # two played: three left
            (1, HAND[:4], HAND[:4]),  # the same cards: nothing left
            (2, bytes([20, 20, 21]), bytes([20])),  # one equal card cancelled per card played
        ]
        expected = f"result {hx(bottom)} 0:{hx(HAND[0:1] + HAND[3:5])} 1:- 2:{hx(bytes([20, 21]))}"
        body = lw.hand_result(bottom, records, junk=(-3, b"\xaa\xbb", -9))
        self.assertEqual(self.read(721, body), expected)
        self.assertEqual(self.read(721, body[:-1]), "dropped", "too short for its records")
        self.assertEqual(self.read(721, lw.hand_result(bottom, [])), f"result {hx(bottom)}")

    def test_recover_state_field_by_field(self):
        dealt = HAND + bytes([6, 7, 11])
        mine_played = bytes([6, 4, 9])
        plays = [(2, bytes([30, 31])), (3, b""), (0, bytes([44, 45]))]
        body = lw.recover_state(5, 7, 1, 0x00010003, 0, 1, dealt, mine_played, [12, 3, 9, 0], plays,
                                junk=b"\x11\x22", junk88=b"\x55" * 10)
        left = bytes(b for b in dealt if b not in (6, 4, 9))
        expected = f"recover 5 7 1 65539 0 1 12 3 9 0 {hx(left)} 2:1e1f 3:- 0:2c2d"
        self.assertEqual(self.read(733, body), expected)
        self.assertEqual(self.read(733, body[:-1]), "dropped", "too short for its records")
        self.assertEqual(self.read(733, body[:108]), "dropped")
        self.assertEqual(self.read(733, lw.recover_state(5, 0, 1, 1, 1, 0, dealt, b"", [1, 1, 1, 1], [])),
                         f"recover 5 0 1 1 1 0 1 1 1 1 {hx(dealt)}")

    def test_client_only_and_unknown_types(self):
        for msg_type in (713, 716, 700, 1501):
            self.assertEqual(self.read(msg_type, b"\0" * 64), "notlandlord")


if __name__ == "__main__":
    test_frames.TOOL = sys.argv.pop(1)
    unittest.main()
