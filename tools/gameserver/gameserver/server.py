"""The server: one process, one selector, every table and client; and the control port tests talk to."""

import collections
import json
import random
import selectors
import socket
import sys
import time

from . import frame
from . import messages as m
from . import connection
from .connection import Connection, Fault
from .landlord import LandlordGame
from .table import Person, Table
from .timers import Timers

LOOPBACK = "127.0.0.1"
DEFAULT_SEATS = 4
KEEP_ALIVE_SECONDS = 20.0  # well inside the client's 45-second data watchdog
CLOSED_KEPT = 32  # connections that ended stay for the control port until this many more have ended


def receive(sock):
    """What the socket has: bytes, b"" at the end (or on an error), None when nothing is there yet."""
    try:
        return sock.recv(65536)
    except (BlockingIOError, InterruptedError):
        return None
    except OSError:
        return b""


def default_person(person_id):
    return {"id": person_id, "username": "user%d" % person_id, "nickname": "p%d" % person_id,
            "sex": 1, "headpicid": person_id % 16, "is_permit_watch": 1}


class Server:
    def __init__(self, values, port=0, control_port=0, game_factory=LandlordGame, log=None, clock=time.monotonic,
                 keep_alive=KEEP_ALIVE_SECONDS, seed=None, table_defaults=None):
        self.values = values
        self.game_factory = game_factory
        self.log_file = log if log is not None else sys.stderr
        self.clock = clock
        self.keep_alive = keep_alive
        self.rng = random.Random(seed)
        self.timers = Timers(clock)
        # Settings of every new table ("robots": None, "fill", "all" or a list of seats; "pace": seconds a
        # robot waits before it acts; "hands": hands a robot-only table plays), and those set per desk.
        self.table_defaults = dict(table_defaults or {})
        self.selector = selectors.DefaultSelector()
        self.listener = self._listen(port, self._accept_client)
        self.control_listener = self._listen(control_port, self._accept_control)
        self.port = self.listener.getsockname()[1]
        self.control_port = self.control_listener.getsockname()[1]
        self.connections = {}  # number -> Connection; the last CLOSED_KEPT closed ones kept for their records
        self.closed_order = collections.deque()
        self.controls = []
        self.tables = {}
        self.persons = {}  # id -> details registered by a test
        self.desk_settings = {}  # desk -> settings set by a test, "seats" among them
        self.next_number = 1

    def _listen(self, port, handler):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((LOOPBACK, port))
        s.listen(64)
        s.setblocking(False)
        self.selector.register(s, selectors.EVENT_READ, handler)
        return s

    def log(self, text):
        print(text, file=self.log_file, flush=True)

    # ---- The loop ----

    def serve_forever(self):
        while True:
            self.step(None)

    def step(self, timeout):
        """Waits at most timeout seconds (None: until something is due) and handles what is ready."""
        waits = [w for w in (self._until_keep_alive(), self.timers.until_next(), timeout) if w is not None]
        for key, mask in self.selector.select(min(waits) if waits else None):
            key.data(key.fileobj, mask)
        self.timers.run_due()
        self._send_keep_alives()
        self._flush_all()
        self._answer_waits()

    def close(self):
        for c in list(self.connections.values()):
            self._close(c, None)
        for ctl in list(self.controls):
            ctl.close()
        for s in (self.listener, self.control_listener):
            if s is not None:
                self.selector.unregister(s)
                s.close()
        self.selector.close()

    # ---- Clients ----

    @staticmethod
    def _accept(listener):
        try:
            sock, peer = listener.accept()
        except (BlockingIOError, InterruptedError):
            return None, None
        sock.setblocking(False)
        return sock, peer

    def _accept_client(self, listener, mask):
        sock, peer = self._accept(listener)
        if sock is None:
            return
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        c = Connection(self.next_number, sock, peer, self.values, self.rng)
        c.last_send_time = self.clock()
        self.next_number += 1
        self.connections[c.number] = c
        self.selector.register(sock, selectors.EVENT_READ, lambda s, mk, c=c: self._client_ready(c, mk))
        self.log("conn %d: from %s:%d" % (c.number, peer[0], peer[1]))

    def _client_ready(self, c, mask):
        if mask & selectors.EVENT_WRITE:
            self._flush(c)
        if mask & selectors.EVENT_READ and not c.closed:
            data = receive(c.sock)
            if data is None:
                return
            if not data:
                self._close(c, "closed by the peer")
                return
            c.reader.feed(data)
            self._read_frames(c)

    def _read_frames(self, c):
        while not c.closed:
            try:
                f = c.reader.next_frame()
            except frame.BrokenStream as e:
                self.log("conn %d: refused: %s; closing" % (c.number, e))
                c.record({"conn": c.number, "type": None, "accepted": False, "reason": str(e)})
                self._close(c, "broken stream")
                return
            if f is None:
                return
            rec = c.check(f, lambda t, b: self._body_ok(c, t, b))
            if not rec["accepted"]:
                self.log("conn %d: refused frame type %d sequence %d: %s"
                         % (c.number, rec["type"], rec["sequence"], rec["reason"]))
                continue
            refused = self._handle(c, f.header.type, f.body, rec["after_reply"])
            if refused:
                # Checked, but the game would not take it: recorded as refused; no answer exists for it.
                rec["accepted"], rec["reason"] = False, refused
                self.log("conn %d: refused frame type %d sequence %d: %s"
                         % (c.number, rec["type"], rec["sequence"], refused))

    def _body_ok(self, c, msg_type, body):
        ok = m.client_body_ok(msg_type, body)
        if ok is None and c.table is not None:
            ok = c.table.game.body_ok(msg_type, body)
        return ok

    def _close(self, c, why):
        if c.closed:
            return
        c.closed = True
        try:
            self.selector.unregister(c.sock)
        except (KeyError, ValueError):
            pass
        c.sock.close()
        c.out.clear()
        c.reader = None
        self.closed_order.append(c.number)
        while len(self.closed_order) > CLOSED_KEPT:
            self.connections.pop(self.closed_order.popleft(), None)
        p, t = c.person, c.table
        if p is not None and t is not None and p.conn is c:
            if p.watching:
                t.watcher_left(p)
            else:
                t.lost(p)
            self._forget_empty(t)
        if why:
            self.log("conn %d: %s" % (c.number, why))

    def table(self, desk):
        """The table of a desk, made on first use with the desk's settings."""
        t = self.tables.get(desk)
        if t is None:
            settings = dict(self.table_defaults)
            settings.update(self.desk_settings.get(desk, {}))
            t = self.tables[desk] = Table(desk, int(settings.get("seats", DEFAULT_SEATS)), self.game_factory,
                                          settings, self.timers.call_later, self.rng, self.log)
        return t

    def _forget_empty(self, t):
        # A seat whose player lost his connection keeps the table.
        if t.empty():
            self.tables.pop(t.desk, None)

    def _flush(self, c):
        if c.closed:
            return
        if c.out:
            try:
                n = c.sock.send(c.out)
                del c.out[:n]
            except (BlockingIOError, InterruptedError):
                pass
            except OSError:
                self._close(c, "send failed")
                return
        if not c.out and c.close_after_send:
            self._close(c, "dropped by a fault switch")
            return
        events = selectors.EVENT_READ | (selectors.EVENT_WRITE if c.out else 0)
        self.selector.modify(c.sock, events, self.selector.get_key(c.sock).data)

    def _flush_all(self):
        for c in list(self.connections.values()):
            if c.overflowed and not c.closed:
                self._close(c, "dropped: more than %d bytes sent and not read" % connection.OUTPUT_LIMIT)
            elif not c.closed and (c.out or c.close_after_send):
                if c.out:
                    c.last_send_time = self.clock()
                self._flush(c)

    def _until_keep_alive(self):
        if not self.keep_alive:
            return None
        # A connection whose person left the table gets nothing more.
        due = [c.last_send_time + self.keep_alive for c in self.connections.values()
               if not c.closed and c.confirmed and c.person is not None]
        return None if not due else max(0.0, min(due) - self.clock())

    def _send_keep_alives(self):
        if not self.keep_alive:
            return
        now = self.clock()
        for c in self.connections.values():
            if (not c.closed and c.confirmed and c.person is not None
                    and now - c.last_send_time >= self.keep_alive):
                c.send(m.MSG_WATCH_KEEP_ALIVE if c.person.watching else m.MSG_KEEP_ALIVE, b"")
                c.last_send_time = now

    # ---- Messages ----

    def _handle(self, c, msg_type, body, after_reply):
        if msg_type == m.MSG_ENTER_TABLE:
            return self._enter(c, m.EnterTable(body))
        p, t = c.person, c.table
        if p is None:
            return
        if msg_type in (m.MSG_KEEP_ALIVE, m.MSG_WATCH_KEEP_ALIVE):
            # The first keep-alive numbered from the login reply shows the client took it.
            if not c.confirmed and after_reply:
                c.confirmed = True
                t.announce_entry(p, getattr(c, "back", False))
            return
        if not c.confirmed:
            return
        if msg_type == m.MSG_LEAVE_BEFORE_START or msg_type == m.MSG_PLAYER_EXIT:
            # 1526 carries the forced mark at +6; leaving before the start is a normal exit.
            reason = 1 if msg_type == m.MSG_PLAYER_EXIT and body[6:8] != b"\0\0" else 0
            if not p.watching:
                c.person = None
                t.player_left(p, reason)
                self._forget_empty(t)
        elif msg_type == m.MSG_WATCHER_EXIT:
            if p.watching:
                c.person = None
                t.watcher_left(p)
                self._forget_empty(t)
        elif msg_type in (m.MSG_EXIT_REQUEST, m.MSG_EXIT_VOTE, m.MSG_DESK_CHAT, m.MSG_DESK_CHAT_ON_START):
            # Chat lines go to everyone at the table, the writer too, watchers in the watching form.
            t.to_all(msg_type, body)
        else:
            return t.game.on_message(p, msg_type, body)
        return None

    def _enter(self, c, e):
        if c.person is not None:
            self.log("conn %d: a second entry message ignored" % c.number)
            return
        t = self.table(e.desk)
        back = False
        if e.watching:
            if not 0 <= e.seat < t.seat_count:
                self.log("conn %d: refused entry: seat %d to watch is not at the table" % (c.number, e.seat))
                return
        else:
            if not t.seat_free_for(e.seat, e.id):
                self.log("conn %d: refused entry: seat %d of desk %d is taken" % (c.number, e.seat, e.desk))
                return
            held = t.seats.get(e.seat)
            if held is not None:
                back = True
                if held.conn is not None and held.conn is not c:
                    old = held.conn
                    old.person = None
                    self._close(old, "replaced by conn %d" % c.number)
        details = self.persons.get(e.id) or default_person(e.id)
        p = t.seats[e.seat] if back else Person(details, e.desk, e.seat, e.watchno)
        p.conn = c
        c.person, c.table, c.back = p, t, back
        t.add(p)
        c.send(m.MSG_WATCH_LOGIN_REPLY if e.watching else m.MSG_LOGIN_REPLY,
               m.pack_login_reply(c.login_value, c.first_sequence, c.floor), sequence=0)
        c.login_reply_sent()

    # ---- Control port: one JSON object a line each way ----

    def _accept_control(self, listener, mask):
        sock, _ = self._accept(listener)
        if sock is None:
            return
        ctl = Control(self, sock)
        self.controls.append(ctl)
        self.selector.register(sock, selectors.EVENT_READ, lambda s, mk: ctl.ready(mk))

    def _answer_waits(self):
        for ctl in list(self.controls):
            ctl.answer_waits()

    def command(self, req):
        """One control request; answers a dict, or None while an "await" is not yet met."""
        cmd = req.get("cmd")
        if cmd == "connections":
            return {"ok": True, "connections": [c.describe() for c in self.connections.values()]}
        if cmd == "received":
            since = int(req.get("since", 0))
            if req.get("conn") is not None:
                return {"ok": True, "received": self._conn(req).received_since(since)}
            return {"ok": True, "received": self._records(req)[since:]}
        if cmd == "sent":
            c = self._conn(req)
            return {"ok": True, "sent": [{"type": t, "sequence": s, "body": b.hex()} for t, s, b in c.sent]}
        if cmd == "fault":
            c = self._conn(req)
            if "silence" in req:
                c.silent = bool(req["silence"])
            for f in req.get("faults", []):
                c.add_fault(Fault(**f))
            return {"ok": True}
        if cmd == "listen":
            # Closed, new connections are refused (an unreachable server); opened again on the same port.
            if req.get("open", True):
                if self.listener is None:
                    self.listener = self._listen(self.port, self._accept_client)
            elif self.listener is not None:
                self.selector.unregister(self.listener)
                self.listener.close()
                self.listener = None
            return {"ok": True}
        if cmd == "drop":
            self._close(self._conn(req), "dropped by the control port")
            return {"ok": True}
        if cmd == "send":
            c = self._conn(req)
            c.send(int(req["type"]), bytes.fromhex(req.get("body", "")))
            return {"ok": True}
        if cmd == "person":
            info = dict(req["person"])
            self.persons[int(info["id"])] = info
            return {"ok": True}
        if cmd == "table":
            desk = int(req["desk"])
            settings = self.desk_settings.setdefault(desk, {})
            for key in ("seats", "robots", "pace", "hands"):
                if key in req:
                    settings[key] = req[key]
            if settings.get("robots") == "all":
                self.table(desk)  # a robot-only table starts playing at once
            return {"ok": True}
        if cmd == "game":
            t = self.tables.get(int(req["desk"]))
            if t is None:
                raise ValueError("no table at desk %r" % req["desk"])
            describe = getattr(t.game, "describe", None)
            return {"ok": True, "game": describe() if describe else {}}
        if cmd == "await":
            return self._await(req)
        raise ValueError("unknown command %r" % cmd)

    def _forgotten(self, req):
        """A connection that ended a while ago (its records are gone)."""
        n = int(req["conn"])
        return n not in self.connections and 0 < n < self.next_number

    def _conn(self, req):
        c = self.connections.get(int(req["conn"]))
        if c is None:
            raise ValueError("no connection %r" % req["conn"])
        return c

    def _records(self, req):
        return [r for c in self.connections.values() for r in c.received]

    def _received_count(self, req):
        if req.get("conn") is not None:
            return self._conn(req).received_count
        return sum(c.received_count for c in self.connections.values())

    def _await(self, req):
        """Answers once the condition holds: "connections" opened so far, or "received" records (of
        "conn", or of every connection), or connection "conn" closed."""
        if "connections" in req and self.next_number - 1 < int(req["connections"]):
            return None
        if "received" in req and self._received_count(req) < int(req["received"]):
            return None
        if req.get("closed") and not self._forgotten(req) and not self._conn(req).closed:
            return None
        if "entered" in req and not self._conn({"conn": req["entered"]}).confirmed:
            return None
        return {"ok": True}


