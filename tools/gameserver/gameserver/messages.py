"""Message types and the bodies of the common table messages (big-endian; 16-bit fields signed unless said)."""

import struct

MSG_ENTER_TABLE = 1501
MSG_PERSON_STATE = 1502
MSG_START_FAILED = 1503
MSG_CANNOT_CONNECT = 1504
MSG_LEAVE_BEFORE_START = 1505
MSG_PERSON_LIST = 1506
MSG_WATCHER_ENTERED = 1507
MSG_DESK_CHAT_ON_START = 1509
MSG_LOGIN_REPLY = 1510
MSG_KEEP_ALIVE = 1511
MSG_PERSON_OFFLINE = 1516
MSG_DESK_CHAT = 1521
MSG_PLAYER_EXIT = 1526
MSG_WATCHER_EXIT = 1527
MSG_EXIT_REQUEST = 1531
MSG_EXIT_VOTE = 1532
MSG_FINISH_HAND_FIRST = 1533
WATCH = 1000  # a watcher receives type + 1000 where the watching form exists
MSG_WATCH_LOGIN_REPLY = MSG_LOGIN_REPLY + WATCH
MSG_WATCH_KEEP_ALIVE = MSG_KEEP_ALIVE + WATCH
MSG_WATCH_PERSON_LIST = MSG_PERSON_LIST + WATCH
MSG_WATCH_WATCHER_ENTERED = MSG_WATCHER_ENTERED + WATCH

# Person states of MSG_PERSON_STATE.
STATE_ENTERED = 1
STATE_BACK = 2  # entered again after a lost connection

# Record status values.
STATUS_PLAYING = 4
STATUS_WATCHING = 5

CHAT_RECORD_BYTES = 48
CHAT_TEXT_MAX = 400  # text bytes with the NUL

# Body sizes of the common messages a client sends; chat lines are checked on their own.
CLIENT_BODY_SIZES = {
    MSG_ENTER_TABLE: 16,
    MSG_LEAVE_BEFORE_START: 8,
    MSG_KEEP_ALIVE: 0,
    MSG_WATCH_KEEP_ALIVE: 0,
    MSG_PLAYER_EXIT: 8,
    MSG_WATCHER_EXIT: 12,
    MSG_EXIT_REQUEST: 8,
    MSG_EXIT_VOTE: 16,
}


def chat_body_ok(body):
    """A chat line: the 48-byte record, then its text length + 1 bytes (at most 400) ending in a NUL."""
    if len(body) < CHAT_RECORD_BYTES + 1 or len(body) > CHAT_RECORD_BYTES + CHAT_TEXT_MAX:
        return False
    (text_length,) = struct.unpack_from(">h", body, 44)
    return len(body) == CHAT_RECORD_BYTES + text_length + 1 and body[-1] == 0


def client_body_ok(msg_type, body):
    """True or False for a common type, None for a type the common messages do not know."""
    if msg_type in (MSG_DESK_CHAT, MSG_DESK_CHAT_ON_START):
        return chat_body_ok(body)
    size = CLIENT_BODY_SIZES.get(msg_type)
    return None if size is None else len(body) == size


class EnterTable:
    def __init__(self, body):
        (self.id, self.desk, self.seat, self.watchno, self.service_type, self.game_type,
         self.subtype) = struct.unpack(">Ihhhhhh", body)

    @property
    def watching(self):
        return self.watchno != -1


def pack_enter_table(person_id, desk, seat, watchno=-1, service_type=0, game_type=0, subtype=0):
    return struct.pack(">Ihhhhhh", person_id, desk, seat, watchno, service_type, game_type, subtype)


def pack_login_reply(login_value, first_sequence, floor):
    """28 bytes: the login value at +8, the client's first outgoing sequence number at +16 and the number
    the client's received-sequence check starts from at +24; the other fields are not read."""
    body = bytearray(28)
    struct.pack_into(">I", body, 8, login_value)
    struct.pack_into(">I", body, 16, first_sequence)
    struct.pack_into(">I", body, 24, floor)
    return bytes(body)


def unpack_login_reply(body):
    return struct.unpack_from(">I", body, 8)[0], struct.unpack_from(">I", body, 16)[0], \
        struct.unpack_from(">I", body, 24)[0]


def pack_person_state(person_id, state, failure=0):
    return struct.pack(">Ihh", person_id, failure, state)


