"""The client's common messages against the reference server's own packers: every frame the client sends is
built by the server's frame and message code and compared byte for byte with the client's (through
vyn_wire_tool), and every body the server sends is read by the client's readers.

    python3 test_server_packer.py PATH/TO/vyn_wire_tool PATH/TO/tools/gameserver
"""

import os
import sys
import tempfile
import unittest

import test_frames
import wire

frame = messages = checkvalues = None


class ServerPacked(test_frames.FrameCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.values = checkvalues.parse(wire.CONF, "wire.CONF")

    def server_frame(self, msg_type, body, sequence, login):
        return frame.build(msg_type, sequence, body, self.values, login,
                           fixed=msg_type in frame.FIXED_TRAILER_TYPES)

    SENT = [
        # type, fields as the client's packer takes them, the server's body for them
        (1501, (123456, 7, 1, -1, 2, 1, 3), lambda: messages.pack_enter_table(123456, 7, 1, -1, 2, 1, 3)),
        (1501, (0xFFFFFFFF, 32767, -32768, 0, 0, 0, -1),
         lambda: messages.pack_enter_table(0xFFFFFFFF, 32767, -32768, 0, 0, 0, -1)),
        (1505, (99, 2), lambda: messages.pack_id_message(99, 2, 0)),
        (1526, (42, 3, 1), lambda: messages.pack_id_message(42, 3, 1)),
        (1531, (4000000000, 1, 1), lambda: messages.pack_id_message(4000000000, 1, 1)),
        (1527, (77, 5, 2), lambda: messages.pack_watcher_exit(77, 5, 2)),
        (1532, (100, -1, 0x80000001, 3, 1), lambda: messages.pack_exit_vote(100, -1, 0x80000001, 3, 1)),
        (1511, (), lambda: b""),
        (2511, (), lambda: b""),
    ]

    def test_every_sent_message_as_the_server_builds_it(self):
        for i, (msg_type, fields, body) in enumerate(self.SENT):
            with self.subTest(type=msg_type, fields=fields):
                sequence, login = 700 * i + 3, 0x0A0B0C00 + i
                self.start(sequence, login)
                got = self.tool.ask(f"pack {msg_type} " + " ".join(map(str, fields)))
                self.assertEqual(got, self.server_frame(msg_type, body(), sequence + 1, login).hex())
                # The server's own check takes it.
                self.assertTrue(messages.client_body_ok(msg_type, body()))

    def read(self, msg_type, body):
        return self.tool.ask(f"read {msg_type} {(body + test_frames.fake_trailer()).hex()}")

    def test_the_servers_bodies_read_back(self):
        cases = [
            (1502, messages.pack_person_state(0x80000001, 2, 1), "OnPersonState 2147483649 1 2"),
            (1510, messages.pack_login_reply(0xCAFEBABE, 500, 400), "OnLoginReply 3405691582 500 400"),
            (1516, messages.pack_id_message(12), "OnPlayerOffline 12"),
            (1526, messages.pack_id_message(13, 9, 4), "OnPlayerExit 13 4"),
            (1527, messages.pack_watcher_exit(14, 1, 2), "OnWatcherLeft 14"),
            (1531, messages.pack_id_message(15, 1, 1), "OnExitVoteRequest 15"),
            (1532, messages.pack_exit_vote(16, 1, 17, 2, 1), "OnExitVoteResult 16 1"),
        ]
        for msg_type, body, line in cases:
            for t in (msg_type, msg_type + 1000):
                with self.subTest(type=t):
                    self.assertEqual(self.read(t, body), line)

    def person(self, kind, seed):
        """The server's record of the person wire.person_record(kind, seed) describes, and the line the
        client's reader prints for it."""
        server_fields = {"player": messages._PLAYER_FIELDS, "watcher": messages._WATCHER_FIELDS}[kind]
        by_offset = {offset: name for offset, _, name in server_fields}
        info, shown = {}, []
        for i, (offset, fmt, _) in enumerate(wire.LAYOUTS[kind]):
            v = wire.value_for(fmt, seed * 40 + i)
            info["id" if offset == 0 else by_offset[offset]] = v
            shown.append(str(v))
        texts = []
        for name in ("username", "nickname"):
            text = ("%s%02d" % ("名" if name == "username" else "昵", seed)).encode("gbk") + b"xyz"
            info[name] = text
            texts.append(text.ljust(34, b"\0").hex())
        pack = messages.pack_player_record if kind == "player" else messages.pack_watcher_record
        return pack(info), " ".join([shown[0]] + texts + shown[1:])

    def test_the_servers_person_records_read_back(self):
        for msg_type, kind, name in ((1506, "player", "OnPlayerList"), (2506, "watcher", "OnWatcherList")):
            records = [self.person(kind, seed) for seed in (1, 2)]
            with self.subTest(type=msg_type):
                self.assertEqual(self.read(msg_type, b"".join(r for r, _ in records)),
                                 f"{name} 2 | " + " | ".join(line for _, line in records))
        for msg_type, kind in ((1507, "player"), (2507, "watcher")):
            record, line = self.person(kind, 5)
            with self.subTest(type=msg_type):
                self.assertEqual(self.read(msg_type, record), "OnWatcherEntered " + line)


if __name__ == "__main__":
    test_frames.TOOL = sys.argv.pop(1)
    sys.path.insert(0, sys.argv.pop(1))
    from gameserver import checkvalues, frame, messages  # noqa: E402
    unittest.main(verbosity=2, defaultTest="ServerPacked")
