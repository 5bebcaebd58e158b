import os
import socket
import struct
import subprocess
import sys
import unittest

from gameserver import connection, frame, server
from gameserver import messages as m
from gameserver.table import Game

from .harness import VALUES, Harness

HERE = os.path.dirname(os.path.abspath(__file__))


def person_states(c):
    return [(s[0], s[2]) for s in (struct.unpack(">Ihh", f.body) for f in c.frames
                                   if f.header.type in (m.MSG_PERSON_STATE, m.MSG_PERSON_STATE + m.WATCH))]


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.h = Harness()
        self.server = self.h.server

    def tearDown(self):
        self.h.close()

    def conn(self, number=1):
        return self.server.connections[number]

    def test_entry_login_reply_lists_and_state(self):
        c = self.h.client()
        reply = c.enter(1001, desk=3, seat=2)
        self.assertEqual(reply.header.sequence, 0, "the login reply carries sequence 0")
        self.assertEqual(reply.header.length, 28 + 17)
        conn = self.conn()
        self.assertEqual(m.unpack_login_reply(reply.body), (conn.login_value, conn.first_sequence, conn.floor))
        c.wait_frames(2)
        lst, state = c.frames
        self.assertEqual((lst.header.type, state.header.type), (m.MSG_PERSON_LIST, m.MSG_PERSON_STATE))
        recs = m.unpack_player_records(lst.body)
        self.assertEqual([(r["id"], r["deskno"], r["seatno"], r["status"], r["watchno"]) for r in recs],
                         [(1001, 3, 2, m.STATUS_PLAYING, -1)])
        self.assertEqual(person_states(c), [(1001, m.STATE_ENTERED)])
        # Our numbers rise from the floor, and each keyed trailer checks with the client's login value.
        self.assertEqual([f.header.sequence for f in c.frames], [conn.floor + 1, conn.floor + 2])
        for f in c.frames:
            self.assertTrue(f.header.digest_ok(VALUES) and f.trailer_ok(VALUES, c.login_value))
        recs = conn.received
        self.assertEqual([(r["type"], r["sequence"], r["accepted"]) for r in recs],
                         [(1501, 1, True), (1511, conn.first_sequence + 1, True)])

    def test_refused_frames_are_recorded_and_logged(self):
        c = self.h.client()
        c.enter(7)
        c.send(m.MSG_KEEP_ALIVE, spoil=True)  # wrong trailer
        c.send(m.MSG_KEEP_ALIVE, sequence=c.sequence)  # repeated number
        c.send(m.MSG_PLAYER_EXIT, b"\0" * 7)  # short body
        c.send(4242, b"")  # a type nobody takes
        c.send(m.MSG_KEEP_ALIVE)  # the counter went on: still accepted
        self.h.pump(lambda: len(self.conn().received) == 7)
        got = [(r["type"], r["accepted"], r["reason"]) for r in self.conn().received[2:]]
        self.assertEqual(got, [(1511, False, "trailer"), (1511, False, "sequence"), (1526, False, "body size"),
                               (4242, False, "unknown type"), (1511, True, "")])
        log = self.h.log.getvalue()
        self.assertIn("conn 1: refused frame type 1511 sequence %d: trailer" % (c.sequence - 3), log)
        self.assertEqual(log.count("refused"), 4)
        self.assertEqual(len(log.splitlines()), 5, "one line for the connection, one per refused frame")

    def test_numbering_from_before_the_login_reply(self):
        c = self.h.client()
        c.send(m.MSG_ENTER_TABLE, m.pack_enter_table(5, 0, 0))
        c.send(m.MSG_KEEP_ALIVE)  # sent before the client read the reply: old numbering, login value 0
        reply = c.wait_type(m.MSG_LOGIN_REPLY)
        c.login_value, c.sequence, _ = m.unpack_login_reply(reply.body)
        c.send(m.MSG_KEEP_ALIVE)
        c.wait_frames(2)  # entered on the second keep-alive only
        self.assertTrue(all(r["accepted"] for r in self.conn().received))
        self.assertEqual([r["after_reply"] for r in self.conn().received], [False, False, True])

    def test_broken_stream_closes(self):
        c = self.h.client()
        c.raw(frame.header_bytes(1511, 5, 1, VALUES))
        c.wait_eof()
        self.assertIn("refused: length field 5; closing", self.h.log.getvalue())
        self.assertFalse(self.conn().received[-1]["accepted"])

    def test_players_and_watchers(self):
        a, b, w = self.h.client(), self.h.client(), self.h.client()
        a.enter(1, seat=0)
        a.wait_frames(2)
        a.frames.clear()
        b.enter(2, seat=1)
        b.wait_frames(2)
        a.wait_frames(2)
        self.assertEqual([r["id"] for r in m.unpack_player_records(a.frames[0].body)], [1, 2])
        self.assertEqual(person_states(a), [(2, m.STATE_ENTERED)])
        a.frames.clear()
        # A watcher gets the watching forms and no state message about himself.
        w.enter(3, seat=1, watchno=0)
        w.wait_frames(2)
        self.assertEqual([f.header.type for f in w.frames], [m.MSG_PERSON_LIST, m.MSG_WATCH_PERSON_LIST])
        self.assertEqual([r["id"] for r in m.unpack_player_records(w.frames[0].body)], [1, 2])
        self.assertEqual([(r["id"], r["status"], r["watchno"]) for r in m.unpack_watcher_records(w.frames[1].body)],
                         [(3, m.STATUS_WATCHING, 0)])
        entered = a.wait_type(m.MSG_WATCHER_ENTERED)
        self.assertEqual(m.unpack_player_records(entered.body)[0]["id"], 3)
        # A seat held by another player is refused.
        x = self.h.client()
        x.send(m.MSG_ENTER_TABLE, m.pack_enter_table(9, 0, 1))
        self.h.pump(lambda: "seat 1 of desk 0 is taken" in self.h.log.getvalue())

    def test_lost_connection_then_back(self):
        a, b = self.h.client(), self.h.client()
        a.enter(1, seat=0)
        b.enter(2, seat=1)
        a.wait_frames(4)
        a.frames.clear()
        b.close()
        offline = a.wait_type(m.MSG_PERSON_OFFLINE)
        self.assertEqual(offline.body, m.pack_id_message(2))
        b2 = self.h.client()
        b2.enter(2, seat=1)
        b2.wait_frames(2)
        self.assertEqual(person_states(b2), [(2, m.STATE_BACK)])
        a.wait_type(m.MSG_PERSON_LIST)
        a.wait_type(m.MSG_PERSON_STATE)

    def test_exit_and_exit_request(self):
        a, b, w = self.h.client(), self.h.client(), self.h.client()
        a.enter(1, seat=0)
        b.enter(2, seat=1)
        w.enter(3, seat=0, watchno=0)
        w.wait_frames(2)
        b.send(m.MSG_EXIT_REQUEST, m.pack_id_message(2, 1, 1))
        a.wait_type(m.MSG_EXIT_REQUEST)
        b.wait_type(m.MSG_EXIT_REQUEST)  # the asker's own comes back too
        w.wait_type(m.MSG_EXIT_REQUEST + m.WATCH)
        b.send(m.MSG_PLAYER_EXIT, m.pack_id_message(2, 1, 1))
        exit_ = a.wait_type(m.MSG_PLAYER_EXIT)
        self.assertEqual(exit_.body, m.pack_id_message(2, 1, 1))
        w.wait_type(m.MSG_PLAYER_EXIT + m.WATCH)
        self.assertNotIn(1, self.server.tables[0].seats)
        w.send(m.MSG_WATCHER_EXIT, m.pack_watcher_exit(3, 0, 0))
        a.wait_type(m.MSG_WATCHER_EXIT)
        self.assertEqual(self.server.tables[0].watchers, [])

    def test_chat_lines_go_to_the_whole_table(self):
        a, b, w = self.h.client(), self.h.client(), self.h.client()
        a.enter(1, seat=0)
        b.enter(2, seat=1)
        w.enter(3, seat=0, watchno=0)
        w.wait_frames(2)
        text = "牌不错".encode("gbk") + b"\0"
        line = struct.pack(">Ihh20sIh5hhh", 2, 1, -1, "宋体".encode("gbk"), 0xFF, 9, 0, 0, 0, 0, 0,
                           len(text) - 1, 0) + text
        b.send(m.MSG_DESK_CHAT, line)
        self.assertEqual(a.wait_type(m.MSG_DESK_CHAT).body, line)
        self.assertEqual(b.wait_type(m.MSG_DESK_CHAT).body, line, "the writer's own comes back")
        self.assertEqual(w.wait_type(m.MSG_DESK_CHAT + m.WATCH).body, line)
        a.send(m.MSG_DESK_CHAT_ON_START, line)
        b.wait_type(m.MSG_DESK_CHAT_ON_START)
        w.wait_type(m.MSG_DESK_CHAT_ON_START + m.WATCH)
        # A line whose length disagrees with its text is refused, not passed on.
        b.send(m.MSG_DESK_CHAT, line[:-1])
        self.h.pump(lambda: "refused frame type 1521" in self.h.log.getvalue())
        b.send(m.MSG_DESK_CHAT, line)
        self.assertEqual(a.wait_type(m.MSG_DESK_CHAT).body, line)
        self.assertFalse(any(f.header.type == m.MSG_DESK_CHAT for f in a.frames), "only the good line came")

    def test_keep_alive_after_quiet_time(self):
        c = self.h.client()
        c.enter(1)
        c.wait_frames(2)
        self.h.clock.now += 19
        self.server.step(0)
        self.h.clock.now += 1
        ka = c.wait_type(m.MSG_KEEP_ALIVE)
        self.assertEqual(ka.header.length, 17)
        self.assertEqual(ka.header.sequence, c.frames[-1].header.sequence + 1)
        self.assertTrue(ka.trailer_ok(VALUES, c.login_value))


