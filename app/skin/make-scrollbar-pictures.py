#!/usr/bin/env python3
"""Draws the pictures of the program's scroll bars into Shelfwright/bitmaps/scrollbar/.

The bar is 18 points thick, in the window's light greys with the accent blue for a pressed
button: a flat track with a hairline towards the content, a rounded thumb and small arrow
buttons. Vertical buttons are film strips of two looks stacked (normal, pressed); horizontal
ones hold the two looks side by side, as the bitmap scroll bar reads them. Run it again after
changing a colour or a size; it needs nothing but Python.
"""

import os
import struct
import zlib

THICKNESS = 18
BUTTON = 18
CAP = 6          # length of the thumb's rounded ends
INSET = 4        # space between the thumb and the bar's long sides
SAMPLES = 4      # supersampling per axis for the edges

TRACK = (0xEE, 0xF1, 0xF5)
HAIRLINE = (0xD6, 0xDB, 0xE4)
THUMB = (0xB4, 0xBC, 0xCA)
ARROW = (0x5C, 0x66, 0x78)
PRESSED_BACK = (0xD6, 0xDC, 0xE6)
PRESSED_ARROW = (0x2F, 0x6F, 0xD0)


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def coverage(width, height, inside):
    """Per pixel, the share of its samples for which inside(x, y) holds."""
    grid = []
    for y in range(height):
        row = []
        for x in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        grid.append(row)
    return grid


def layers(width, height, back, shapes):
    """An opaque picture: the background, then each (colour, inside) shape over it."""
    rows = [[back for _ in range(width)] for _ in range(height)]
    for colour, inside in shapes:
        share = coverage(width, height, inside)
        for y in range(height):
            for x in range(width):
                if share[y][x] > 0:
                    rows[y][x] = blend(rows[y][x], colour, share[y][x])
    return [[(r, g, b, 255) for r, g, b in row] for row in rows]


def hairline(vertical):
    # The line on the side of the content: the left of a vertical bar, the top of a horizontal one.
    if vertical:
        return HAIRLINE, lambda x, y: x < 1
    return HAIRLINE, lambda x, y: y < 1


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1 = side(ax, ay, bx, by, x, y)
        d2 = side(bx, by, cx, cy, x, y)
        d3 = side(cx, cy, ax, ay, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)

    return inside


def arrow(direction, offset_x=0.0, offset_y=0.0):
    """A small triangle pointing the given way, centred in one button look."""
    c = BUTTON / 2
    half, depth = 4.0, 2.5
    shapes = {
        "up": [(c - half, c + depth), (c + half, c + depth), (c, c - depth)],
        "down": [(c - half, c - depth), (c + half, c - depth), (c, c + depth)],
        "left": [(c + depth, c - half), (c + depth, c + half), (c - depth, c)],
        "right": [(c - depth, c - half), (c - depth, c + half), (c + depth, c)],
    }
    return triangle([(x + offset_x + 0.5, y + offset_y) for x, y in shapes[direction]])


def button(direction):
    vertical = direction in ("up", "down")
    look = lambda back, colour: layers(BUTTON, BUTTON, back, [hairline(vertical), (colour, arrow(direction))])
    normal, pressed = look(TRACK, ARROW), look(PRESSED_BACK, PRESSED_ARROW)
    if vertical:
        return BUTTON, 2 * BUTTON, normal + pressed
    return 2 * BUTTON, BUTTON, [a + b for a, b in zip(normal, pressed)]


def rounded_end(length, vertical, at_start):
    """One rounded end of the thumb: a half circle across the thumb's breadth."""
    breadth = THICKNESS - 2 * INSET
    radius = breadth / 2

    def inside(x, y):
        across, along = (x, y) if vertical else (y, x)
        if across < INSET or across > THICKNESS - INSET:
            return False
        centre_across = THICKNESS / 2
        centre_along = radius if at_start else length - radius
        beyond = along < centre_along if at_start else along > centre_along
        if not beyond:
            return True
        return (across - centre_across) ** 2 + (along - centre_along) ** 2 <= radius ** 2

    return inside


def thumb_piece(length, vertical, at_start=None):
    if at_start is None:
        inside = (lambda x, y: INSET <= x <= THICKNESS - INSET) if vertical else (lambda x, y: INSET <= y <= THICKNESS - INSET)
    else:
        inside = rounded_end(length, vertical, at_start)
    width, height = (THICKNESS, length) if vertical else (length, THICKNESS)
    return width, height, layers(width, height, TRACK, [hairline(vertical), (THUMB, inside)])


def track(vertical):
    width, height = (THICKNESS, 4) if vertical else (4, THICKNESS)
    return width, height, layers(width, height, TRACK, [hairline(vertical)])


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Shelfwright", "bitmaps", "scrollbar")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "ScrollUp": button("up"),
        "ScrollDown": button("down"),
        "ScrollTrackV": track(True),
        "ScrollThumbV": thumb_piece(4, True),
        "ScrollThumbTop": thumb_piece(CAP, True, True),
        "ScrollThumbBottom": thumb_piece(CAP, True, False),
        "ScrollLeft": button("left"),
        "ScrollRight": button("right"),
        "ScrollTrackH": track(False),
        "ScrollThumbH": thumb_piece(4, False),
        "ScrollThumbLeft": thumb_piece(CAP, False, True),
        "ScrollThumbRight": thumb_piece(CAP, False, False),
    }
    for name, (width, height, pixels) in pictures.items():
        png(os.path.join(folder, name + ".png"), width, height, pixels)


if __name__ == "__main__":
    main()
