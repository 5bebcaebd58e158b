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
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from desktop import card_face, click, screen, start_button, windows  # noqa: E402

BUILD = None


def rank(b):
    """A wire card's rank: 3 to K as they are, A 14, 2 15, the jokers 17 and 18."""
    if b >= 56:
        return b - 39
    v = b >> 2
    return {1: 14, 2: 15}.get(v, v)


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
        # Seed 3: a deal where I bid first, so 3分 makes me the landlord.
        self.demo = subprocess.Popen([os.path.join(ROOT, "scripts", "demo.sh"), BUILD, "--seed", "3", "--pace", "300"],
                                     env=env,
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
        return windows(self.client_pid, height)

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

        start = self.until(lambda: start_button(screen()[2], main), 30)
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
