#!/usr/bin/env python3
# Paints the pictures of the sample content folder (assets/content), the
# stand-in for the content server when no host is set:
#   python3 tools/content/make_sample_pictures.py assets/content/1Game
# Plain PNG writing with zlib, so it needs nothing beyond Python.
import math, os, struct, sys, zlib


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


SKY, SKY_LOW = (118, 204, 255, 255), (201, 238, 255, 255)
SUN, RAY, INK = (255, 202, 58, 255), (255, 146, 76, 255), (43, 45, 66, 255)
GRASS = (92, 184, 92, 255)
RAINBOW = [(255, 89, 94), (255, 146, 76), (255, 202, 58), (61, 187, 107), (58, 134, 255), (155, 93, 229)]


def fortune(x, y, w=480, h=320):
    cx, cy, r = w / 2, h * 0.52, 70
    d = math.hypot(x - cx, y - cy)
    # A rainbow arc behind the sun.
    band = (h * 0.95 - math.hypot(x - cx, y - h * 0.95)) / 14
    if y < h * 0.8 and 0 <= band < len(RAINBOW) and d > r + 30:
        return RAINBOW[int(band)] + (255,)
    if d < r:
        eye = min(math.hypot(x - (cx - 24), y - (cy - 12)), math.hypot(x - (cx + 24), y - (cy - 12)))
        smile = abs(math.hypot(x - cx, y - (cy + 2)) - 36) < 4 and y > cy + 14
        return INK if eye < 8 or smile else SUN
    angle = math.atan2(y - cy, x - cx)
    if r + 8 < d < r + 26 and math.cos(angle * 12) > 0.6:
        return RAY
    if y > h * 0.8:
        return GRASS
    return mix(SKY, SKY_LOW, y / h)


APPLE, LEAF, STEM = (255, 89, 94, 255), (61, 187, 107, 255), (160, 103, 60, 255)


def quiz(x, y, w=480, h=320):
    for ax in (110, 240, 370):
        ay = 180
        if math.hypot((x - ax) / 1.1, y - ay) < 54 and not math.hypot(x - ax, y - (ay - 58)) < 14:
            shine = math.hypot(x - (ax - 20), y - (ay - 18)) < 12
            return (255, 190, 190, 255) if shine else APPLE
        if abs(x - ax) < 4 and ay - 80 < y < ay - 48:
            return STEM
        if math.hypot((x - (ax + 18)) / 1.8, y - (ay - 70)) < 9:
            return LEAF
    if y > 250:
        return (242, 201, 139, 255)
    return mix((255, 244, 224, 255), (255, 230, 200, 255), y / h)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/content/1Game"
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "fortune.png"), 480, 320, fortune)
    png(os.path.join(out, "quiz.png"), 480, 320, quiz)
