"""Plays the demo's hand through the client's window on an X display, as a person would: the toolbar's 自动出牌
(the table then plays each of my turns), 开始 (again after a hand every seat passed), and once the reference
server counts a hand played out, a screenshot of the window, 保存 with the file name typed into the save
dialog (a file of that name is replaced: the question is answered 是), then 退出 and 强制退出 in the exit dialog
(同意 when asked). Exits 0 once the client has ended that way, 1 when it died or did not do its part.

    demo_drive.py --pid CLIENT --control PORT --desk DESK --out FOLDER"""

import argparse
import json
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402


class Gone(Exception):
    pass


class Driver:
    def __init__(self, args):
        self.pid = args.pid
        self.desk = args.desk
        self.out = args.out
        self.control = socket.create_connection(("127.0.0.1", args.control), timeout=20).makefile("rw")

    def ask(self, **request):
        self.control.write(json.dumps(request) + "\n")
        self.control.flush()
        return json.loads(self.control.readline())

    def alive(self):
        return os.path.exists("/proc/%d" % self.pid)

    def until(self, what, seconds, doing):
        """what() once it answers something true, looked at every 0.2 s; fails after seconds or when the
        client is gone."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not self.alive():
                raise Gone("the client ended while waiting for " + doing)
            got = what()
            if got:
                return got
            time.sleep(0.2)
        raise TimeoutError(doing + " did not come within %d s" % seconds)

    def say(self, text):
        print("drive: " + text, flush=True)

    def game(self):
        return self.ask(cmd="game", desk=self.desk).get("game", {})

    # A tooltip is one line high; the dialogs and message boxes are taller.
    LOWEST_DIALOG = 60

    def new_window(self, known):
        """A window of the client's that was not there before (a dialog or message box), the newest. The
        tooltip of the toolbar icon under the pointer is not one: taken for the save dialog, the name went to
        the table while the tooltip closed."""
        fresh = [w for w in desktop.windows(self.pid) if w[0] not in known and w[4] >= self.LOWEST_DIALOG]
        return fresh[-1] if fresh else None

    def key_into(self, window, *keys):
        """Keys to a dialog: the pointer over it, as the display gives keys to the window under it."""
        _, x, y, w, h = window
        desktop.xdo("mousemove", "--sync", x + w // 2, y + 4)
        for k in keys:
            desktop.xdo(*k)

    def name_into(self, dialog, path, saved, known):
        """Types the file name into the save dialog and presses Return, then waits until the hand is saved, as a
        person would: a window that comes up over the dialog first (要替换它吗？, whose default is 是) is answered
        with Return, once."""
        self.key_into(dialog, ("type", "--delay", "20", path), ("key", "Return"))
        answered = set()
        end = time.monotonic() + self.WAIT
        while time.monotonic() < end:
            if not self.alive():
                raise Gone("the client ended while saving")
            if saved():
                return
            over = self.new_window(known | {dialog[0]} | answered)
            if over and saved():
                return  # the 保存成功 notice, come since the last look: the next step answers it
            if over:
                self.key_into(over, ("key", "Return"))
                answered.add(over[0])
            time.sleep(0.2)
        raise TimeoutError("the hand was not saved within %d s of typing its name" % self.WAIT)

    # How long a dialog, a notice or the saved file may take to come: generous, since a loaded machine (the
    # tests run side by side) can hold the client for many seconds, and a wait ends as soon as it comes.
    WAIT = 90

    def run(self):
        main = self.until(lambda: [w for w in desktop.windows(self.pid) if w[3] >= 800], 60, "the window")[0]
        known = {main[0]}
        self.until(lambda: desktop.start_button(desktop.screen()[2], main), 60, "the 开始 button")
        time.sleep(1)  # the window drawn whole
        icons = desktop.toolbar(desktop.screen()[2], main)
        self.say("window %s, toolbar %s" % (main[1:], icons))
        if len(icons) != 6:
            raise RuntimeError("the toolbar shows %d icons, not 6" % len(icons))
        save, auto, leave = icons[2], icons[3], icons[5]
        centre = lambda b: (b[0] + b[2] // 2, b[1] + b[3] // 2)

        desktop.click(*centre(auto))
        self.say("自动出牌 pressed")
        # 开始, until a hand is played out: when every seat passes the bidding the hand is void and the next
        # one waits for 开始 again.
        for hand in range(1, 11):
            start = self.until(lambda: desktop.start_button(desktop.screen()[2], main), 60, "the 开始 button")
            desktop.click(*centre(start))
            self.until(lambda: self.game().get("hands_played", 0) >= hand, 600, "the end of the hand")
            result = self.game()["results"][-1]
            self.say("hand %d over: %s" % (hand, json.dumps(result)))
            if not result.get("void"):
                break
        else:
            raise RuntimeError("ten void hands")
        # The server counts the hand before the client has shown it: a person waits for 开始 to come back
        # before saving (a save asked for while the client is still in the hand shows nothing).
        self.until(lambda: desktop.start_button(desktop.screen()[2], main), self.WAIT, "开始 after the hand")
        time.sleep(1.5)  # the last trick and the scores drawn
        # The window is maximised: the screen is the window.
        desktop.write_png(os.path.join(self.out, "table.png"), desktop.screen()[2])

        path = os.path.join(self.out, "hand.lld")
        existed = os.path.exists(path)
        before = os.stat(path).st_mtime_ns if existed else None
        desktop.click(*centre(save))
        dialog = self.until(lambda: self.new_window(known), self.WAIT, "the save dialog")
        self.name_into(dialog, path, lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before, known)
        known.add(dialog[0])
        notice = self.until(lambda: self.new_window(known), self.WAIT, "the 保存成功 notice")
        self.key_into(notice, ("key", "Return"))
        self.until(lambda: not self.new_window(known), self.WAIT, "the notice to close")
        self.say("hand saved to %s" % path)

        desktop.click(*centre(leave))
        dialog = self.until(lambda: self.new_window(known), self.WAIT, "the exit dialog")
        _, dx, dy, dw, dh = dialog
        desktop.click(dx + int((21 + 20) * dw / 179), dy + int((36 + 11) * dh / 88))  # 强制退出
        end = time.monotonic() + self.WAIT
        while self.alive() and time.monotonic() < end:
            question = [w for w in desktop.windows(self.pid, height=85) if w[0] not in known]
            if question:  # 同意, the first of its two buttons
                _, qx, qy, qw, _ = question[-1]
                desktop.click(qx + ((qw - 150) // 2 if qw > 150 else 10) + 25, qy + 60)
                known.add(question[-1][0])
            time.sleep(0.2)
        if self.alive():
            raise RuntimeError("the client did not end after 退出")
        self.say("the client ended")


def main():
    ap = argparse.ArgumentParser(description="Plays the demo's hand through the client's window.")
    ap.add_argument("--pid", type=int, required=True)
    ap.add_argument("--control", type=int, required=True)
    ap.add_argument("--desk", type=int, required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        Driver(args).run()
    except (Gone, TimeoutError, RuntimeError, OSError) as e:
        # What the screen showed, for whoever looks into it.
        shot = os.path.join(args.out, "failed.png")
        desktop.write_png(shot, desktop.screen()[2])
        print("drive: %s (the screen: %s)" % (e, shot), file=sys.stderr, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
