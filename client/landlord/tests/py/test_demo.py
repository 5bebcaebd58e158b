"""The demo's headless form end to end: scripts/demo.sh with no display plays one hand automatically against the
reference server's robots; the saved hand must read with the independent hand-file reader and hold a whole
hand, and the screenshot must show a table with cards.

    python3 test_demo.py BUILD_DIR"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "client", "framework", "tests", "py"))
import handfile  # noqa: E402

BUILD = None


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        prev = line
    return width, height, rows


class HeadlessDemo(unittest.TestCase):
    def test_plays_a_hand_and_leaves_a_readable_hand_and_a_screenshot(self):
        out = tempfile.mkdtemp(prefix="demo-", dir=os.environ.get("ORVANE_TEST_DIR"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["ORVANE_DEMO_OUT"] = out
        done = subprocess.run([os.path.join(ROOT, "scripts", "demo.sh"), BUILD], env=env, capture_output=True,
                              text=True, timeout=240)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("demo: screenshot: " + os.path.join(out, "table.png"), done.stdout)
        self.assertIn("demo: saved hand: " + os.path.join(out, "hand.lld"), done.stdout)

        with open(os.path.join(out, "hand.lld"), "rb") as f:
            hand = handfile.read(f.read())
        self.assertEqual(hand["owner"], 1001)
        self.assertEqual(hand["seats"], 4)
        self.assertEqual(len(hand["persons"]), 4)
        plays = hand["plays"]
        # The hand was played out: some seat played all its 25 cards (33 for the landlord).
        played = {}
        for _, _, seat, cards in plays:
            played[seat] = played.get(seat, 0) + len(cards)
        self.assertTrue(any(n in (25, 33) for n in played.values()), played)
        self.assertTrue(all(0 <= seat < 4 for seat in played))

        width, height, rows = read_png(os.path.join(out, "table.png"))
        self.assertGreaterEqual((width, height), (800, 600))
        # The game area (left of the right column) is mostly the table's felt, with card faces on it: many
        # near-white pixels and a dominant table colour.
        area = [px for row in rows[height // 8:height * 19 // 20] for px in row[:width * 2 // 3]]
        white = sum(1 for r, g, b in area if r > 230 and g > 230 and b > 230)
        self.assertGreater(white / len(area), 0.02, "no card faces on the table")
        counts = {}
        for px in area:
            counts[px] = counts.get(px, 0) + 1
        self.assertGreater(max(counts.values()) / len(area), 0.2, "no table background")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
