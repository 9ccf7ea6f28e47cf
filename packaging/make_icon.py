#!/usr/bin/env python3
"""Draws the game's 256x256 icon (packaging/quillo.png): three rail lanes running into a dusk sky
and a gold coin over the middle one. Plain Python, no imaging library: run it again after changing
the drawing and commit the PNG."""
import math
import struct
import sys
import zlib

N = 256


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def pixel(x, y):
    cx, cy = x + 0.5, y + 0.5
    # Rounded square: outside it the icon is transparent, with a one-pixel soft edge.
    r, m = 44.0, 8.0
    qx = max(abs(cx - N / 2) - (N / 2 - m - r), 0.0)
    qy = max(abs(cy - N / 2) - (N / 2 - m - r), 0.0)
    d = math.hypot(qx, qy) - r
    alpha = min(max(0.5 - d, 0.0), 1.0)
    if alpha == 0.0:
        return (0, 0, 0, 0)
    horizon = 112.0
    if cy < horizon:
        col = mix((38, 44, 120), (250, 150, 80), cy / horizon)
    else:
        col = (70, 150, 80)
        # Lanes converge at the vanishing point (128, horizon).
        t = (cy - horizon) / (N - horizon)
        half = 8 + t * 118
        u = (cx - N / 2) / half  # -1..1 across the track
        if abs(u) <= 1.0:
            col = (120, 110, 100)
            for rail in (-1.0, -1 / 3, 1 / 3, 1.0):
                if abs(u - rail) * half < 1.2 + 2.5 * t:
                    col = (225, 225, 230)
            # Sleepers: evenly spaced in depth, so closer together towards the horizon.
            z = 1.0 / max(t, 1e-3)
            if math.fmod(z, 0.9) < 0.25 and col != (225, 225, 230):
                col = (95, 70, 50)
    # The coin.
    dx, dy = cx - 128, cy - 150
    rr = math.hypot(dx / 0.8, dy)
    if rr < 50:
        col = (250, 205, 40) if rr < 40 else (205, 150, 20)
        if rr < 28 and abs(dx) < 7:
            col = (255, 240, 150)
    return col + (round(255 * alpha),)


def png(path):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(N)) for y in range(N))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    png(sys.argv[1] if len(sys.argv) > 1 else "packaging/quillo.png")
