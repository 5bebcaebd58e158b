"""One client connection: its check state, the checks of every frame it sends, its faults and its output."""

import random

from . import frame
from . import landlord_messages as lm

FAULT_KINDS = ("bad_trailer", "repeat_sequence", "zero_sequence", "short_body", "huge_length", "bad_length",
               "big_count", "bad_cards", "drop")
HUGE_LENGTH = 0x7FFFFFF0
# A server runs for days: of the frames a connection sent and received the records of the most recent
# RECORDS_KEPT (up to twice as many) stay for the control port, and a connection whose output waits
# unread beyond OUTPUT_LIMIT bytes is dropped (a client of the protocol reads a hand's frames at once).
RECORDS_KEPT = 2000
OUTPUT_LIMIT = 1 << 20
# Defaults of the faults that take a value: a length field below the trailer's 17 bytes, a card count above
# any card field, a byte outside the card code.
FAULT_VALUES = {"bad_length": 5, "big_count": 200, "bad_cards": 0x3F}


class Fault:
    """Applies to the next `count` frames sent (of `type` when given)."""

    def __init__(self, kind, count=1, type=None, cut=1, value=None):
        if kind not in FAULT_KINDS:
            raise ValueError("unknown fault %r" % kind)
        self.kind = kind
        self.count = int(count)
        self.type = None if type is None else int(type)
        self.cut = int(cut)
        self.value = int(FAULT_VALUES.get(kind, 0) if value is None else value)

    def applies(self, msg_type):
        return self.count > 0 and (self.type is None or self.type == msg_type)


