"""Golden frames: the client's packers and readers (through vyn_wire_tool) against the independent model in
wire.py, byte for byte and field by field.

    python3 test_frames.py PATH/TO/vyn_wire_tool
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import wire

TOOL = None


class Tool:
    """One vyn_wire_tool process answering a line per request."""

    def __init__(self, conf_dir):
        conf = os.path.join(conf_dir, "protocol.conf")
        with open(conf, "w") as f:
            f.write(wire.CONF)
        env = dict(os.environ, ORVANE_PROTOCOL_CONF=conf)
        self.proc = subprocess.Popen([TOOL, "frames"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                                     text=True)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("vyn_wire_tool ended at: " + line)
        return answer.strip()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


class FrameCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.tool = Tool(cls.dir.name)

    @classmethod
    def tearDownClass(cls):
        cls.tool.close()
        cls.dir.cleanup()

    def start(self, sequence, login):
        self.assertEqual(self.tool.ask(f"seq {sequence}"), "ok")
        self.assertEqual(self.tool.ask(f"login {login}"), "ok")


class SentFrames(FrameCase):
    CASES = [
        (1501, (123456, 7, 1, -1, 2, 1, 3)),
        (1501, (0xFFFFFFFF, 32767, -32768, 0, 0, 0, -1)),
        (1505, (99, 2)),
        (1526, (42, 3, 1)),
        (1526, (42, 0, 0)),
        (1531, (4000000000, 1, 1)),
        (1527, (77, 5, 2)),
        (1532, (100, 1, 200, 2, 0)),
        (1532, (100, -1, 0x80000001, 3, 1)),
        (1511, ()),
        (2511, ()),
    ]

    def test_every_sent_message(self):
        for i, (msg_type, fields) in enumerate(self.CASES):
            with self.subTest(type=msg_type, fields=fields):
                sequence, login = 1000 * i + 5, 0x10203040 + i
                self.start(sequence, login)
                got = self.tool.ask(f"pack {msg_type} " + " ".join(map(str, fields)))
                # The first frame after the counter was set carries the next number.
                want = wire.sent_frame(msg_type, fields, sequence + 1, login)
                self.assertEqual(got, want.hex())

    def test_keep_alive_is_header_and_trailer(self):
        self.start(0xFFFFFFFE, 0)
        got = bytes.fromhex(self.tool.ask("pack 1511"))
        self.assertEqual(len(got), 49)
        self.assertEqual(struct.unpack(">HHII", got[:12]), (1511, 0, 17, 0xFFFFFFFF))
        self.assertEqual(got, wire.frame(1511, b"", 0xFFFFFFFF, 0))

    def test_consecutive_frames_count_up(self):
        self.start(10, 1)
        first = bytes.fromhex(self.tool.ask("pack 1505 1 0"))
        second = bytes.fromhex(self.tool.ask("pack 1505 1 0"))
        self.assertEqual(struct.unpack(">I", first[8:12])[0], 11)
        self.assertEqual(struct.unpack(">I", second[8:12])[0], 12)


class ChatFrames(FrameCase):
    FACE = "宋体".encode("gbk")

    def chat(self, msg_type, text, sequence=7, login=0x55667788, face=None, color=0x00FF00, size=9,
             styles=(1, 1, 0, 0, 0)):
        face = self.FACE if face is None else face
        self.start(sequence, login)
        line = (f"chat {msg_type} 31337 2 -1 {face.hex() or '-'} {color} {size} " + " ".join(map(str, styles)) +
                f" {len(text)} {text.hex() or '-'}")
        got = bytes.fromhex(self.tool.ask(line))
        want = wire.chat_frame(msg_type, 31337, 2, -1, face, color, size, styles, text, sequence + 1, login)
        return got, want

    def test_short_line(self):
        got, want = self.chat(1521, "出牌啦".encode("gbk"))
        self.assertEqual(got, want)
        self.assertEqual(len(got), 48 + 7 + 49)

    def test_empty_line_sends_the_nul_alone(self):
        got, want = self.chat(1521, b"")
        self.assertEqual(got, want)
        self.assertEqual(struct.unpack(">I", got[4:8])[0], 48 + 1 + 17)

    def test_lines_around_the_cap(self):
        for n, sent in ((398, 399), (399, 400), (400, 400), (1000, 400)):
            with self.subTest(characters=n):
                got, want = self.chat(1521, bytes(0x61 + i % 26 for i in range(n)))
                self.assertEqual(got, want)
                self.assertEqual(len(got), 48 + sent + 49)
                self.assertEqual(struct.unpack(">I", got[4:8])[0], 48 + sent + 17)
                self.assertEqual(got[32 + 48 + sent - 1], 0)

    def test_before_the_start_the_trailer_is_fixed(self):
        got, want = self.chat(1509, "开始前".encode("gbk"), login=0xDEADBEEF)
        self.assertEqual(got, want)
        # The login value plays no part in it.
        again, _ = self.chat(1509, "开始前".encode("gbk"), login=1)
        self.assertEqual(got[-17:], again[-17:])

    def test_formats_travel_as_given(self):
        got, want = self.chat(1521, b"x", face=b"Arial", color=0x123456, size=-12, styles=(5, -4, 3, -2, 1))
        self.assertEqual(got, want)


def fake_trailer():
    return bytes(range(0xE0, 0xF1))


class ReceivedMessages(FrameCase):
    """Bodies built from the record tables; the tool prints what each handler was given."""

    def read(self, msg_type, body):
        return self.tool.ask(f"read {msg_type} {(body + fake_trailer()).hex()}")

    SIMPLE = [
        # type, body fields by offset, expected line
        (1502, [(0, "I", 0x80000001), (4, "h", 2), (6, "h", -3)], "OnPersonState 2147483649 2 -3"),
        (1503, [(0, "h", 111), (2, "h", 4), (4, "h", -1), (6, "h", 222), (8, "I", 65537)], "OnStartFailure 4 -1 65537"),
        (1504, [(0, "i", 5), (4, "h", 6)], "ExitCannotConnect"),
        (1510, [(0, "i", 1), (4, "h", 2), (8, "I", 0xCAFEBABE), (12, "h", 3), (16, "I", 500), (20, "h", 4),
                (24, "I", 400)], "OnLoginReply 3405691582 500 400"),
        (1516, [(0, "I", 12), (4, "h", 1), (6, "h", 2)], "OnPlayerOffline 12"),
        (1526, [(0, "I", 13), (4, "h", 9), (6, "h", 4)], "OnPlayerExit 13 4"),
        (1527, [(0, "I", 14), (4, "h", 1), (6, "h", 2), (8, "h", 3)], "OnWatcherLeft 14"),
        (1531, [(0, "I", 15), (4, "h", 1), (6, "h", 1)], "OnExitVoteRequest 15"),
        (1532, [(0, "I", 16), (4, "h", 1), (8, "I", 17), (12, "h", 2), (14, "h", 1)], "OnExitVoteResult 16 1"),
        (1533, [(0, "h", 7), (4, "I", 18), (8, "h", 8)], "OnFinishHandFirst 18"),
        (2561, [(0, "I", 19), (4, "h", 1), (6, "h", 2)], "OnRefereeLeft 19"),
    ]
    SIZES = {1502: 8, 1503: 12, 1504: 8, 1510: 28, 1516: 8, 1526: 8, 1527: 12, 1531: 8, 1532: 16, 1533: 12,
             2561: 8}
    # The bytes up to the last field a handler reads: a body that holds them is taken, a shorter one dropped.
    READ = {1502: 8, 1503: 12, 1504: 0, 1510: 28, 1516: 4, 1526: 8, 1527: 4, 1531: 4, 1532: 16, 1533: 8,
            2561: 4}

    def test_fixed_bodies_and_their_twins(self):
        for msg_type, fields, line in self.SIMPLE:
            body = bytearray(b"\x5a" * self.SIZES[msg_type])
            for offset, fmt, value in fields:
                wire.put(body, offset, fmt, value)
            read = self.READ[msg_type]
            twins = [msg_type] if msg_type > 2000 else [msg_type, msg_type + 1000]
            for t in twins:
                with self.subTest(type=t):
                    self.assertEqual(self.read(t, bytes(body)), line)
                    self.assertEqual(self.read(t, bytes(body[:read])), line)
                    if read:
                        self.assertEqual(self.read(t, bytes(body[:read - 1])), "dropped")

    def test_person_lists_with_their_own_records(self):
        for msg_type, kind, name in ((1506, "player", "OnPlayerList"), (2506, "watcher", "OnWatcherList"),
                                     (2556, "referee", "OnRefereeList")):
            records = [wire.person_record(kind, seed) for seed in (1, 2, 3)]
            body = b"".join(r for r, _ in records)
            with self.subTest(type=msg_type):
                want = f"{name} 3 | " + " | ".join(line for _, line in records)
                self.assertEqual(self.read(msg_type, body), want)
                # A trailing partial record is left unread.
                self.assertEqual(self.read(msg_type, body + records[0][0][:-1]), want)
                self.assertEqual(self.read(msg_type, b""), f"{name} 0")

    def test_entries_with_their_own_records(self):
        for msg_type, kind, name in ((1507, "player", "OnWatcherEntered"), (2507, "watcher", "OnWatcherEntered"),
                                     (2557, "referee", "OnRefereeEntered")):
            record, line = wire.person_record(kind, 9)
            with self.subTest(type=msg_type):
                self.assertEqual(self.read(msg_type, record), f"{name} {line}")
                self.assertEqual(self.read(msg_type, record[:-1]), "dropped")

    def test_keep_alive_and_others(self):
        self.assertEqual(self.read(1511, b""), "ignored")
        self.assertEqual(self.read(2511, b""), "ignored")
        self.assertEqual(self.read(2551, b"\1\2\3"), "ignored")
        self.assertEqual(self.read(716, b"\1\2\3"), "notcommon")

    def test_chat_lines_read_back(self):
        face = "黑体".encode("gbk")
        record = wire.chat_record(777, 3, 2, face, 0xFF, 11, (1, 2, 3, 4, 5), 6)
        rest = record + "你好吗".encode("gbk") + b"\0" + fake_trailer()
        self.assertEqual(self.tool.ask("readchat " + rest.hex()),
                         f"chat 777 3 2 {face.ljust(20, bytes(1)).hex()} 255 11 1 2 3 4 5 6 " +
                         "你好吗".encode("gbk").hex())
        # No NUL: the text ends with the body, before the trailer.
        rest = record + b"abcdef" + fake_trailer()
        self.assertTrue(self.tool.ask("readchat " + rest.hex()).endswith(" " + b"abcdef".hex()))
        self.assertEqual(self.tool.ask("readchat " + (record + fake_trailer())[:64].hex()), "dropped")


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
