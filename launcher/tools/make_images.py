#!/usr/bin/env python3
"""Draws Startdeck's own images: the application icon and one meter picture per utility.

Plain Python (zlib and struct only), so anyone can redraw them. Shapes are drawn at four times
the size and averaged down, which smooths the edges. Run from anywhere:
    python3 launcher/tools/make_images.py
"""
import os
import struct
import zlib

SIZE = 96
SS = 4  # supersampling factor

# 5 x 7 digit glyphs, one string per row, '#' = lit
GLYPHS = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
}


class Canvas:
    def __init__(self, size):
        self.n = size * SS
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def rounded_rect(self, x0, y0, x1, y1, r, colour):
        """Fills a rectangle with rounded corners; coordinates in output pixels."""
        s = SS
        X0, Y0, X1, Y1, R = x0 * s, y0 * s, x1 * s, y1 * s, r * s
        for y in range(max(0, int(Y0)), min(self.n, int(Y1))):
            for x in range(max(0, int(X0)), min(self.n, int(X1))):
                cx = min(max(x + 0.5, X0 + R), X1 - R)
                cy = min(max(y + 0.5, Y0 + R), Y1 - R)
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= R * R:
                    self.px[y][x] = colour

    def text(self, x0, y0, digits, scale, colour):
        """Writes digits in the 5 x 7 font, each cell scale output pixels wide."""
        for i, ch in enumerate(digits):
            for row, line in enumerate(GLYPHS[ch]):
                for col, c in enumerate(line):
                    if c == "#":
                        x = x0 + (i * 6 + col) * scale
                        y = y0 + row * scale
                        self.rounded_rect(x, y, x + scale, y + scale, 0, colour)

    def png(self):
        """Averages the supersampled pixels down and returns PNG bytes (RGBA, 8 bits)."""
        size = self.n // SS
        raw = bytearray()
        for y in range(size):
            raw.append(0)  # filter: none
            for x in range(size):
                acc = [0, 0, 0, 0]
                for dy in range(SS):
                    for dx in range(SS):
                        r, g, b, a = self.px[y * SS + dy][x * SS + dx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3]
                if alpha:
                    raw += bytes((acc[0] // alpha, acc[1] // alpha, acc[2] // alpha))
                else:
                    raw += bytes((0, 0, 0))
                raw.append(alpha // (SS * SS))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def meter(series, accent):
    """A meter front: dark case, a display showing the series number, a coloured stripe."""
    c = Canvas(SIZE)
    c.rounded_rect(6, 4, 90, 92, 12, (52, 58, 66, 255))
    c.rounded_rect(10, 14, 86, 50, 5, (196, 226, 196, 255))
    c.text(13.5, 21.5, series, 3, (24, 40, 28, 255))
    c.rounded_rect(10, 58, 86, 70, 4, accent)
    c.rounded_rect(20, 76, 34, 86, 3, (150, 156, 164, 255))
    c.rounded_rect(62, 76, 76, 86, 3, (150, 156, 164, 255))
    return c.png()


def launcher_icon():
    """Four tiles, as the launcher's grid of buttons."""
    c = Canvas(SIZE)
    c.rounded_rect(4, 4, 92, 92, 16, (52, 58, 66, 255))
    tiles = [(16, 16, (66, 133, 244, 255)), (52, 16, (52, 168, 83, 255)),
             (16, 52, (251, 140, 0, 255)), (52, 52, (230, 230, 230, 255))]
    for x, y, colour in tiles:
        c.rounded_rect(x, y, x + 28, y + 28, 6, colour)
    return c.png()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    out = {
        os.path.join(root, "images", "startdeck.png"): launcher_icon(),
        os.path.join(root, "programdir", "images", "Orvex7100.png"): meter("7100", (66, 133, 244, 255)),
        os.path.join(root, "programdir", "images", "Orvex7200.png"): meter("7200", (52, 168, 83, 255)),
        os.path.join(root, "programdir", "images", "Orvex5100.png"): meter("5100", (251, 140, 0, 255)),
    }
    for path, data in out.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