class FaultTest(unittest.TestCase):
    def setUp(self):
        self.h = Harness()
        self.ctl = self.h.control()
        self.c = self.h.client()
        self.c.enter(1)
        self.c.wait_frames(2)
        self.c.frames.clear()
        self.conn = self.h.server.connections[1]

    def tearDown(self):
        self.c.close()
        self.ctl.close()
        self.h.close()

    def fault(self, **f):
        self.assertEqual(self.ctl.request(cmd="fault", conn=1, faults=[f]), {"ok": True})

    def send(self, msg_type=1502, body=m.pack_person_state(1, 3)):
        self.assertEqual(self.ctl.request(cmd="send", conn=1, type=msg_type, body=body.hex()), {"ok": True})

    def test_sequence_and_trailer_faults(self):
        last = self.conn.sent_sequence
        self.fault(kind="zero_sequence")
        self.fault(kind="repeat_sequence")
        self.fault(kind="bad_trailer", type=1526)
        for t in (1502, 1502, 1502, 1526):
            self.send(t)
        f = self.c.wait_frames(4)
        self.assertEqual([x.header.sequence for x in f], [0, last, last + 1, last + 2])
        self.assertTrue(f[0].trailer_ok(VALUES, self.c.login_value, last), "keyed with the last number sent")
        self.assertTrue(f[2].trailer_ok(VALUES, self.c.login_value))
        self.assertFalse(f[3].trailer_ok(VALUES, self.c.login_value))

    def test_short_body_and_huge_length(self):
        self.fault(kind="short_body", cut=3)
        self.send()
        self.assertEqual(len(self.c.wait_frames(1)[0].body), 5)
        self.c.frames.clear()
        self.fault(kind="huge_length")
        self.send()
        self.c.reader.max_rest = frame.MAX_REST
        with self.assertRaises(frame.BrokenStream):
            self.h.pump(lambda: (self.c._read(), False)[1])

    def test_silence_and_drop(self):
        self.assertEqual(self.ctl.request(cmd="fault", conn=1, silence=True), {"ok": True})
        self.send()
        self.h.clock.now += 60
        for _ in range(3):
            self.h.server.step(0)
        self.c._read()
        self.assertEqual(self.c.frames, [])
        self.assertEqual(self.ctl.request(cmd="fault", conn=1, silence=False), {"ok": True})
        self.fault(kind="drop", type=1502)
        self.send(1526, m.pack_id_message(5))
        self.send()
        self.c.wait_eof()
        self.assertEqual([f.header.type for f in self.c.frames], [1526])
        self.assertFalse(self.conn.sock.fileno() >= 0)

    def test_control_reports(self):
        conns = self.ctl.request(cmd="connections")["connections"]
        self.assertEqual([(x["conn"], x["person"], x["entered"]) for x in conns], [(1, 1, True)])
        self.c.send(m.MSG_KEEP_ALIVE, spoil=True)
        self.assertEqual(self.ctl.request(cmd="await", conn=1, received=3), {"ok": True})
        rec = self.ctl.request(cmd="received", conn=1, since=2)["received"]
        self.assertEqual([(r["type"], r["trailer_ok"], r["accepted"]) for r in rec], [(1511, False, False)])
        sent = self.ctl.request(cmd="sent", conn=1)["sent"]
        self.assertEqual([s["type"] for s in sent], [1510, 1506, 1502])
        self.assertFalse(self.ctl.request(cmd="fault", conn=1, faults=[{"kind": "nonsense"}])["ok"])
        self.assertFalse(self.ctl.request(cmd="drop", conn=99)["ok"])
        self.assertEqual(self.ctl.request(cmd="drop", conn=1), {"ok": True})
        self.assertEqual(self.ctl.request(cmd="await", conn=1, closed=True), {"ok": True})

    def test_listening_stops_and_starts_again(self):
        self.assertEqual(self.ctl.request(cmd="listen", open=False), {"ok": True})
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.h.server.port)).close()
        self.assertEqual(self.ctl.request(cmd="listen", open=True), {"ok": True})
        again = self.h.client()
        again.enter(2, seat=1)
        again.wait_type(m.MSG_PERSON_STATE)
        self.assertTrue(self.h.server.connections[2].confirmed, "the same port takes connections again")


