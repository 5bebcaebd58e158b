"""An independent model of the game-server frames, written from the protocol's own description: the 32-byte
header with its digest, the body in network byte order, the 17-byte trailer (keyed or fixed), the common table
messages and the chat lines. The tests compare the client's frames with these byte for byte."""

import hashlib
import struct

# Check values of the tests' own (the real ones come with the game server).
HEADER_CONSTANT = b"Zq4T"
WORD_A = 0x6B1E2F30
WORD_B = 0x13579BDF
WORD_C = 0x2468ACE0

CONF = (
    f"header_constant = {HEADER_CONSTANT.decode()}\n"
    f"word_a = {WORD_A:#x}\nword_b = {WORD_B:#x}\nword_c = {WORD_C:#x}\n"
)

TRAILER = 17


def md5(data):
    return hashlib.md5(data).digest()


def header(msg_type, body_length, sequence):
    """The header as sent: type, 0, length of the rest (body + 17), sequence, digest, zeros."""
    t = struct.pack(">H", msg_type)
    length = struct.pack(">I", body_length + TRAILER)
    seq = struct.pack(">I", sequence)
    digest = md5(t + length + seq + HEADER_CONSTANT)
    return t + b"\0\0" + length + seq + digest + b"\0" + b"\0\0\0"


def keyed_trailer(body, sequence, login):
    return md5(body + struct.pack(">III", sequence, WORD_A, login)) + b"\0"


def fixed_trailer(body):
    return md5(body + struct.pack(">III", WORD_B, WORD_A, WORD_C)) + b"\0"


def frame(msg_type, body, sequence, login, fixed=False):
    trailer = fixed_trailer(body) if fixed else keyed_trailer(body, sequence, login)
    return header(msg_type, len(body), sequence) + body + trailer


# Sent bodies: (format, trailer is fixed). Numbers are big-endian; "x" bytes are the zeros no field covers.
SENT = {
    1501: (">Ihhhhhh", True),  # my id, server desk, server seat, watch number, service type, game type, subtype
    1505: (">Ihxx", True),  # my id, server seat, two zero bytes
    1526: (">Ihh", False),  # my id, server seat, 1 when the exit is forced
    1531: (">Ihh", False),  # my id, server seat, 1
    1527: (">Ihhhxx", False),  # my id, server seat, watch number, 0, two zero bytes
    1532: (">IhxxIhh", False),  # my id, my seat, zeros, asking player's id, his seat, vote
}


def sent_body(msg_type, fields):
    fmt, _ = SENT[msg_type]
    if msg_type == 1527:
        fields = list(fields) + [0]
    return struct.pack(fmt, *fields)


def sent_frame(msg_type, fields, sequence, login):
    if msg_type in (1511, 2511):
        return frame(msg_type, b"", sequence, login)
    return frame(msg_type, sent_body(msg_type, fields), sequence, login, SENT[msg_type][1])


def chat_record(sender, seat, watch, face, color, size, styles, text_length):
    """The 48-byte chat record: sender id, seat, watch number, 20-byte face, colour, size, five styles,
    text length, 0."""
    face = face[:20].ljust(20, b"\0")
    return struct.pack(">Ihh", sender, seat, watch) + face + struct.pack(">Ih5hhh", color, size, *styles, text_length, 0)


def chat_frame(msg_type, sender, seat, watch, face, color, size, styles, text, sequence, login):
    """Text bytes sent: length + 1, at most 400 (the text cut to 399 and the 400th byte the NUL)."""
    n = len(text) + 1
    length = len(text)
    if n >= 400:
        n, length = 400, 399
    payload = text[: n - 1] + b"\0"
    body = chat_record(sender, seat, watch, face, color, size, styles, length) + payload
    return frame(msg_type, body, sequence, login, fixed=(msg_type == 1509))


# ---- Received bodies, from the record tables ---------------------------------------------------------------

def put(buf, offset, fmt, value):
    struct.pack_into(">" + fmt, buf, offset, value)


# (offset, format, name) of every number a person record carries, in the order of its table.
PLAYER_FIELDS = [
    (0, "I", "id"), (72, "h", "sex"), (74, "h", "headpic"), (76, "h", "member"), (78, "h", "level"),
    (80, "h", "priority"), (82, "H", "forbid"), (84, "i", "money"), (88, "i", "wealth"), (92, "h", "extra1"),
    (94, "h", "extra2"), (96, "h", "extra3"), (98, "h", "group"), (112, "i", "ip"), (128, "i", "proxyip"),
    (132, "h", "speed"), (136, "i", "links"), (140, "i", "breaks"), (144, "i", "started"), (148, "i", "forced"),
    (152, "i", "points"), (156, "h", "permit"), (160, "i", "score"), (164, "i", "wins"), (168, "i", "losses"),
    (172, "i", "draws"), (176, "h", "scorelevel"), (180, "i", "team"), (184, "h", "status"), (186, "h", "desk"),
    (188, "h", "seat"), (190, "h", "watch"),
]
WATCHER_FIELDS = [
    (0, "I", "id"), (72, "h", "sex"), (74, "h", "headpic"), (88, "i", "ip"), (104, "i", "proxyip"),
    (108, "h", "speed"), (110, "h", "w1"), (112, "h", "w2"), (114, "h", "w3"), (116, "h", "w4"),
    (118, "h", "permit"), (120, "i", "score"), (124, "i", "wins"), (128, "i", "losses"), (132, "i", "draws"),
    (136, "h", "status"), (138, "h", "desk"), (140, "h", "seat"), (142, "h", "watch"),
]
REFEREE_FIELDS = [(0, "I", "id"), (38, "h", "kind"), (40, "h", "status"), (42, "h", "desk"), (44, "h", "watch")]
RECORD_SIZES = {"player": 192, "watcher": 144, "referee": 48}
LAYOUTS = {"player": PLAYER_FIELDS, "watcher": WATCHER_FIELDS, "referee": REFEREE_FIELDS}
# Texts: user name at 4 (34 bytes) for all three, nickname at 38 (34 bytes) for players and watchers.
TEXTS = {"player": [(4, 34), (38, 34)], "watcher": [(4, 34), (38, 34)], "referee": [(4, 34)]}


def value_for(fmt, seed):
    """A distinct value that fills the field's width and sign."""
    if fmt == "I":
        return (0x81000000 + seed * 0x10203) & 0xFFFFFFFF
    if fmt == "i":
        return -(0x01000000 + seed * 0x10305)
    if fmt == "H":
        return (0x8000 + seed * 3) & 0xFFFF
    return -(100 + seed * 7)


def person_record(kind, seed):
    """A record with junk in its gaps, distinct numbers, and texts filling their fields; and the numbers in
    table order with the texts as the fields' hex."""
    size = RECORD_SIZES[kind]
    buf = bytearray((i * 29 + seed) & 0xFF for i in range(size))
    shown = {}
    texts = []
    for offset, width in TEXTS[kind]:
        text = ("名%02d" % seed).encode("gbk") + bytes(range(0x41, 0x41 + width))[: width - 5]
        text = text[: width - 1] + b"\0"
        buf[offset:offset + width] = text
        texts.append(bytes(buf[offset:offset + width]).hex())
    for i, (offset, fmt, name) in enumerate(LAYOUTS[kind]):
        v = value_for(fmt, seed * 40 + i)
        put(buf, offset, fmt, v)
        shown[name] = v
    numbers = [str(shown[name]) for _, _, name in LAYOUTS[kind]]
    # The line lists id, the texts, then the other numbers in table order.
    return bytes(buf), " ".join([numbers[0]] + texts + numbers[1:])
