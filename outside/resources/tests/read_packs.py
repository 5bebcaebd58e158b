#!/usr/bin/env python3
"""Reads the generated packs by the documented format alone and checks each entry's contents.

A second reader beside the platform's: magic, version, entries inside the file, names, and what each
resource type holds (BMP, ICO, WAVE, CP936 strings). Usage: read_packs.py <pack folder>.
"""
import struct
import sys
from pathlib import Path

RT_BITMAP, RT_STRING, RT_GROUP_ICON = 2, 6, 14
NAMED = 0x80000000


def read_name(data, field):
    if not field & NAMED:
        assert 0 < field <= 0xFFFF, f"id {field} out of range"
        return field
    at = field & ~NAMED
    end = data.index(b"\0", at)
    assert 0 < end - at <= 255
    return data[at:end].decode("gbk").upper()


def read_pack(path):
    data = path.read_bytes()
    assert data[:8] == b"ORVPACK\0", f"{path}: magic"
    version, count = struct.unpack_from("<II", data, 8)
    assert version == 1, f"{path}: version {version}"
    assert 16 + 16 * count <= len(data), f"{path}: entries past the end"
    entries = {}
    for i in range(count):
        t, n, off, size = struct.unpack_from("<IIII", data, 16 + 16 * i)
        assert off + size <= len(data), f"{path}: entry {i} data past the end"
        entries.setdefault((read_name(data, t), read_name(data, n)), data[off:off + size])
    return entries


def check_bitmap(b):
    assert b[:2] == b"BM"
    file_size, = struct.unpack_from("<I", b, 2)
    assert file_size == len(b)
    width, height, planes, bits = struct.unpack_from("<iiHH", b, 18)
    assert width > 0 and height != 0 and planes == 1 and bits in (1, 24, 32)
    return width, abs(height)


def check_icon(b):
    reserved, kind, count = struct.unpack_from("<HHH", b, 0)
    assert reserved == 0 and kind == 1 and count >= 1
    for i in range(count):
        size, offset = struct.unpack_from("<II", b, 6 + 16 * i + 8)
        assert offset + size <= len(b)


def check_wave(b):
    assert b[:4] == b"RIFF" and b[8:12] == b"WAVE"
    riff, = struct.unpack_from("<I", b, 4)
    assert riff + 8 == len(b)


CHECKS = {RT_BITMAP: check_bitmap, RT_GROUP_ICON: check_icon, "WAVE": check_wave,
          RT_STRING: lambda b: b.decode("gbk")}


def main(folder):
    folder = Path(folder)
    style_names = ["CARDS_LARGE", "CARDS_SMALL", "CARDS_BACK", "TABLE_BK2",
                   "IDB_LISTLEFT", "IDB_LISTMID", "IDB_LISTRIGHT"]
    sounds = ["IDW_SEND", "IDW_ISYOU", "IDW_FAIL", "IDW_ONLINE", "IDW_OFFLINE", "IDW_ADV", "IDW_FINDMESSAGE"]
    packs = {}
    for path in [*sorted(folder.glob("landres*1.dll")), folder / "picture11.dll", *sorted(folder.glob("room/*.dll"))]:
        entries = read_pack(path)
        for (kind, _), body in entries.items():
            if kind in CHECKS:
                CHECKS[kind](body)
        packs[path.relative_to(folder).as_posix()] = entries
    for style in ("landres01.dll", "landres11.dll", "landres21.dll"):
        entries = packs[style]
        for name in style_names:
            assert (RT_BITMAP, name) in entries, f"{style}: {name}"
        for name in sounds:
            assert ("WAVE", name) in entries, f"{style}: {name}"
        assert check_bitmap(entries[(RT_BITMAP, "CARDS_LARGE")]) == (13 * 71, 5 * 96)
    head_name = packs["picture11.dll"][(RT_STRING, 1311)].decode("gbk")
    heads = packs[f"room/{head_name}a.dll"]
    count = int(heads[(RT_STRING, 1)])
    for i in range(count):
        assert (RT_GROUP_ICON, f"IDI_{i}") in heads, f"IDI_{i}"
    print(f"{len(packs)} packs read, {sum(len(e) for e in packs.values())} resources")


if __name__ == "__main__":
    main(sys.argv[1])
