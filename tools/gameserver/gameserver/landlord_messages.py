"""The landlord game messages 701 to 733: packers for what the server sends, readers for what clients send,
and readers of the server's own messages for the tests' scripted clients.

Every number is big-endian; i16 fields are signed; card fields hold card bytes, zero-padded, 36 bytes wide
unless said (10 for the bottom cards). Where a body has a count field exactly that many card bytes are read,
never more than the field holds nor than the body has; otherwise cards run to the first zero byte or the end
of the field.
"""

import struct

MSG_GAME_START = 701
MSG_READY = 702
MSG_NEW_HAND = 706
MSG_DECLARE = 711
MSG_LORD = 712
MSG_EXPOSE = 713
MSG_EXPOSED_CARDS = 714
MSG_PLAY = 716
MSG_PLAYED = 717
MSG_HAND_RESULT = 721
MSG_SCORES = 723
MSG_SEAT_STATES = 731
MSG_DEAL = 732
MSG_RECOVER_STATE = 733

CARD_FIELD = 36
BOTTOM_FIELD = 10
MAX_PLAY = 35  # the client sends at most 35 card bytes in its 36-byte field
HAND_RESULT_FIXED, HAND_RESULT_RECORD = 20, 74
RECOVER_FIXED, RECOVER_RECORD = 108, 40
TABLE_SEATS = 4  # the per-seat arrays always have four entries

# Fixed body sizes of the messages a client sends.
CLIENT_BODY_SIZES = {MSG_READY: 4, MSG_DECLARE: 8, MSG_EXPOSE: 4, MSG_PLAY: 40}

# Where a count field and the card field it counts lie (count offset, card offset, field width), for the
# fault switches that spoil them.
COUNTED_CARDS = {MSG_NEW_HAND: (4, 6, CARD_FIELD), MSG_LORD: (8, 10, BOTTOM_FIELD),
                 MSG_PLAYED: (2, 4, CARD_FIELD)}
CARD_FIELDS = {MSG_NEW_HAND: (6, CARD_FIELD), MSG_LORD: (10, BOTTOM_FIELD), MSG_EXPOSED_CARDS: (4, CARD_FIELD),
               MSG_PLAYED: (4, CARD_FIELD), MSG_DEAL: (12, CARD_FIELD), MSG_RECOVER_STATE: (16, CARD_FIELD)}


def client_body_ok(msg_type, body):
    size = CLIENT_BODY_SIZES.get(msg_type)
    return None if size is None else len(body) == size


def cards_field(cards, width=CARD_FIELD):
    data = bytes(cards)
    if len(data) > width:
        raise ValueError("%d cards do not fit a %d-byte field" % (len(data), width))
    return data + b"\0" * (width - len(data))


def four(values, fill=0):
    values = list(values)[:TABLE_SEATS]
    return values + [fill] * (TABLE_SEATS - len(values))


# ---- What the server sends ----

def pack_game_start(hand, result=1):
    return struct.pack(">hhh", 0, hand, result)


def pack_ready(seat):
    return struct.pack(">hh", seat, 1)


def pack_new_hand(first_bidder, cards):
    return struct.pack(">hhh", 0, first_bidder, len(cards)) + cards_field(cards)


def pack_declare(seat, next_seat, bid):
    return struct.pack(">hhi", seat, next_seat, bid)


def pack_lord(seat, bid, bottom):
    return struct.pack(">h2xih", seat, bid, len(bottom)) + cards_field(bottom, BOTTOM_FIELD)


def pack_exposed_cards(seat, cards):
    return struct.pack(">hh", seat, 0) + cards_field(cards)


def pack_played(seat, cards, next_seat, trick_over, no_pass, left):
    return (struct.pack(">hh", seat, len(cards)) + cards_field(cards)
            + struct.pack(">hhhh", next_seat, 1 if trick_over else 0, 1 if no_pass else 0, left))


def pack_hand_result(bottom, records):
    """records: (seat, hand as dealt, cards played) per seat."""
    body = struct.pack(">h2xi", 0, 0) + cards_field(bottom, BOTTOM_FIELD) + struct.pack(">h", len(records))
    for seat, held, played in records:
        body += struct.pack(">h", seat) + cards_field(held) + cards_field(played)
    return body


def pack_scores(hand, total, wins, losses, draws):
    return struct.pack(">20i", *(four(hand) + four(total) + four(wins) + four(losses) + four(draws)))


def pack_seat_states(hand, states):
    return struct.pack(">h4h", hand, *four(states, 0))


def pack_deal(hand, bidder, bids, cards):
    return struct.pack(">hh4h", hand, bidder, *four(bids, -1)) + cards_field(cards)


def pack_recover_state(hand, tricks_done, lord, bid, turn, no_pass, dealt, played, left, plays):
    """plays: (seat, cards) of the current trick in playing order; no cards for a pass."""
    body = (struct.pack(">hhh2xihh", hand, tricks_done, lord, bid, turn, 1 if no_pass else 0)
            + cards_field(dealt) + cards_field(played) + b"\0" * 10
            + struct.pack(">4hh", *four(left), len(plays)))
    for seat, cards in plays:
        body += struct.pack(">hh", seat, len(cards)) + cards_field(cards)
    return body


# ---- What a client sends ----