class Control:
    def __init__(self, server, sock):
        self.server = server
        self.sock = sock
        self.inbuf = bytearray()
        self.waiting = []
        self.closed = False

    def ready(self, mask):
        data = receive(self.sock)
        if data is None:
            return
        if not data:
            self.close()
            return
        self.inbuf += data
        while b"\n" in self.inbuf:
            line, _, rest = bytes(self.inbuf).partition(b"\n")
            self.inbuf = bytearray(rest)
            if line.strip():
                self.waiting.append(line)
        self.answer_waits()

    def answer_waits(self):
        # Requests are answered in order; an unmet "await" holds the ones after it.
        while self.waiting and not self.closed:
            try:
                req = json.loads(self.waiting[0])
                answer = self.server.command(req)
            except (ValueError, KeyError, TypeError) as e:
                answer = {"ok": False, "error": str(e)}
            if answer is None:
                return
            self.waiting.pop(0)
            self._reply(answer)

    def _reply(self, answer):
        data = (json.dumps(answer) + "\n").encode()
        self.sock.setblocking(True)
        try:
            self.sock.sendall(data)
        except OSError:
            self.close()
        finally:
            if not self.closed:
                self.sock.setblocking(False)

    def close(self):
        if self.closed:
            return
        self.closed = True
        try:
            self.server.selector.unregister(self.sock)
        except (KeyError, ValueError):
            pass
        self.sock.close()
        if self in self.server.controls:
            self.server.controls.remove(self)
