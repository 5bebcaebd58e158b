"""The server's memory over a long run: a robot-only table plays HANDS hands at full speed, watched by one
client that reads every frame and one that stops reading after it entered. Prints the server's resident
size every 1,000 hands and whether it stays within 10% from hand 1,000 on.

    python3 tools/gameserver/bench/memory.py [--hands 10000] [--seats 3|4] [--settings config/protocol.conf]

Not part of the test run: it takes a few minutes."""

import argparse
import json
import os
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from gameserver import checkvalues, frame  # noqa: E402
from gameserver import landlord_messages as lm  # noqa: E402
from gameserver import messages as m  # noqa: E402

DESK = 3


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Watcher:
    """Enters the desk as the watcher of seat 0, as the client does (entry, login reply, keep-alive)."""

    def __init__(self, port, values, person_id, watchno):
        self.values = values
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.reader = frame.Reader(max_rest=1 << 31)
        self.send(m.MSG_ENTER_TABLE, m.pack_enter_table(person_id, DESK, 0, watchno), 1, 0, fixed=True)
        reply = self.next_frame()
        assert reply.header.type == m.MSG_WATCH_LOGIN_REPLY, reply.header.type
        login, first, _ = m.unpack_login_reply(reply.body)
        self.send(m.MSG_WATCH_KEEP_ALIVE, b"", first + 1, login)
        self.hands = 0

    def send(self, msg_type, body, sequence, login, fixed=False):
        self.sock.sendall(frame.build(msg_type, sequence, body, self.values, login, fixed=fixed))

    def next_frame(self):
        while True:
            f = self.reader.next_frame()
            if f is not None:
                return f
            data = self.sock.recv(1 << 16)
            if not data:
                raise EOFError
            self.reader.feed(data)

    def read_on(self, on_hand):
        try:
            while True:
                if self.next_frame().header.type == lm.MSG_SCORES:
                    self.hands += 1
                    on_hand(self.hands)
        except (EOFError, OSError):
            pass


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--hands", type=int, default=10000)
    ap.add_argument("--seats", type=int, default=3, choices=(3, 4))
    ap.add_argument("--settings", default=os.path.join(HERE, "..", "..", "..", "config", "protocol.conf"))
    args = ap.parse_args()
    values = checkvalues.read(args.settings)
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "main.py"), "--port", "0",
                               "--settings", args.settings], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(server.stdout.readline().split()[1])
        control = socket.create_connection(("127.0.0.1", int(server.stdout.readline().split()[1])))
        answers = control.makefile()
        control.sendall((json.dumps({"cmd": "table", "desk": DESK, "seats": args.seats, "robots": "all",
                                     "pace": 0, "hands": args.hands + 10}) + "\n").encode())
        assert json.loads(answers.readline())["ok"]
        stalled = Watcher(port, values, 9001, 1)  # reads nothing from here on
        reading = Watcher(port, values, 9000, 0)
        samples = {}
        done = threading.Event()

        def stalled_open():
            control.sendall(b'{"cmd": "connections"}\n')
            listed = json.loads(answers.readline())["connections"]
            return any(c["open"] for c in listed if c["person"] == 9001)

        def on_hand(n):
            if n % 1000 == 0:
                samples[n] = rss_kib(server.pid)
                print("hand %6d  server RSS %7.1f MiB  the watcher that stopped reading: %s"
                      % (n, samples[n] / 1024, "connected" if stalled_open() else "dropped"), flush=True)
            if n >= args.hands:
                done.set()

        threading.Thread(target=reading.read_on, args=(on_hand,), daemon=True).start()
        done.wait()
        first, last = samples[1000], samples[max(samples)]
        change = (last - first) / first
        print("from hand 1,000 to hand %d: %+.1f%% (%s)" % (max(samples), 100 * change,
                                                           "flat" if abs(change) <= 0.10 else "GROWS"))
        stalled.sock.close()
        return 0 if abs(change) <= 0.10 else 1
    finally:
        server.kill()
        server.wait()
        server.stdout.close()


if __name__ == "__main__":
    sys.exit(main())
