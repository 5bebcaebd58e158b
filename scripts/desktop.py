"""Seeing and touching an X display as a person does: the screen read through xwd, input through xdotool, and
the colours by which the client's buttons and cards are found. The demo's driver and the desktop test use it."""

import struct
import subprocess
import zlib


def xdo(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                          timeout=20).stdout.strip()


def click(x, y):
    xdo("mousemove", "--sync", x, y)
    xdo("click", 1)


def screen():
    """The root window as rows of (r, g, b), read from xwd's dump (a TrueColor ZPixmap, least significant byte
    first, red in the third byte, as Xvfb writes it)."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, timeout=20).stdout
    header = struct.unpack(">25I", data[:100])
    if header[0] > 4096:  # written in the other byte order
        header = struct.unpack("<25I", data[:100])
    header_size, width, height, byte_order = header[0], header[4], header[5], header[7]
    ncolors = header[19]
    pixels = data[header_size + ncolors * 12:]
    line, step = header[12], header[11] // 8  # bytes a line, bytes a pixel (3 or 4)
    assert step in (3, 4) and byte_order == 0 and header[14:17] == (0xFF0000, 0xFF00, 0xFF), header
    rows = []
    for y in range(height):
        chunk = pixels[y * line:y * line + width * step]
        rows.append(list(zip(chunk[2::step], chunk[1::step], chunk[0::step])))
    return width, height, rows


def write_png(path, rows):
    """rows of (r, g, b) as an 8-bit RGB PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                chunk(b"IEND", b""))


def windows(pid, height=None):
    """The visible top-level windows of a process (id, x, y, w, h), newest last; only those of that height
    when given."""
    found = []
    for wid in xdo("search", "--onlyvisible", "--pid", pid).split():
        geo = xdo("getwindowgeometry", "--shell", wid)
        g = dict(kv.split("=", 1) for kv in geo.split() if "=" in kv)
        if not {"X", "Y", "WIDTH", "HEIGHT"} <= g.keys():
            continue  # gone between the search and the question
        w = (int(wid), int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"]))
        if height is None or w[4] == height:
            found.append(w)
    return found


def face(px):
    """The table buttons' face colours, enabled (light orange) or disabled (darker)."""
    r, g, b = px
    return r > 180 and 130 < g < 215 and b < 90


def card_face(px):
    """The white of a card's face."""
    r, g, b = px
    return r > 225 and g > 225 and b > 225


def column_blocks(rows, x0, x1, y0, y1, test, min_count):
    """Blocks found by projection: runs of columns in [x0, x1) holding at least min_count pixels that pass
    test between rows y0 and y1 (text or a focus frame inside a block does not split it), each with the first
    run of rows that are mostly such pixels in its columns: [x, y, width, height]."""
    band = rows[max(0, y0):min(y1, len(rows))]
    x1 = min(x1, len(rows[0]))
    counts = [sum(test(row[x]) for row in band) for x in range(x0, x1)]
    blocks, x = [], 0
    while x < len(counts):
        if counts[x] >= min_count:
            start = x
            while x < len(counts) and counts[x] >= min_count:
                x += 1
            ys = [y for y, row in enumerate(band) if sum(test(px) for px in row[x0 + start:x0 + x]) * 2 > x - start]
            if ys:
                end = 0  # the first run of such rows
                while end + 1 < len(ys) and ys[end + 1] <= ys[end] + 2:
                    end += 1
                blocks.append([x0 + start, max(0, y0) + ys[0], x - start, ys[end] - ys[0] + 1])
        x += 1
    return blocks


def start_button(rows, window):
    """The table's 开始 button in the lower half of the main window: [x, y, w, h], or None."""
    _, wx, wy, ww, wh = window
    found = [b for b in column_blocks(rows, max(0, wx), wx + ww, wy + wh // 2, wy + wh, face, 12)
             if 40 <= b[2] <= 56 and b[3] >= 12]
    return found[0] if found else None


def tool_icon(px):
    """The inside of a toolbar icon: the style library's blue square."""
    r, g, b = px
    return abs(r - 60) < 8 and abs(g - 90) < 8 and abs(b - 140) < 8


def toolbar(rows, window):
    """The toolbar icons along the top of the game area (left of the right column), left to right:
    [x, y, w, h] each. Its glyph leaves an icon's blue above and below it; the button face between two
    icons holds none."""
    _, wx, wy, ww, _ = window
    return [b for b in column_blocks(rows, 0, wx + ww - 320, wy + 30, wy + 100, tool_icon, 6) if b[2] >= 10]
