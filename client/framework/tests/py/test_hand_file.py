"""The hand file both ways: a file written here from the layout is read by the client field by field, and a
file the client saves is read back here; texts at each prefix length; damaged files refused.

    python3 test_hand_file.py PATH/TO/vyn_wire_tool
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import handfile

TOOL = None


def person(i, **texts):
    p = {name: 0 for name, _ in handfile.PERSON_NUMBERS}
    for n, (name, fmt) in enumerate(handfile.PERSON_NUMBERS):
        # Distinct values that fill the width and sign of each field.
        p[name] = {"I": 0x90000000 + i * 1000 + n, "H": 0x8000 + n, "i": -(0x1000000 * (i + 1) + n),
                   "h": -(n * 3 + i)}[fmt]
    p["seatno"], p["status"] = i, 4
    p.update({"username": f"user{i}".encode(), "nickname": "玩家".encode("gbk") + bytes([0x30 + i]),
              "sremark": "备注".encode("gbk"), "dremark": b"", "cremark": b"c"})
    p.update(texts)
    return p


def sample(**changes):
    hand = {
        "owner": 1001,
        "title": "斗地主 第12桌 第3局".encode("gbk"),
        "subtype": 2,
        "seats": 4,
        "persons": [person(0), person(1), person(2), person(3)],
        "plays": [(1, 2, 0, [(0, 14), (1, 14), (2, 14)]), (1, 2, 1, []), (1, 2, 2, [(4, 17), (5, 18)]),
                  (1, 3, 3, [(3, 2)]), (2, 1, 0, [(0, 3), (0, 4), (0, 5), (0, 6), (0, 7)])],
    }
    hand.update(changes)
    return hand


class HandFile(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "hand.sav")

    def tearDown(self):
        self.dir.cleanup()

    def dump(self, data):
        with open(self.path, "wb") as f:
            f.write(data)
        out = subprocess.run([TOOL, "handdump", self.path], capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.splitlines()

    def save(self, hand):
        lines = "\n".join(handfile.as_lines(hand)) + "\n"
        out = subprocess.run([TOOL, "handsave", self.path], input=lines, capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(self.path, "rb") as f:
            return f.read()

    def test_a_golden_file_is_read_field_by_field(self):
        hand = sample()
        self.assertEqual(self.dump(handfile.write(hand)), handfile.as_lines(hand))

    def test_texts_at_each_prefix_length(self):
        for n in (0, 1, 254, 255, 65533, 65534, 70000):
            with self.subTest(title_bytes=n):
                hand = sample(title=bytes(0x41 + i % 26 for i in range(n)))
                data = handfile.write(hand)
                prefix = {0: b"\0", 1: b"\1", 254: b"\xfe", 255: b"\xff\xff\0", 65533: b"\xff\xfd\xff",
                          65534: b"\xff\xff\xff\xfe\xff\0\0", 70000: b"\xff\xff\xff\x70\x11\1\0"}[n]
                self.assertEqual(data[4:4 + len(prefix)], prefix)
                self.assertEqual(self.dump(data), handfile.as_lines(hand))
                self.assertEqual(handfile.read(self.save(hand)), hand)

    def test_person_texts_longer_than_their_fields_are_cut(self):
        long_name = "长".encode("gbk") * 200  # 400 bytes: the three-byte prefix
        hand = sample(persons=[person(0, username=long_name, nickname=b"n" * 40, sremark=b"r" * 300,
                                      dremark="二十个字节以上的备注".encode("gbk"), cremark=b"")])
        lines = self.dump(handfile.write(hand))
        self.assertEqual(lines, handfile.as_lines(hand))
        fields = lines[4].split()
        self.assertEqual(bytes.fromhex(fields[1]), long_name[:31])
        self.assertEqual(bytes.fromhex(fields[2]), b"n" * 31)

    def test_a_file_the_client_saves_reads_back_here(self):
        hand = sample()
        data = self.save(hand)
        self.assertEqual(handfile.read(data), hand)  # read() insists that nothing follows the last play
        self.assertEqual(data, handfile.write(hand))

    def test_no_plays_and_no_persons(self):
        hand = sample(persons=[], plays=[])
        data = self.save(hand)
        self.assertEqual(data[-8:], b"\0" * 8)
        self.assertEqual(self.dump(handfile.write(hand)), handfile.as_lines(hand))

    def test_damaged_files_are_refused(self):
        good = handfile.write(sample())
        head = 4 + 1 + len(sample()["title"])
        persons_at = head + 4
        # The play count is the last four bytes of a file without plays.
        no_plays = handfile.write(sample(plays=[]))
        cases = [
            ("empty", b"", "truncated"),
            ("cut in the title", good[:10], "truncated"),
            ("cut before the last card", good[:-1], "truncated"),
            ("person count 2^32 - 1", good[:persons_at] + struct.pack("<I", 0xFFFFFFFF) + good[persons_at + 4:],
             "truncated"),
            ("play count 2^32 - 1", no_plays[:-4] + struct.pack("<I", 0xFFFFFFFF), "truncated"),
            ("bad card", handfile.write(sample(plays=[(1, 1, 0, [(0, 15)])])), "corrupt"),
            ("seat outside the table", handfile.write(sample(plays=[(1, 1, 4, [])])), "corrupt"),
            ("trick below 0", handfile.write(sample(plays=[(1, -1, 0, [])])), "corrupt"),
            ("no seats", handfile.write(sample(seats=0, plays=[])), "corrupt"),
        ]
        for name, data, outcome in cases:
            with self.subTest(name):
                self.assertEqual(self.dump(data), [f"refused {outcome}"])


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
