"""The demo on a desktop: under the test's own Xvfb (run_under_xvfb.sh) with the SDL2 back-end, scripts/demo.sh
starts the server, the lobby and the client in a real window. Real xdotool clicks accept an invitation (the
lobby hears AgreeOrNot), press 开始 (the server records the ready sign), bid 3分 (a seeded deal where I bid
first: I become the landlord and lead), select a card and press 出牌 (the server records that play, accepted).
Closing the window through the exit dialog then ends the client, and with it the demo, the lobby and the
server.

    run_under_xvfb.sh python3 test_desktop.py BUILD_DIR

Where to click is found on the screen as a person finds it: the start button is a block of the table buttons'
face colour; the dialogs are the client's newest windows, their buttons where their layout puts them."""

import json
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
BUILD = None
def face(px):
    """The table buttons' face colours, enabled (light orange) or disabled (darker)."""
    r, g, b = px
    return r > 180 and 130 < g < 215 and b < 90


def rank(b):
    """A wire card's rank: 3 to K as they are, A 14, 2 15, the jokers 17 and 18."""
    if b >= 56:
        return b - 39
    v = b >> 2
    return {1: 14, 2: 15}.get(v, v)


def card_face(px):
    r, g, b = px
    return r > 225 and g > 225 and b > 225


def first_card(rows, centre, y0, y1):
    """The left-hand card of the fan below y0: (x, y) of a point on it near its bottom edge, found on the
    lowest row of card face across the table's centre (the name under the hand is narrower), where the faces
    of the fan end on the left (the cards' edges between them are thin); None when there is none."""
    for y in range(min(y1, len(rows)) - 1, y0, -1):
        row = rows[y]
        if sum(card_face(px) for px in row[centre - 40:centre + 40]) >= 70:
            left, x = centre, centre
            while x > 0 and centre - x < 1500:
                x -= 1
                if card_face(row[x]):
                    left = x
                elif left - x > 6:
                    break
            return left + 6, y - 4
    return None


def xdo(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                          timeout=20).stdout.strip()


def click(x, y):
    xdo("mousemove", "--sync", x, y)
    xdo("click", 1)


def screen():
    """The root window as rows of (r, g, b), read from xwd's dump (a TrueColor ZPixmap, least significant byte
    first, red in the third byte, as Xvfb writes it)."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, timeout=20).stdout
    header = struct.unpack(">25I", data[:100])
    if header[0] > 4096:  # written in the other byte order
        header = struct.unpack("<25I", data[:100])
    header_size, width, height, byte_order = header[0], header[4], header[5], header[7]
    ncolors = header[19]
    pixels = data[header_size + ncolors * 12:]
    line, step = header[12], header[11] // 8  # bytes a line, bytes a pixel (3 or 4)
    assert step in (3, 4) and byte_order == 0 and header[14:17] == (0xFF0000, 0xFF00, 0xFF), header
    rows = []
    for y in range(height):
        chunk = pixels[y * line:y * line + width * step]
        rows.append(list(zip(chunk[2::step], chunk[1::step], chunk[0::step])))
    return width, height, rows


def face_runs(rows, y0, y1):
    """Horizontal runs of the button face colour: (x, y, width, height) of each block."""
    blocks = []
    for y in range(max(0, y0), min(y1, len(rows))):
        x, row = 0, rows[y]
        while x < len(row):
            if face(row[x]):
                start = x
                while x < len(row) and face(row[x]):
                    x += 1
                if x - start >= 40:
                    for b in blocks:
                        if b[0] == start and b[1] + b[3] == y:
                            b[3] += 1
                            b[2] = max(b[2], x - start)
                            break
                    else:
                        blocks.append([start, y, x - start, 1])
            x += 1
    return [b for b in blocks if b[3] >= 4]


class Control:
    """The reference server's control port."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        self.file = self.sock.makefile("rw")

    def ask(self, **request):
        self.file.write(json.dumps(request) + "\n")
        self.file.flush()
        return json.loads(self.file.readline())


