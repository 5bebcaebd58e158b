import os
import struct
import tempfile
import unittest

from gameserver import checkvalues, frame

from .harness import VALUES, read_golden


class CheckValuesTest(unittest.TestCase):
    GOOD = "# c\nheader_constant = Ab3x\nword_a = 0x5A17C3E9\nword_b = 12\n  word_c=0XFFFFFFFF \n"

    def test_good_file(self):
        v = checkvalues.parse(self.GOOD, "t")
        self.assertEqual(v, checkvalues.CheckValues(b"Ab3x", 0x5A17C3E9, 12, 0xFFFFFFFF))
        self.assertEqual(checkvalues.parse(self.GOOD.replace("Ab3x", '"A b "'), "t").header_constant, b"A b ")

    def test_faults_name_the_line(self):
        cases = {
            "header_constant = Ab3\n": "t:1: header_constant must be exactly 4",
            "word_a = 0x100000000\n": "t:1: word_a is not a 32-bit",
            "word_a = 12x\n": "t:1: word_a is not",
            "word_a = \n": "t:1: word_a is not",
            "colour = red\n": 't:1: unknown key "colour"',
            "header_constant\n": "t:1: expected",
            "word_b = 1\nword_b = 2\n": 't:2: "word_b" given twice',
        }
        for text, message in cases.items():
            with self.subTest(text=text), self.assertRaises(checkvalues.SettingsError) as cm:
                checkvalues.parse(text, "t")
            self.assertIn(message, str(cm.exception))
        with self.assertRaisesRegex(checkvalues.SettingsError, '"word_c" is missing'):
            checkvalues.parse("header_constant = Ab3x\nword_a = 1\nword_b = 2\n", "t")

    def test_the_shared_file_reads(self):
        path = os.path.join(os.path.dirname(__file__), "..", "..", "..", "config", "protocol.conf")
        self.assertEqual(len(checkvalues.read(path).header_constant), 4)
        with tempfile.TemporaryDirectory() as d, self.assertRaisesRegex(checkvalues.SettingsError, "cannot open"):
            checkvalues.read(os.path.join(d, "missing.conf"))


class GoldenFramesTest(unittest.TestCase):
    def test_values_line_matches(self):
        v = read_golden()["values"]
        self.assertEqual(v["header"].encode(), VALUES.header_constant)
        self.assertEqual((int(v["a"], 16), int(v["b"], 16), int(v["c"], 16)),
                         (VALUES.word_a, VALUES.word_b, VALUES.word_c))

    def test_build_and_check_every_golden_frame(self):
        for name, g in read_golden().items():
            if name == "values":
                continue
            with self.subTest(name):
                seq, key, login = int(g["sequence"]), int(g["check_sequence"]), int(g["login"], 16)
                fixed = g["trailer"] == "fixed"
                built = frame.build(int(g["type"]), seq, bytes.fromhex(g["body"]), VALUES, login, fixed=fixed,
                                    key_sequence=key)
                self.assertEqual(built.hex(), g["frame"])
                self.assertEqual(fixed, int(g["type"]) in frame.FIXED_TRAILER_TYPES)
                r = frame.Reader()
                r.feed(built)
                f = r.next_frame()
                self.assertTrue(f.header.digest_ok(VALUES))
                self.assertTrue(f.trailer_ok(VALUES, login, key))
                spoilt = bytearray(built)
                spoilt[-3] ^= 1
                r.feed(spoilt)
                self.assertFalse(r.next_frame().trailer_ok(VALUES, login, key))


class ReaderTest(unittest.TestCase):
    def test_split_and_joined_frames(self):
        frames = [frame.build(1526, n, bytes([n]) * n, VALUES, 5) for n in range(1, 4)]
        stream = b"".join(frames)
        for chunk in (1, 7, len(stream)):
            with self.subTest(chunk=chunk):
                r, got = frame.Reader(), []
                for i in range(0, len(stream), chunk):
                    r.feed(stream[i:i + chunk])
                    while (f := r.next_frame()) is not None:
                        got.append(f.header.sequence)
                self.assertEqual(got, [1, 2, 3])

    def test_impossible_lengths_break_the_stream(self):
        for length in (0, 16, frame.MAX_REST + 1, 0xFFFFFFFF):
            r = frame.Reader()
            r.feed(struct.pack(">HHII", 1511, 0, length, 1) + bytes(20))
            with self.subTest(length=length), self.assertRaises(frame.BrokenStream):
                r.next_frame()

    def test_exempt_types(self):
        self.assertEqual(len(frame.CLIENT_EXEMPT_TYPES), 27)
        self.assertIn(1510, frame.CLIENT_EXEMPT_TYPES)
        self.assertNotIn(1526, frame.CLIENT_EXEMPT_TYPES)


if __name__ == "__main__":
    unittest.main()
