#!/usr/bin/env python3
"""Draws the program's pictures: the group selector backgrounds and the unit mode icons.

Run from anywhere: python3 resources/images/make_pictures.py. Writes 24-bit BMP files beside
this script; the build copies them to the images folder next to the program.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write_bmp(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def selector(top, bottom, edge):
    w, h = 200, 32

    def pixel(x, y):
        if x == 0 or y == 0 or x == w - 1 or y == h - 1:
            return edge
        return mix(top, bottom, y / (h - 1))

    return w, h, pixel


def icon(draw):
    size = 24
    back = (255, 255, 255)

    def pixel(x, y):
        c = draw(x + 0.5 - size / 2, y + 0.5 - size / 2)
        return c if c else back

    return size, size, pixel


def off(x, y):
    r = math.hypot(x, y)
    if 8 <= r <= 10.5:
        return (110, 110, 110)
    if abs(x - y) < 1.3 and r < 10:
        return (110, 110, 110)
    return None


def heat(x, y):
    r = math.hypot(x, y)
    if r <= 5.5:
        return (230, 120, 20)
    a = math.atan2(y, x)
    if 7 <= r <= 10.5 and (a * 8 / math.pi) % 2 < 0.8:
        return (220, 60, 30)
    return None


def cool(x, y):
    r = math.hypot(x, y)
    if r > 10.5:
        return None
    a = math.atan2(y, x) % (math.pi / 3)
    if min(a, math.pi / 3 - a) * r < 1.2:
        return (30, 110, 210)
    if r < 2.5:
        return (30, 110, 210)
    return None


def vent(x, y):
    r = math.hypot(x, y)
    if r < 2.2:
        return (40, 130, 70)
    if r > 10.5:
        return None
    a = math.atan2(y, x) % (2 * math.pi / 3)
    if a < 0.9 and r > 2.2:
        return (60, 170, 90)
    return None


def main():
    write_bmp("group_normal.bmp", *selector((236, 242, 250), (190, 206, 228), (120, 140, 170)))
    write_bmp("group_down.bmp", *selector((255, 236, 180), (244, 196, 92), (176, 132, 40)))
    write_bmp("mode_off.bmp", *icon(off))
    write_bmp("mode_heat.bmp", *icon(heat))
    write_bmp("mode_cool.bmp", *icon(cool))
    write_bmp("mode_vent.bmp", *icon(vent))


if __name__ == "__main__":
    main()