class BoundsTest(unittest.TestCase):
    """A server that runs for days: what it keeps of each connection, and of the connections that ended,
    is bounded, and a connection that reads nothing is dropped."""

    def setUp(self):
        self.h = Harness()
        self.server = self.h.server
        self.ctl = self.h.control()

    def tearDown(self):
        self.h.close()

    def test_records_of_a_connection_are_the_recent_ones(self):
        c = self.h.client()
        c.enter(1)
        conn = self.server.connections[1]
        total = connection.RECORDS_KEPT * 3
        for i in range(total):
            conn.send(m.MSG_DESK_CHAT, struct.pack(">I", i))
            if i % 500 == 0:
                self.server.step(0)
                c._read()
        for _ in range(connection.RECORDS_KEPT):
            c.send(m.MSG_KEEP_ALIVE)
        self.h.pump(lambda: conn.received_count >= connection.RECORDS_KEPT + 2)
        self.assertLessEqual(len(conn.sent), 2 * connection.RECORDS_KEPT)
        self.assertLessEqual(len(conn.received), 2 * connection.RECORDS_KEPT)
        sent = self.ctl.request(cmd="sent", conn=1)["sent"]
        self.assertEqual(sent[-1]["body"], struct.pack(">I", total - 1).hex(), "the most recent are kept")
        described = self.ctl.request(cmd="connections")["connections"][0]
        self.assertEqual(described["sent"], total + 3, "the counts are of everything")
        self.assertEqual(described["received"], connection.RECORDS_KEPT + 2)
        # Records are numbered from the first frame: "since" and "await" count every one.
        self.assertEqual(self.ctl.request(cmd="await", conn=1, received=connection.RECORDS_KEPT + 2),
                         {"ok": True})
        last = self.ctl.request(cmd="received", conn=1, since=connection.RECORDS_KEPT + 1)["received"]
        self.assertEqual([r["type"] for r in last], [m.MSG_KEEP_ALIVE])

    def test_connections_that_ended_are_forgotten_after_a_while(self):
        for _ in range(server.CLOSED_KEPT + 10):
            c = self.h.client()
            c.enter(5)
            c.close()
            self.h.pump(lambda: all(x.closed for x in self.server.connections.values()))
        numbers = sorted(self.server.connections)
        self.assertEqual(len(numbers), server.CLOSED_KEPT)
        self.assertEqual(numbers[-1], server.CLOSED_KEPT + 10, "the most recent stay")
        self.assertEqual(self.ctl.request(cmd="await", connections=server.CLOSED_KEPT + 10), {"ok": True})
        self.assertEqual(self.ctl.request(cmd="await", conn=1, closed=True), {"ok": True})
        self.assertFalse(self.ctl.request(cmd="received", conn=1)["ok"])

    def test_a_connection_that_reads_nothing_is_dropped(self):
        reader, stalled = self.h.client(), self.h.client()
        reader.enter(1, seat=0)
        stalled.enter(2, seat=1)
        self.h.pump(lambda: self.server.connections[2].confirmed)
        conn = self.server.connections[2]
        chat = b"x" * 30000
        for _ in range(2000):  # at most 60 MB, kernel buffers included
            self.server.table(0).to_all(m.MSG_DESK_CHAT, chat)
            self.server.step(0)
            reader._read()
            if conn.closed:
                break
        self.assertTrue(conn.closed, "still open with %d bytes waiting" % len(conn.out))
        self.assertIn("conn 2: dropped: more than", self.h.log.getvalue())
        self.assertFalse(self.server.connections[1].closed, "the reader stays")