def unpack_ready(body):
    return struct.unpack_from(">h", body, 0)[0]


def unpack_declare(body):
    """(seat, next seat, bid): the bid travels as 32 bits, of which the low 16 count."""
    seat, next_seat, bid = struct.unpack_from(">hhi", body, 0)
    bid &= 0xFFFF
    return seat, next_seat, bid - 0x10000 if bid & 0x8000 else bid


def unpack_play(body):
    """(seat, count, the whole 36-byte card field)."""
    seat, count = struct.unpack_from(">hh", body, 0)
    return seat, count, bytes(body[4:4 + CARD_FIELD])


def pack_play(seat, cards):
    return struct.pack(">hh", seat, len(cards)) + cards_field(cards)


def pack_client_declare(seat, next_seat, bid):
    return struct.pack(">hhi", seat, next_seat, bid)


# ---- Readers of the server's messages (for scripted clients) ----

def counted(body, offset, count, width):
    count = max(0, min(count, width, len(body) - offset))
    return bytes(body[offset:offset + count])


def zero_ended(field):
    field = bytes(field)
    end = field.find(b"\0")
    return field if end < 0 else field[:end]


def read_game_start(body):
    _, hand, result = struct.unpack_from(">hhh", body, 0)
    return {"hand": hand, "result": result}


def read_new_hand(body):
    _, first, count = struct.unpack_from(">hhh", body, 0)
    return {"first": first, "cards": counted(body, 6, count, CARD_FIELD)}


def read_declare(body):
    seat, next_seat, bid = struct.unpack_from(">hhi", body, 0)
    return {"seat": seat, "next": next_seat, "bid": struct.unpack(">h", struct.pack(">H", bid & 0xFFFF))[0]}


def read_lord(body):
    seat, bid, count = struct.unpack_from(">h2xih", body, 0)
    return {"seat": seat, "bid": bid, "bottom": counted(body, 10, count, BOTTOM_FIELD)}


def read_played(body):
    seat, count = struct.unpack_from(">hh", body, 0)
    next_seat, over, no_pass, left = struct.unpack_from(">hhhh", body, 40)
    return {"seat": seat, "count": count, "cards": counted(body, 4, count, CARD_FIELD), "next": next_seat,
            "over": over, "no_pass": no_pass, "left": left}


def remaining(held, played):
    """The cards of held that played does not cancel, one equal card each."""
    rest = list(held)
    for b in played:
        if b in rest:
            rest.remove(b)
    return bytes(rest)


def read_hand_result(body):
    (n,) = struct.unpack_from(">h", body, 18)
    records = []
    for i in range(max(0, n)):
        at = HAND_RESULT_FIXED + i * HAND_RESULT_RECORD
        if at + HAND_RESULT_RECORD > len(body):
            break
        (seat,) = struct.unpack_from(">h", body, at)
        held, played = zero_ended(body[at + 2:at + 38]), zero_ended(body[at + 38:at + 74])
        records.append({"seat": seat, "held": held, "played": played, "left": remaining(held, played)})
    return {"bottom": zero_ended(body[8:18]), "records": records}


def read_scores(body):
    v = struct.unpack_from(">20i", body, 0)
    return {"hand": list(v[0:4]), "total": list(v[4:8]), "wins": list(v[8:12]), "losses": list(v[12:16]),
            "draws": list(v[16:20])}


def read_seat_states(body):
    hand, *states = struct.unpack_from(">h4h", body, 0)
    return {"hand": hand, "states": states}


def read_deal(body):
    hand, bidder, *bids = struct.unpack_from(">hh4h", body, 0)
    return {"hand": hand, "bidder": bidder, "bids": bids, "cards": zero_ended(body[12:48])}


def read_recover_state(body):
    hand, done, lord, bid, turn, no_pass = struct.unpack_from(">hhh2xihh", body, 0)
    left = list(struct.unpack_from(">4h", body, 98))
    (n,) = struct.unpack_from(">h", body, 106)
    plays = []
    for i in range(max(0, n)):
        at = RECOVER_FIXED + i * RECOVER_RECORD
        if at + RECOVER_RECORD > len(body):
            break
        seat, count = struct.unpack_from(">hh", body, at)
        plays.append((seat, counted(body, at + 4, count, CARD_FIELD)))
    dealt, played = zero_ended(body[16:52]), zero_ended(body[52:88])
    return {"hand": hand, "tricks_done": done, "lord": lord, "bid": bid, "turn": turn, "no_pass": no_pass,
            "dealt": dealt, "played": played, "mine": remaining(dealt, played), "left": left, "plays": plays}


# ---- Fault switches on the bodies of these messages ----

def spoil_count(msg_type, body, value):
    """The count field of a counted card field set to value."""
    where = COUNTED_CARDS.get(msg_type)
    if where is None:
        return body
    body = bytearray(body)
    struct.pack_into(">h", body, where[0], value)
    return bytes(body)


def spoil_cards(msg_type, body, byte):
    """Every card byte of the card field replaced by byte (outside the card code: 1 to 3, 58 and up)."""
    where = CARD_FIELDS.get(msg_type)
    if where is None:
        return body
    body = bytearray(body)
    offset, width = where
    for i in range(offset, min(offset + width, len(body))):
        if body[i]:
            body[i] = byte
    return bytes(body)
