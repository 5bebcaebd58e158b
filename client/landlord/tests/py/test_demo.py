"""The demo's headless form end to end: scripts/demo.sh with no display starts its own X server and plays one hand
through the unchanged client's window against the reference server's robots. The saved hand must read with the
independent hand-file reader and hold a whole hand, the screenshot must show a table with cards, a second run
into the same folder (three seats) replaces the hand, a client that dies fails the demo, and nothing the demo
started is left running.

    python3 test_demo.py BUILD_DIR"""

import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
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


def session_processes(sid):
    """The processes of a session (the demo runs in one of its own, with all it starts)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == sid and fields[0] != "Z":
            found.append(int(entry))
    return found


class HeadlessDemo(unittest.TestCase):
    def setUp(self):
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.out = tempfile.mkdtemp(prefix="demo-", dir=os.environ.get("ORVANE_TEST_DIR"))
        self.env["ORVANE_DEMO_OUT"] = self.out

    def start(self, *options):
        demo = subprocess.Popen([os.path.join(ROOT, "scripts", "demo.sh"), BUILD, "--pace", "100"] + list(options),
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                start_new_session=True)
        self.addCleanup(lambda: demo.poll() is None and os.killpg(demo.pid, signal.SIGKILL))
        return demo

    def finish(self, demo):
        """The demo's exit code and output, once nothing it started is left."""
        output, _ = demo.communicate(timeout=280)
        end = time.monotonic() + 10
        while session_processes(demo.pid) and time.monotonic() < end:
            time.sleep(0.1)  # a killed process is reaped by its parent
        self.assertEqual(session_processes(demo.pid), [], "left running after the demo\n" + output)
        return demo.returncode, output

    def check_hand(self, output, seats):
        self.assertIn("demo: screenshot: " + os.path.join(self.out, "table.png"), output)
        self.assertIn("demo: saved hand: " + os.path.join(self.out, "hand.lld"), output)
        with open(os.path.join(self.out, "hand.lld"), "rb") as f:
            hand = handfile.read(f.read())
        self.assertEqual(hand["owner"], 1001)
        self.assertEqual(hand["seats"], seats)
        self.assertEqual(len(hand["persons"]), seats)
        # The hand was played out: some seat played all its cards (and the landlord his bottom cards too).
        dealt, bottom = (25, 8) if seats == 4 else (17, 3)
        played = {}
        for _, _, seat, cards in hand["plays"]:
            played[seat] = played.get(seat, 0) + len(cards)
        self.assertTrue(any(n in (dealt, dealt + bottom) for n in played.values()), played)
        self.assertTrue(all(0 <= seat < seats for seat in played))

        width, height, rows = read_png(os.path.join(self.out, "table.png"))
        self.assertEqual((width, height), (1024, 768))
        # The game area (left of the right column) is mostly the table's felt, with card faces on it: many
        # near-white pixels and a dominant table colour.
        area = [px for row in rows[height // 8:height * 19 // 20] for px in row[:width * 2 // 3]]
        white = sum(1 for r, g, b in area if r > 230 and g > 230 and b > 230)
        self.assertGreater(white / len(area), 0.02, "no card faces on the table")
        counts = {}
        for px in area:
            counts[px] = counts.get(px, 0) + 1
        self.assertGreater(max(counts.values()) / len(area), 0.2, "no table background")

    def test_plays_a_hand_and_saves_it_and_a_second_run_replaces_it(self):
        code, output = self.finish(self.start())
        self.assertEqual(code, 0, output)
        self.check_hand(output, 4)
        # Three seats into the same folder: the save dialog's question whether to replace the hand is answered.
        # Seed 2 deals a first hand that every seat passes: the driver starts the next one.
        code, output = self.finish(self.start("--seats", "3", "--seed", "2"))
        self.assertEqual(code, 0, output)
        self.check_hand(output, 3)
        with open(os.path.join(output.split("folder ")[1].split()[0], "drive.log")) as f:
            self.assertIn('"void": true', f.read(), "the first hand was void")

    def test_a_client_that_dies_fails_the_demo_and_the_rest_is_stopped(self):
        demo = self.start()
        for line in demo.stdout:
            m = re.search(r"client pid (\d+)", line)
            if m:
                os.kill(int(m.group(1)), signal.SIGKILL)
                break
        code, output = self.finish(demo)
        self.assertNotEqual(code, 0, output)
        self.assertIn("the hand was not played through", output)


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