class RecordingGame(Game):
    calls = []

    def body_ok(self, msg_type, body):
        return len(body) == 4 if msg_type == 716 else None

    def on_entered(self, person, back):
        self.calls.append(("entered", person.id, back))

    def on_message(self, person, msg_type, body):
        self.calls.append(("message", person.id, msg_type, body))
        self.table.to_all(717, body)

    def on_offline(self, person):
        self.calls.append(("offline", person.id))


class GameHookTest(unittest.TestCase):
    def test_a_game_takes_its_own_types(self):
        h = Harness(game_factory=RecordingGame)
        try:
            RecordingGame.calls = []
            a, b = h.client(), h.client()
            a.enter(1, seat=0)
            b.enter(2, seat=1)
            b.wait_frames(2)
            a.send(716, b"\x01\x02\x03\x04")
            a.send(716, b"\x01")  # the game refuses its size
            played = b.wait_type(717)
            self.assertEqual(played.body, b"\x01\x02\x03\x04")
            a.close()
            h.pump(lambda: ("offline", 1) in RecordingGame.calls)
            self.assertEqual(RecordingGame.calls[:3], [("entered", 1, False), ("entered", 2, False),
                                                       ("message", 1, 716, b"\x01\x02\x03\x04")])
            self.assertEqual(h.server.connections[1].received[-1]["reason"], "body size")
        finally:
            h.close()