class Desktop(unittest.TestCase):
    def setUp(self):
        env = dict(os.environ)
        env.pop("ORVANE_DEMO_OUT", None)
        env["ORVANE_DEMO_SEED"] = "3"  # a deal where I bid first: 3分 makes me the landlord
        self.demo = subprocess.Popen([os.path.join(ROOT, "scripts", "demo.sh"), BUILD], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(self.stop)
        line = ""
        for line in self.demo.stdout:
            if line.startswith("demo: server on"):
                break
        m = re.search(r"control (\d+)\), client pid (\d+), folder (\S+)", line)
        self.assertTrue(m, line)
        self.control = Control(int(m.group(1)))
        self.client_pid = int(m.group(2))
        self.folder = m.group(3)

    def stop(self):
        if hasattr(self, "control"):
            self.control.file.close()
            self.control.sock.close()
        if self.demo.poll() is None:
            self.demo.send_signal(signal.SIGINT)
            self.demo.wait(30)

    def until(self, what, seconds=60):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            got = what()
            if got:
                return got
            time.sleep(0.2)
        self.fail("timed out waiting")

    def lobby(self, command):
        with open(os.path.join(self.folder, "lobby.in"), "w") as f:
            f.write(command + "\n")

    def lobby_said(self, text):
        with open(os.path.join(self.folder, "lobby.out"), encoding="utf-8", errors="replace") as f:
            return text in f.read()

    def window(self, height=None):
        """The client's visible top-level windows (id, x, y, w, h), newest last."""
        out = xdo("search", "--onlyvisible", "--pid", self.client_pid)
        found = []
        for wid in out.split():
            geo = xdo("getwindowgeometry", "--shell", wid)
            g = dict(kv.split("=", 1) for kv in geo.split() if "=" in kv)
            if not {"X", "Y", "WIDTH", "HEIGHT"} <= g.keys():
                continue  # gone between the search and the question
            w = (int(wid), int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"]))
            if height is None or w[4] == height:
                found.append(w)
        return found

    def game(self):
        return self.control.ask(cmd="game", desk=1)["game"]

    def test_clicks_reach_the_lobby_and_the_server_and_the_exit_dialog_ends_every_process(self):
        main = self.until(lambda: [w for w in self.window() if w[3] >= 800])[0]

        # An invitation: its question shows with 同意 and 不同意; 同意 answers the lobby.
        self.lobby("join bob 42")
        question = self.until(lambda: self.window(height=85))[-1]
        _, qx, qy, qw, _ = question
        x1 = (qw - 150) // 2 if qw > 150 else 10
        click(qx + x1 + 25, qy + 60)
        self.until(lambda: self.lobby_said("AgreeOrNot roomno=33 isagree=1 joined_id=42"), 20)

        # 开始: the server records my ready sign, and the hand is dealt.
        before = len(self.control.ask(cmd="received")["received"])

        def start_button():
            _, _, rows = screen()
            return [b for b in face_runs(rows, main[2] + main[4] // 2, main[2] + main[4]) if 40 <= b[2] <= 56]

        start = self.until(start_button, 30)[0]
        click(start[0] + start[2] // 2, start[1] + start[3] // 2)
        ready = self.until(lambda: [r for r in self.control.ask(cmd="received")["received"][before:]
                                    if r["type"] == 702], 20)[0]
        self.assertTrue(ready["accepted"], ready)
        me = self.until(lambda: [c for c in self.control.ask(cmd="connections")["connections"]
                                 if c["open"] and c["desk"] == 1 and c["seat"] is not None])[0]
        conn, seat = me["conn"], me["seat"]

        # 3分 when my turn to bid comes: the bidding ends with me the landlord, to lead the first trick.
        # The button rows are centred on the table as 开始 is: the bid buttons (48 wide: 1分, 2分, 3分,
        # 过牌) start 154 pixels left of 开始 and 5 higher, 出牌 106 left on the same top line.
        def bid_or_played():
            g = self.game()
            if g["phase"] == "bidding" and g["turn"] == seat:
                click(start[0] - 154 + 2 * 48 + 24, start[1] - 5 + 12)
                time.sleep(1)
            return g["phase"] == "playing" and g
        game = self.until(bid_or_played, 90)
        self.assertEqual((game["lord"], game["bid"]), (seat, 3), game)

        # My hand as dealt with the bottom cards; its first card on the left is the highest (a single card
        # always leads). Clicked, it stands up (its foot leaves the row); then 出牌.
        sent = self.control.ask(cmd="sent", conn=conn)["sent"]
        dealt = [bytes.fromhex(m["body"]) for m in sent if m["type"] == 706][-1]
        bottom = [bytes.fromhex(m["body"]) for m in sent if m["type"] == 712][-1]
        held = list(dealt[6:6 + struct.unpack_from(">h", dealt, 4)[0]])
        held += list(bottom[10:10 + struct.unpack_from(">h", bottom, 8)[0]])
        highest = max(held, key=lambda b: (rank(b), b & 3))
        self.assertEqual(self.game()["turn"], seat)
        before = len(self.control.ask(cmd="received", conn=conn)["received"])
        _, _, rows = screen()
        card = first_card(rows, start[0] - 58, start[1] + start[3], main[2] + main[4])
        self.assertTrue(card, "my hand on the screen")
        click(*card)
        self.until(lambda: not card_face(screen()[2][card[1] + 2][card[0]]), 10)
        click(start[0] - 106 + 24, start[1] + 13)
        play = self.until(lambda: [r for r in self.control.ask(cmd="received", conn=conn)["received"][before:]
                                   if r["type"] == 716], 20)[0]
        self.assertTrue(play["accepted"], play)
        body = bytes.fromhex(play["body"])
        self.assertEqual(struct.unpack_from(">hh", body, 0), (seat, 1))
        self.assertEqual(body[4:4 + 36], bytes([highest]) + bytes(35))

        # The caption's close icon, then 强制退出 in the exit dialog, then 同意 to the server playing on
        # for me.
        def exit_dialog():
            dialogs = [w for w in self.window() if w[3] < 400 and w[4] > 100]
            if not dialogs:
                click(main[1] + main[3] - 14, main[2] + 14)  # again: a press the window was not ready for
                time.sleep(1)
            return dialogs

        dialog = self.until(exit_dialog, 30)[-1]
        _, dx, dy, dw, dh = dialog
        click(dx + int((21 + 20) * dw / 179), dy + int((36 + 11) * dh / 88))
        question = self.until(lambda: self.window(height=85), 20)[-1]
        _, qx, qy, qw, _ = question
        click(qx + ((qw - 150) // 2 if qw > 150 else 10) + 25, qy + 60)

        self.assertEqual(self.demo.wait(30), 0)
        self.assertFalse(os.path.exists("/proc/%d" % self.client_pid), "the client ended")
        rest = self.demo.stdout.read()
        self.assertNotIn("did not", rest)


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
