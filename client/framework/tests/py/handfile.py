"""An independent writer and reader of the hand file, from its layout: little-endian numbers, texts with a
one-, three- or seven-byte length prefix and CP936 bytes without a terminator, no magic, nothing after the
last play."""

import struct

# The numbers of a person entry in file order, between its two leading and three trailing texts.
PERSON_NUMBERS = [
    ("ip", "i"), ("proxyip", "i"), ("id", "I"), ("sex", "h"), ("priority", "h"), ("forbidtype", "H"),
    ("headpicid", "h"), ("ismember", "h"), ("level", "h"), ("wealth", "i"), ("money", "i"), ("extra1", "h"),
    ("extra2", "h"), ("extra3", "h"), ("groupid", "h"), ("networkspeed", "h"), ("link_num", "i"),
    ("break_num", "i"), ("startgame_num", "i"), ("forceexit_num", "i"), ("points", "i"),
    ("is_permit_watch", "h"), ("gamescore", "i"), ("winnum", "i"), ("losenum", "i"), ("equalnum", "i"),
    ("score_level", "h"), ("teamid", "i"), ("status", "h"), ("deskno", "h"), ("seatno", "h"), ("watchno", "h"),
    ("ismyfriend", "i"), ("ismydislike", "i"),
]
# Where a text read lands and how much of it the field keeps (its width less the terminator).
TEXT_FIELDS = {"username": 31, "nickname": 31, "sremark": 39, "dremark": 19, "cremark": 19}


def text(data):
    n = len(data)
    if n < 255:
        prefix = struct.pack("<B", n)
    elif n <= 65533:
        prefix = struct.pack("<BH", 0xFF, n)
    else:
        prefix = struct.pack("<BHI", 0xFF, 0xFFFF, n)
    return prefix + data


def write(hand):
    """hand: dict with owner, title (bytes), subtype, seats, persons (dicts), plays (hand, trick, seat, cards)."""
    out = struct.pack("<i", hand["owner"]) + text(hand["title"]) + struct.pack("<hh", hand["subtype"], hand["seats"])
    out += struct.pack("<I", len(hand["persons"]))
    for p in hand["persons"]:
        out += text(p["username"]) + text(p["nickname"])
        out += b"".join(struct.pack("<" + fmt, p[name]) for name, fmt in PERSON_NUMBERS)
        out += text(p["sremark"]) + text(p["dremark"]) + text(p["cremark"])
    out += struct.pack("<I", len(hand["plays"]))
    for hand_no, trick, seat, cards in hand["plays"]:
        out += struct.pack("<hhhI", hand_no, trick, seat, len(cards))
        out += b"".join(struct.pack("<ii", colour, value) for colour, value in cards)
    return out


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise EOFError("file ends at %d, %d more bytes wanted" % (len(self.data), n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def number(self, fmt):
        return struct.unpack("<" + fmt, self.take(struct.calcsize(fmt)))[0]

    def text(self):
        n = self.number("B")
        if n == 0xFF:
            n = self.number("H")
            if n == 0xFFFF:
                n = self.number("I")
        return self.take(n)


def read(data):
    """The hand as write() takes it; raises EOFError for a short file and ValueError for bytes after it."""
    r = Reader(data)
    hand = {"owner": r.number("i"), "title": r.text(), "subtype": r.number("h"), "seats": r.number("h")}
    hand["persons"] = []
    for _ in range(r.number("I")):
        p = {"username": r.text(), "nickname": r.text()}
        for name, fmt in PERSON_NUMBERS:
            p[name] = r.number(fmt)
        p["sremark"], p["dremark"], p["cremark"] = r.text(), r.text(), r.text()
        hand["persons"].append(p)
    hand["plays"] = []
    for _ in range(r.number("I")):
        hand_no, trick, seat, count = r.number("h"), r.number("h"), r.number("h"), r.number("I")
        cards = [(r.number("i"), r.number("i")) for _ in range(count)]
        hand["plays"].append((hand_no, trick, seat, cards))
    if r.pos != len(data):
        raise ValueError("%d bytes after the last play" % (len(data) - r.pos))
    return hand


def hexed(data):
    return data.hex() or "-"


def as_lines(hand):
    """The tool's text form of a hand, texts as the client keeps them (cut to their fields)."""
    lines = [f"owner {hand['owner']}", f"title {hexed(hand['title'])}", f"subtype {hand['subtype']}",
             f"seats {hand['seats']}"]
    for p in hand["persons"]:
        cut = {k: p[k].split(b"\0")[0][:n] for k, n in TEXT_FIELDS.items()}
        numbers = " ".join(str(p[name]) for name, _ in PERSON_NUMBERS)
        lines.append(f"person {hexed(cut['username'])} {hexed(cut['nickname'])} {numbers} "
                     f"{hexed(cut['sremark'])} {hexed(cut['dremark'])} {hexed(cut['cremark'])}")
    for hand_no, trick, seat, cards in hand["plays"]:
        lines.append(" ".join([f"play {hand_no} {trick} {seat}"] + [f"{c},{v}" for c, v in cards]))
    return lines