class CommandLineTest(unittest.TestCase):
    def test_port_zero_prints_the_ports(self):
        main = os.path.join(HERE, "..", "main.py")
        conf = os.path.join(HERE, "..", "..", "..", "config", "protocol.conf")
        proc = subprocess.Popen([sys.executable, main, "--port", "0", "--settings", conf],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            port = int(proc.stdout.readline().split()[1])
            control = int(proc.stdout.readline().split()[1])
            with socket.create_connection(("127.0.0.1", port)):
                pass
            with socket.create_connection(("127.0.0.1", control)) as s, s.makefile() as answers_file:
                s.sendall(b'{"cmd": "await", "connections": 1}\n{"cmd": "connections"}\n')
                answers = answers_file.readline(), answers_file.readline()
            self.assertIn('"ok": true', answers[0])
            self.assertIn("conn 1: from 127.0.0.1:", proc.stderr.readline())
        finally:
            proc.kill()
            proc.wait()
            proc.stdout.close()
            proc.stderr.close()

    def test_bad_settings_end_with_a_message(self):
        main = os.path.join(HERE, "..", "main.py")
        r = subprocess.run([sys.executable, main, "--port", "0", "--settings", "/nonexistent/protocol.conf"],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("cannot open the protocol settings", r.stderr)


if __name__ == "__main__":
    unittest.main()
