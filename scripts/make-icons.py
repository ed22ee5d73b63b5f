#!/usr/bin/env python3
"""Draws the utilities' action icons (32 x 32 PNG) into utility/common/image/.

One style for all: a rounded tile in the colour of the icon's menu group and a white glyph,
drawn from a few shapes with 4 x 4 supersampling. Only the standard library is needed.
Run: python3 scripts/make-icons.py
"""
import math
import os
import struct
import zlib

SIZE = 32
SS = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "utility", "common", "image")

GREEN = (46, 139, 87)
RED = (192, 57, 43)
GREY = (93, 109, 126)
BLUE = (41, 98, 170)
ORANGE = (211, 122, 25)
PURPLE = (125, 60, 152)
WHITE = (255, 255, 255)


# --- shapes: each is a function (x, y) -> inside? in 0..32 coordinates -----------------------

def rounded_rect(x0, y0, x1, y1, r):
    def f(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1
    return f


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w, a0=None, a1=None):
    """Ring of radius r and width w; with a0/a1 (degrees, 0 = right, counter-clockwise on
    screen) only that arc."""
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w / 2:
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = a0 % 360, a1 % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    return f


def line(x0, y0, x1, y1, w):
    def f(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2
    return f


def polygon(points):
    def f(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                inside = not inside
        return inside
    return f


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


# --- drawing ------------------------------------------------------------------------------------

def render(layers):
    """layers: list of (shape, colour); later layers paint over earlier ones."""
    pixels = bytearray()
    for py in range(SIZE):
        pixels.append(0)  # PNG filter type of the row
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SS * SS
            alpha = acc[3] / n
            if acc[3]:
                pixels += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                                 round(acc[2] / acc[3]), round(alpha * 255)))
            else:
                pixels += bytes((0, 0, 0, 0))
    return bytes(pixels)


def write_png(path, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) \
        + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


TILE = rounded_rect(1, 1, 31, 31, 6)


def icon(name, colour, *glyph):
    write_png(os.path.join(OUT, name), render([(TILE, colour)] + [(g, WHITE) for g in glyph]))


# --- glyphs -----------------------------------------------------------------------------------

def plug(dx=0.0):
    body = rounded_rect(9 + dx, 12, 19 + dx, 20, 2)
    prongs = union(rect(19 + dx, 13.5, 25 + dx, 15.5), rect(19 + dx, 16.5, 25 + dx, 18.5))
    cable = line(4, 16, 9 + dx, 16, 2.5)
    return union(body, prongs, cable)


def socket():
    return union(rounded_rect(22, 10, 27, 22, 1.5))


def gear(cx, cy, r_out, r_in, hole, teeth=8):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if d <= hole:
            return False
        a = math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)
        tooth = (a - math.floor(a)) < 0.5
        return d <= (r_out if tooth else r_in)
    return f


def database(x0, x1, y0, y1, bands):
    cx, rx, ry = (x0 + x1) / 2, (x1 - x0) / 2, 2.6
    body = union(rect(x0, y0, x1, y1), ellipse(cx, y0, rx, ry), ellipse(cx, y1, rx, ry))
    cut = union(*[minus(ellipse(cx, b, rx, ry), ellipse(cx, b - 1.3, rx, ry)) for b in bands])
    return minus(body, cut)


def main():
    os.makedirs(OUT, exist_ok=True)
    icon("Connect.png", GREEN, union(plug(0), socket()))
    icon("Disconnect.png", RED, union(plug(-4), socket(), line(13, 25, 19, 7, 2.2)))
    icon("ConnectSettings.png", GREY, gear(16, 16, 11, 8, 3.5))
    icon("Exit.png", GREY,
         union(line(8, 7, 8, 25, 2.5), line(8, 7, 16, 7, 2.5), line(8, 25, 16, 25, 2.5),
               line(13, 16, 25, 16, 3), polygon([(21, 10), (27, 16), (21, 22)])))
    icon("RealtimeMeter.png", BLUE,
         union(ring(16, 19, 10, 2.6, 0, 180), line(16, 19, 22, 11, 2.4), circle(16, 19, 2.6),
               rect(5, 23, 27, 25)))
    icon("Energy.png", BLUE, polygon([(18, 4), (8, 18), (15, 18), (13, 28), (24, 13), (17, 13)]))
    icon("Demand.png", BLUE,
         union(rect(6, 18, 10, 26), rect(12, 13, 16, 26), rect(18, 9, 22, 26),
               line(5, 6, 27, 6, 1.6), rect(24, 15, 27, 26)))
    icon("EventLog.png", BLUE,
         union(*[union(circle(8, y, 1.8), line(12, y, 25, y, 2.4)) for y in (9, 16, 23)]))
    icon("deviceInformation.png", BLUE,
         minus(rounded_rect(8, 4, 24, 28, 3), rect(11, 7, 21, 14)),
         circle(12.5, 20, 1.6), circle(19.5, 20, 1.6))
    icon("GeneralSettings.png", ORANGE,
         union(*[line(6, y, 26, y, 2) for y in (9, 16, 23)]),
         circle(12, 9, 3), circle(21, 16, 3), circle(10, 23, 3))
    icon("DaylightSaving.png", ORANGE,
         union(circle(16, 16, 6),
               *[line(16 + 9 * math.cos(a), 16 + 9 * math.sin(a),
                      16 + 12.5 * math.cos(a), 16 + 12.5 * math.sin(a), 2.2)
                 for a in [i * math.pi / 4 for i in range(8)]]))
    icon("TOUSetting.png", ORANGE,
         union(ring(16, 16, 10.5, 2.6), line(16, 16, 16, 9, 2.4), line(16, 16, 21, 19, 2.4)))
    icon("DataLogSetting.png", ORANGE, database(8, 22, 8, 22, (13, 18)),
         gear(23, 23, 6, 4.3, 1.8, teeth=6))
    icon("DataLog .png", BLUE, database(8, 24, 8, 23, (13, 18)))
    icon("About.png", PURPLE, union(ring(16, 16, 11, 2.4), circle(16, 10.5, 2), rect(14.5, 14, 17.5, 23)))
    icon("ChangeLanguage.png", PURPLE,
         union(ring(16, 16, 11, 2.2), minus(ellipse(16, 16, 5, 11), ellipse(16, 16, 2.8, 9.2)),
               line(5, 16, 27, 16, 2), line(7, 10.5, 25, 10.5, 1.6), line(7, 21.5, 25, 21.5, 1.6)))
    icon("help.png", PURPLE,
         union(ring(16, 11.5, 5.5, 3, -90, 200), line(16, 17, 16, 20.5, 3), circle(16, 25, 2)))


if __name__ == "__main__":
    main()
