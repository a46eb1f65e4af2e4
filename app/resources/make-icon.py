#!/usr/bin/env python3
"""Draws the setup program's icon and writes it as setup.ico: a blue rounded square with a
white arrow pointing down into an open tray, the usual picture of an installation. Sizes 16,
32 and 48 pixels, 32-bit colour with alpha. Run it again after changing the drawing; the
.ico it writes is kept in the repository so that the build needs no Python."""
import struct
import sys

BLUE = (0xC0, 0x10, 0x10)      # blue, green, red: the title colour, a little lighter
DARK = (0x80, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)


def inside_rounded_square(x, y, size, radius):
    """True when the pixel centre (x, y) lies inside the rounded square of the icon."""
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def on_arrow(u, v):
    """The arrow and tray in unit coordinates (0..1, v downwards)."""
    shaft = 0.43 <= u <= 0.57 and 0.16 <= v <= 0.52
    head = 0.50 <= v <= 0.70 and abs(u - 0.5) <= (0.70 - v) * 1.1
    tray_bottom = 0.22 <= u <= 0.78 and 0.76 <= v <= 0.84
    tray_sides = (0.22 <= u <= 0.30 or 0.70 <= u <= 0.78) and 0.62 <= v <= 0.84
    return shaft or head or tray_bottom or tray_sides


def pixel(x, y, size):
    """BGRA of one pixel, sampled at four points for smooth edges."""
    samples = [(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75)]
    colour = [0.0, 0.0, 0.0]
    alpha = 0
    radius = size * 0.18
    for sx, sy in samples:
        if not inside_rounded_square(sx, sy, size, radius):
            continue
        alpha += 1
        edge = sx < 1 or sy < 1 or sx > size - 1 or sy > size - 1
        rgb = WHITE if on_arrow(sx / size, sy / size) else (DARK if edge else BLUE)
        for i in range(3):
            colour[i] += rgb[i]
    if alpha == 0:
        return bytes((0, 0, 0, 0))
    return bytes([int(c / alpha) for c in colour] + [alpha * 255 // 4])


def image(size):
    """One icon image: BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        rows.append(b''.join(pixel(x, y, size) for x in range(size)))
        bits = bytearray(mask_stride)
        for x in range(size):
            if pixel(x, y, size)[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(bits))
    return header + b''.join(rows) + b''.join(mask_rows)


def icon(sizes):
    images = [image(size) for size in sizes]
    directory = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    entries = b''
    for size, data in zip(sizes, images):
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b''.join(images)


if __name__ == '__main__':
    target = sys.argv[1] if len(sys.argv) > 1 else 'setup.ico'
    with open(target, 'wb') as out:
        out.write(icon([16, 32, 48]))
