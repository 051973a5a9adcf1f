#!/usr/bin/env python3
"""Draws the window-class icon (a small clock face at 10:10) into an .ico
with a 32x32 and a 16x16 image, 32 bits per pixel with alpha. Standard
library only; run from the repository root:
    python3 resources/win32/icon/make_icon.py resources/win32/icon/orlivane.ico
"""
import math
import struct
import sys

SUPER = 8  # supersampling factor for smooth edges


def coverage(size, inside):
    """Fraction of each pixel's subsamples for which inside(x, y) holds,
    in coordinates where the icon spans -1..1."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    x = ((px + (sx + 0.5) / SUPER) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SUPER) / size) * 2 - 1
                    if inside(x, y):
                        hits += 1
            row.append(hits / (SUPER * SUPER))
        rows.append(row)
    return rows


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        cx, cy = ax + t * dx, ay + t * dy
        return (x - cx) ** 2 + (y - cy) ** 2 <= half_width ** 2
    return inside


def hand(angle_deg, length, half_width):
    a = math.radians(angle_deg)
    return segment(0, 0, length * math.sin(a), -length * math.cos(a), half_width)


def render(size):
    stroke = 1.6 / size  # about a pixel and a half, whatever the size
    layers = [
        # (inside test, RGBA colour), painted in order
        (lambda x, y: x * x + y * y <= 0.98 ** 2, (60, 60, 60, 255)),          # bezel
        (lambda x, y: x * x + y * y <= 0.84 ** 2, (255, 255, 255, 255)),       # dial
    ]
    for h in range(12):
        a = math.radians(30 * h)
        r0, r1 = (0.56, 0.78) if h % 3 == 0 else (0.66, 0.78)
        layers.append((segment(r0 * math.sin(a), -r0 * math.cos(a), r1 * math.sin(a), -r1 * math.cos(a),
                               max(stroke, 0.05)), (0, 0, 0, 255)))
    layers.append((hand(305, 0.45, max(stroke * 1.2, 0.08)), (0, 0, 0, 255)))   # hour hand at 10
    layers.append((hand(60, 0.68, max(stroke, 0.06)), (0, 0, 0, 255)))          # minute hand at 10
    layers.append((hand(180 + 30, 0.70, max(stroke * 0.6, 0.03)), (200, 30, 30, 255)))  # second hand
    layers.append((lambda x, y: x * x + y * y <= 0.09 ** 2, (0, 0, 0, 255)))    # cap

    pixels = [[(0.0, 0.0, 0.0, 0.0) for _ in range(size)] for _ in range(size)]
    for inside, (r, g, b, a) in layers:
        cov = coverage(size, inside)
        for y in range(size):
            for x in range(size):
                alpha = cov[y][x] * a / 255
                if alpha == 0:
                    continue
                pr, pg, pb, pa = pixels[y][x]
                out_a = alpha + pa * (1 - alpha)
                mix = lambda c, pc: (c * alpha + pc * pa * (1 - alpha)) / out_a
                pixels[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), out_a)
    return pixels


def dib(size, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        for x in range(size):
            r, g, b, a = pixels[y][x]
            body += bytes((round(b), round(g), round(r), round(a * 255)))
    mask_row = ((size + 31) // 32) * 4
    body += bytes(mask_row * size)  # AND mask unused with alpha, all zero
    return header + bytes(body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'orlivane.ico'
    images = [dib(s, render(s)) for s in (32, 16)]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip((32, 16), images):
        data += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(out, 'wb') as f:
        f.write(data + b''.join(images))


if __name__ == '__main__':
    main()
