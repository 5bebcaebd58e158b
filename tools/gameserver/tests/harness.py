"""A server driven step by step in the test's own thread, and clients that talk to it over loopback."""

import io
import json
import os
import socket

from gameserver import checkvalues, frame
from gameserver import messages as m
from gameserver.server import Server

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "golden", "frames.txt")
VALUES = checkvalues.CheckValues(b"TeSt", 0x01020304, 0xA0B0C0D0, 0x0F1E2D3C)


def read_golden():
    rows = {}
    with open(GOLDEN) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, *fields = line.split()
            rows[name] = dict(kv.split("=", 1) for kv in fields)
    return rows


class FakeClock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class Harness:
    def __init__(self, game_factory=None, keep_alive=20.0, seed=7):
        self.clock = FakeClock()
        self.log = io.StringIO()
        kwargs = {"game_factory": game_factory} if game_factory else {}
        self.server = Server(VALUES, log=self.log, clock=self.clock, keep_alive=keep_alive, seed=seed,
                             **kwargs)
        self.sockets = []

    def close(self):
        for s in self.sockets:
            s.close()
        self.server.close()

    def pump(self, done, what="the condition"):
        for _ in range(100):
            if done():
                return
            self.server.step(0.05)
        raise AssertionError("%s did not come about" % what)

    def client(self):
        return Client(self)

    def control(self):
        return ControlClient(self)


def dial(harness, port):
    sock = socket.create_connection(("127.0.0.1", port))
    harness.sockets.append(sock)
    sock.setblocking(False)
    return sock


class Client:
    """A client with frame code of the server's own (the C++ tests check the client's against the server)."""

    def __init__(self, harness):
        self.h = harness
        self.sock = dial(harness, harness.server.port)
        self.reader = frame.Reader(max_rest=1 << 31)
        self.frames = []
        self.sequence = 0  # the last sequence number sent
        self.login_value = 0
        self.last_received = 0
        self.eof = False

    def raw(self, data):
        self.sock.setblocking(True)
        self.sock.sendall(data)
        self.sock.setblocking(False)

    def send(self, msg_type, body=b"", sequence=None, spoil=False):
        if sequence is None:
            self.sequence += 1
            sequence = self.sequence
        data = bytearray(frame.build(msg_type, sequence, body, VALUES, self.login_value,
                                     fixed=msg_type in frame.FIXED_TRAILER_TYPES))
        if spoil:
            data[-17] ^= 0x55
        self.raw(bytes(data))

    def _read(self):
        while True:
            try:
                data = self.sock.recv(65536)
            except BlockingIOError:
                return
            if not data:
                self.eof = True
                return
            self.reader.feed(data)
            while (f := self.reader.next_frame()) is not None:
                self.frames.append(f)

    def wait_frames(self, count):
        self.h.pump(lambda: (self._read(), len(self.frames) >= count)[1], "%d frames" % count)
        return self.frames

    def wait_type(self, msg_type):
        def found():
            self._read()
            return any(f.header.type == msg_type for f in self.frames)
        self.h.pump(found, "a frame of type %d" % msg_type)
        f = next(f for f in self.frames if f.header.type == msg_type)
        self.frames.remove(f)
        return f

    def wait_eof(self):
        self.h.pump(lambda: (self._read(), self.eof)[1], "the end of the connection")

    def enter(self, person_id, desk=0, seat=0, watchno=-1):
        """Enters as the client does: the entry message, then the keep-alive that answers the login reply."""
        self.send(m.MSG_ENTER_TABLE, m.pack_enter_table(person_id, desk, seat, watchno))
        reply = self.wait_type(m.MSG_WATCH_LOGIN_REPLY if watchno != -1 else m.MSG_LOGIN_REPLY)
        self.login_value, self.sequence, self.last_received = m.unpack_login_reply(reply.body)
        self.send(m.MSG_WATCH_KEEP_ALIVE if watchno != -1 else m.MSG_KEEP_ALIVE)
        return reply

    def close(self):
        self.sock.close()


class ControlClient:
    def __init__(self, harness):
        self.h = harness
        self.sock = dial(harness, harness.server.control_port)
        self.buffer = b""

    def request(self, **req):
        self.sock.setblocking(True)
        self.sock.sendall((json.dumps(req) + "\n").encode())
        self.sock.setblocking(False)
        return self.answer()

    def answer(self):
        def line():
            try:
                self.buffer += self.sock.recv(65536)
            except BlockingIOError:
                pass
            return b"\n" in self.buffer
        self.h.pump(line, "the control's answer")
        text, _, self.buffer = self.buffer.partition(b"\n")
        return json.loads(text)

    def close(self):
        self.sock.close()