class Connection:
    def __init__(self, number, sock, peer, values, rng=None):
        rng = rng or random.Random()
        self.number = number
        self.sock = sock
        self.peer = peer
        self.values = values
        self.reader = frame.Reader()
        self.out = bytearray()
        self.closed = False
        self.close_after_send = False
        # What the login reply hands over: the client's login value, its first outgoing sequence number and
        # the number our own sequence numbers start above.
        self.login_value = rng.getrandbits(32)
        self.first_sequence = rng.randrange(1, 1 << 30)
        self.floor = rng.randrange(1, 1 << 30)
        self.sent_sequence = self.floor  # the last number sent, which the client accepted
        self.reply_sent = False
        self.confirmed = False  # the keep-alive that answers the login reply arrived
        self.expect = None  # next client sequence number; None before the first frame
        self.expect_old = None  # the numbering from before the login reply, until the client switches
        self.person = None
        self.table = None
        self.faults = []
        self.silent = False
        self.received = []  # records of the frames received, the most recent RECORDS_KEPT at least
        self.received_count = 0  # of every frame received: the number of the record after the last
        self.sent = []  # (type, sequence, body) of the frames sent, as many
        self.sent_count = 0
        self.overflowed = False  # its output passed OUTPUT_LIMIT unread: the server drops it
        self.last_send_time = 0.0

    # ---- Receiving ----

    def check_sequence(self, s):
        """True for the next number; "old" for the next of the numbering from before the login reply (the
        client sent it before it read the reply); False otherwise."""
        if self.expect is None:
            if s == 0:
                return False
            self.expect = (s + 1) & 0xFFFFFFFF
            return True
        if s == self.expect:
            self.expect = (s + 1) & 0xFFFFFFFF
            self.expect_old = None
            return True
        if self.expect_old is not None and s == self.expect_old:
            self.expect_old = (s + 1) & 0xFFFFFFFF
            return "old"
        return False

    def check(self, f, body_ok):
        """The record of one received frame; body_ok(type, body) answers True, False or None (unknown)."""
        h = f.header
        sequence = self.check_sequence(h.sequence)
        # Until the client has read the login reply its keyed trailers carry login value 0.
        login = self.login_value if self.reply_sent and sequence != "old" else 0
        rec = {
            "conn": self.number,
            "type": h.type,
            "sequence": h.sequence,
            "length": h.length,
            "body": f.body.hex(),
            "header_ok": h.digest_ok(self.values) and h.reserved == 0,
            "trailer_ok": f.trailer_ok(self.values, login),
            "sequence_ok": bool(sequence),
            "after_reply": self.reply_sent and sequence is True,
        }
        size = body_ok(h.type, f.body)
        rec["size_ok"] = bool(size)
        reasons = [name for name, ok in (("header digest", rec["header_ok"]), ("trailer", rec["trailer_ok"]),
                                         ("sequence", rec["sequence_ok"])) if not ok]
        if size is None:
            reasons.append("unknown type")
        elif not size:
            reasons.append("body size")
        rec["accepted"] = not reasons
        rec["reason"] = ", ".join(reasons)
        self.record(rec)
        return rec

    def record(self, rec):
        self.received.append(rec)
        self.received_count += 1
        _trim(self.received)

    def received_since(self, since):
        """The records kept from number `since` on (numbered from the first frame received)."""
        first = self.received_count - len(self.received)
        return self.received[max(0, since - first):]

    def login_reply_sent(self):
        self.reply_sent = True
        self.expect_old = self.expect
        self.expect = (self.first_sequence + 1) & 0xFFFFFFFF

    # ---- Sending ----

    def add_fault(self, fault):
        self.faults.append(fault)

    def _take(self, kind, msg_type):
        for fault in self.faults:
            if fault.kind == kind and fault.applies(msg_type):
                fault.count -= 1
                if fault.count == 0:
                    self.faults.remove(fault)
                return fault
        return None

    def send(self, msg_type, body, sequence=None):
        """Queues one frame; sequence 0 for the login reply, else the next number (faults permitting)."""
        if self.closed or self.close_after_send or self.silent or self.overflowed:
            return
        if self._take("drop", msg_type):
            self.close_after_send = True
            return
        key = None
        if sequence is None:
            if self._take("zero_sequence", msg_type):
                sequence, key = 0, self.sent_sequence
            elif self._take("repeat_sequence", msg_type):
                sequence = self.sent_sequence
            else:
                self.sent_sequence = (self.sent_sequence + 1) & 0xFFFFFFFF
                sequence = self.sent_sequence
        else:
            key = self.floor
        # Spoilt bodies: the landlord bodies' card counts and card bytes, or a body cut short.
        big = self._take("big_count", msg_type) if msg_type in lm.COUNTED_CARDS else None
        if big:
            body = lm.spoil_count(msg_type, body, big.value)
        bad = self._take("bad_cards", msg_type) if msg_type in lm.CARD_FIELDS else None
        if bad:
            body = lm.spoil_cards(msg_type, body, bad.value)
        short = self._take("short_body", msg_type)
        if short:
            body = body[:max(0, len(body) - short.cut)]
        data = bytearray(frame.build(msg_type, sequence, body, self.values, self.login_value, key_sequence=key))
        if self._take("bad_trailer", msg_type):
            data[-17] ^= 0xFF
        if self._take("huge_length", msg_type):
            data[:32] = frame.header_bytes(msg_type, HUGE_LENGTH, sequence, self.values)
        small = self._take("bad_length", msg_type)
        if small:
            data[:32] = frame.header_bytes(msg_type, small.value, sequence, self.values)
        self.sent.append((msg_type, sequence, bytes(body)))
        self.sent_count += 1
        _trim(self.sent)
        self.out += data
        if len(self.out) > OUTPUT_LIMIT:
            self.out.clear()
            self.overflowed = True

    def describe(self):
        p = self.person
        return {
            "conn": self.number,
            "peer": "%s:%d" % self.peer,
            "open": not self.closed,
            "person": None if p is None else p.id,
            "desk": None if p is None else p.desk,
            "seat": None if p is None else p.seat,
            "watching": None if p is None else p.watching,
            "entered": self.confirmed,
            "login_value": self.login_value,
            "first_sequence": self.first_sequence,
            "floor": self.floor,
            "received": self.received_count,
            "sent": self.sent_count,
        }


def _trim(records):
    # Cut by half its length at a time, so a record costs the same however many came before.
    if len(records) > 2 * RECORDS_KEPT:
        del records[:len(records) - RECORDS_KEPT]
