"""An independent model of the landlord game's bodies, written from the protocol's own description of
messages 701 to 733: every 16-bit and 32-bit field big-endian, card fields of 36 bytes (10 for the bottom
cards) padded with zero bytes, the variable records of 721 and 733 laid one after the other."""

import struct

CARDS = 36
BOTTOM = 10


def cards(data, width=CARDS):
    data = bytes(data)
    assert len(data) <= width
    return data + b"\0" * (width - len(data))


# ---- sent by the client ----

def ready(seat):  # 702: seat, 1
    return struct.pack(">hh", seat, 1)


def expose(seat):  # 713: seat, 1
    return struct.pack(">hh", seat, 1)


def declare(seat, next_seat, bid):  # 711: seat, next seat, bid as i32
    return struct.pack(">hhi", seat, next_seat, bid)


def play(seat, played):  # 716: seat, count, 36 card bytes (all zero for a pass)
    return struct.pack(">hh", seat, len(played)) + cards(played)


# ---- sent by the server; "junk" fills the fields the client does not read ----

def game_start(hand, result, junk=0):  # 701
    return struct.pack(">hhh", junk, hand, result)


def ready_sign(seat, junk=1):  # 702
    return struct.pack(">hh", seat, junk)


def new_hand(first, count, mine, junk=0):  # 706
    return struct.pack(">hhh", junk, first, count) + cards(mine)


def lord(seat, bid, count, bottom, junk=b"\0\0"):  # 712
    return struct.pack(">h2sih", seat, junk, bid, count) + cards(bottom, BOTTOM)


def exposed(seat, shown, junk=0):  # 714
    return struct.pack(">hh", seat, junk) + cards(shown)


def played(seat, count, shown, next_seat, over, pass_off, left):  # 717
    return struct.pack(">hh", seat, count) + cards(shown) + struct.pack(">hhhh", next_seat, over, pass_off, left)


def hand_result(bottom, records, count=None, junk=(0, b"\0\0", 0)):  # 721
    head = struct.pack(">h2si", *junk) + cards(bottom, BOTTOM)
    head += struct.pack(">h", len(records) if count is None else count)
    return head + b"".join(struct.pack(">h", s) + cards(h) + cards(p) for s, h, p in records)


def scores(score, total, wins, losses, draws):  # 723
    return struct.pack(">20i", *score, *total, *wins, *losses, *draws)


def seat_states(hand, states):  # 731
    return struct.pack(">5h", hand, *states)


def deal(hand, turn, bids, mine):  # 732
    return struct.pack(">6h", hand, turn, *bids) + cards(mine)


def recover_state(hand, done, lord_seat, bid, turn, no_pass, dealt, mine_played, left, plays, count=None,
                  junk=b"\0\0", junk88=b"\0" * 10):  # 733
    body = struct.pack(">hhh2sihh", hand, done, lord_seat, junk, bid, turn, no_pass)
    body += cards(dealt) + cards(mine_played) + junk88
    body += struct.pack(">4hh", *left, len(plays) if count is None else count)
    return body + b"".join(struct.pack(">hh", s, len(c)) + cards(c) for s, c in plays)