def pack_id_message(person_id, a=0, b=0):
    """The 8-byte bodies of 1516, 1526, 1531 and their kin: id, then two 16-bit values."""
    return struct.pack(">Ihh", person_id, a, b)


def pack_watcher_exit(person_id, seat, watchno):
    return struct.pack(">Ihhhh", person_id, seat, watchno, 0, 0)


def pack_exit_vote(person_id, seat, asker_id, asker_seat, vote):
    """16 bytes: the voter and his own seat, 2 bytes 0, the asking player and his seat, the vote (0 agree,
    1 refuse or no answer)."""
    return struct.pack(">Ih2xIhh", person_id, seat, asker_id, asker_seat, vote)


def _text(value, size):
    data = value.encode("gbk") if isinstance(value, str) else bytes(value)
    data = data[:size - 1]
    return data + b"\0" * (size - len(data))


def _put16(buf, offset, value):
    struct.pack_into(">H", buf, offset, value & 0xFFFF)


def _put32(buf, offset, value):
    struct.pack_into(">I", buf, offset, value & 0xFFFFFFFF)


PLAYER_RECORD_BYTES = 192
WATCHER_RECORD_BYTES = 144

_PLAYER_FIELDS = (
    (72, 2, "sex"), (74, 2, "headpicid"), (76, 2, "ismember"), (78, 2, "level"), (80, 2, "priority"),
    (82, 2, "forbidtype"), (84, 4, "money"), (88, 4, "wealth"), (92, 2, "extra1"), (94, 2, "extra2"),
    (96, 2, "extra3"), (98, 2, "groupid"), (112, 4, "ip"), (128, 4, "proxyip"), (132, 2, "networkspeed"),
    (136, 4, "link_num"), (140, 4, "break_num"), (144, 4, "startgame_num"), (148, 4, "forceexit_num"),
    (152, 4, "points"), (156, 2, "is_permit_watch"), (160, 4, "gamescore"), (164, 4, "winnum"),
    (168, 4, "losenum"), (172, 4, "equalnum"), (176, 2, "score_level"), (180, 4, "teamid"),
    (184, 2, "status"), (186, 2, "deskno"), (188, 2, "seatno"), (190, 2, "watchno"),
)

_WATCHER_FIELDS = (
    (72, 2, "sex"), (74, 2, "headpicid"), (88, 4, "ip"), (104, 4, "proxyip"), (108, 2, "networkspeed"),
    (110, 2, "watch_value1"), (112, 2, "watch_value2"), (114, 2, "watch_value3"), (116, 2, "watch_value4"),
    (118, 2, "is_permit_watch"), (120, 4, "gamescore"), (124, 4, "winnum"), (128, 4, "losenum"),
    (132, 4, "equalnum"), (136, 2, "status"), (138, 2, "deskno"), (140, 2, "seatno"), (142, 2, "watchno"),
)


def _pack_record(size, fields, info):
    buf = bytearray(size)
    _put32(buf, 0, info.get("id", 0))
    buf[4:38] = _text(info.get("username", ""), 34)
    buf[38:72] = _text(info.get("nickname", ""), 34)
    for offset, width, name in fields:
        (_put16 if width == 2 else _put32)(buf, offset, int(info.get(name, 0)))
    return bytes(buf)


def pack_player_record(info):
    return _pack_record(PLAYER_RECORD_BYTES, _PLAYER_FIELDS, info)


def pack_watcher_record(info):
    return _pack_record(WATCHER_RECORD_BYTES, _WATCHER_FIELDS, info)


def _unpack_record(data, fields):
    info = {"id": struct.unpack_from(">I", data, 0)[0],
            "username": bytes(data[4:38]).split(b"\0")[0],
            "nickname": bytes(data[38:72]).split(b"\0")[0]}
    for offset, width, name in fields:
        info[name] = struct.unpack_from(">h" if width == 2 else ">i", data, offset)[0]
    return info


def unpack_player_records(body):
    n = len(body) // PLAYER_RECORD_BYTES
    return [_unpack_record(body[i * PLAYER_RECORD_BYTES:], _PLAYER_FIELDS) for i in range(n)]


def unpack_watcher_records(body):
    n = len(body) // WATCHER_RECORD_BYTES
    return [_unpack_record(body[i * WATCHER_RECORD_BYTES:], _WATCHER_FIELDS) for i in range(n)]
