"""Frames: a 32-byte header, the body and a 17-byte trailer, every number big-endian.

Header: type (16 bits), 2 bytes 0, length of the rest = body + 17 (32 bits), sequence number (32 bits),
MD5 of type, length and sequence as sent followed by the 4-byte header constant (16 bytes), then 4 bytes 0.
Trailer: 16 digest bytes and one 0 byte. The keyed digest covers the body, the sequence field, word A and the
connection's login value; the fixed one the body, then words B, A and C.

The digests catch damaged and stray frames; they are no authentication.
"""

import hashlib
import struct

HEADER_BYTES = 32
TRAILER_BYTES = 17
# Clients send at most a 16-bit signed count of bytes per frame.
MAX_FRAME_BYTES = 32767
MAX_REST = MAX_FRAME_BYTES - HEADER_BYTES

# Types a client sends with the fixed trailer.
FIXED_TRAILER_TYPES = frozenset({1501, 1505, 1509})

# Types whose trailer a client does not check when it receives them.
CLIENT_EXEMPT_TYPES = frozenset({
    1502, 1503, 1504, 1506, 1507, 1509, 1510, 1511, 1516, 1527, 1533,
    2502, 2503, 2504, 2506, 2507, 2509, 2510, 2511, 2516, 2527, 2533,
    2551, 2556, 2557, 2559, 2561,
})
assert len(CLIENT_EXEMPT_TYPES) == 27


def header_digest(msg_type, length, sequence, values):
    return hashlib.md5(struct.pack(">HII", msg_type, length, sequence) + values.header_constant).digest()


def keyed_trailer(body, sequence, values, login_value):
    tail = struct.pack(">III", sequence, values.word_a, login_value)
    return hashlib.md5(bytes(body) + tail).digest() + b"\0"


def fixed_trailer(body, values):
    tail = struct.pack(">III", values.word_b, values.word_a, values.word_c)
    return hashlib.md5(bytes(body) + tail).digest() + b"\0"


def header_bytes(msg_type, length, sequence, values):
    return (struct.pack(">HHII", msg_type, 0, length, sequence)
            + header_digest(msg_type, length, sequence, values) + b"\0\0\0\0")


def build(msg_type, sequence, body, values, login_value=0, fixed=False, key_sequence=None):
    """One frame. key_sequence is the number the keyed trailer is computed with when it is not the header's
    (a frame sent with sequence 0 is checked with the receiver's last accepted number)."""
    body = bytes(body)
    if fixed:
        trailer = fixed_trailer(body, values)
    else:
        trailer = keyed_trailer(body, sequence if key_sequence is None else key_sequence, values, login_value)
    return header_bytes(msg_type, len(body) + TRAILER_BYTES, sequence, values) + body + trailer


class Header:
    __slots__ = ("type", "reserved", "length", "sequence", "digest", "tail")

    def __init__(self, data):
        self.type, self.reserved, self.length, self.sequence = struct.unpack_from(">HHII", data, 0)
        self.digest = bytes(data[12:28])
        self.tail = bytes(data[28:32])

    def digest_ok(self, values):
        return self.digest == header_digest(self.type, self.length, self.sequence, values)


class Frame:
    """One received frame: its header, body and trailer bytes."""
    __slots__ = ("header", "body", "trailer")

    def __init__(self, header, body, trailer):
        self.header = header
        self.body = body
        self.trailer = trailer

    def trailer_ok(self, values, login_value, sequence=None):
        h = self.header
        if h.type in FIXED_TRAILER_TYPES:
            expected = fixed_trailer(self.body, values)
        else:
            expected = keyed_trailer(self.body, h.sequence if sequence is None else sequence, values, login_value)
        # The trailer's last byte is not compared.
        return expected[:16] == self.trailer[:16]


class BrokenStream(Exception):
    """A header whose length cannot belong to a frame: the byte stream has lost its framing."""


class Reader:
    """Cuts a byte stream into frames."""

    def __init__(self, max_rest=MAX_REST):
        self.buffer = bytearray()
        self.max_rest = max_rest

    def feed(self, data):
        self.buffer += data

    def next_frame(self):
        """The next complete frame, or None; raises BrokenStream on an impossible length."""
        if len(self.buffer) < HEADER_BYTES:
            return None
        header = Header(self.buffer)
        if header.length < TRAILER_BYTES or header.length > self.max_rest:
            raise BrokenStream("length field %d" % header.length)
        end = HEADER_BYTES + header.length
        if len(self.buffer) < end:
            return None
        body = bytes(self.buffer[HEADER_BYTES:end - TRAILER_BYTES])
        trailer = bytes(self.buffer[end - TRAILER_BYTES:end])
        del self.buffer[:end]
        return Frame(header, body, trailer)
