#!/usr/bin/env python3
"""Writes seed drawings for tally_fuzzer into a folder, in the fuzzer's byte form.

Each element is a kind byte (0/1 line, 2 arc, 3 circle, 4 text, 5 point), a colour byte (an
index into the fuzzer's colour table) and its operands. A coordinate is a signed step of 5 units
and a jitter byte (0.035 x (byte % 7 - 3)); an arc has a radius byte (2.5 x (1 + byte % 40)), a
start byte (15 degrees a step) and a signed sweep byte (15 degrees a step); a circle a radius and
a start byte; a text an index into the fuzzer's text table.
"""
import os
import sys

OUTLINE, BOLT_HOLE, CUTOUT, TEXT = 0, 3, 4, 10
SS400, PL12, TWO_PIECES, G1 = 0, 1, 2, 3


def s8(v):
    return v & 0xFF


def coord(step, jitter=0):
    return [s8(step), jitter + 3]


def line(colour, a, b, ja=(0, 0), jb=(0, 0)):
    return [0, colour] + coord(a[0], ja[0]) + coord(a[1], ja[1]) + coord(b[0], jb[0]) + coord(
        b[1], jb[1])


def arc(colour, c, r_byte, start_steps, sweep_steps):
    return [2, colour] + coord(c[0]) + coord(c[1]) + [r_byte, s8(start_steps), s8(sweep_steps)]


def circle(colour, c, r_byte):
    return [3, colour] + coord(c[0]) + coord(c[1]) + [r_byte, 0]


def text(at, index):
    return [4, TEXT] + coord(at[0]) + coord(at[1]) + [index]


def plate(dx, dy, gap=0):
    """A 40 x 20 plate with a bolt hole and its four texts; `gap` moves one corner by 0.035 x gap
    in x and y."""
    out = []
    corners = [(0, 0), (8, 0), (8, 4), (0, 4)]
    for i, (x, y) in enumerate(corners):
        nx, ny = corners[(i + 1) % 4]
        jb = (gap, gap) if i == 0 else (0, 0)
        out += line(OUTLINE, (x + dx, y + dy), (nx + dx, ny + dy), jb=jb)
    out += circle(BOLT_HOLE, (2 + dx, 2 + dy), 1)
    for k, index in enumerate((SS400, PL12, TWO_PIECES, G1)):
        out += text((5 + dx, 1 + dy + k // 2), index)
    return out


def rounded_plate(dx, dy, clockwise=False):
    """A 40 x 20 plate with corners of radius 5 and a slot-like cut-out; arcs either way."""
    sides = [((1, 0), (7, 0)), ((8, 1), (8, 3)), ((7, 4), (1, 4)), ((0, 3), (0, 1))]
    fillets = [((7, 1), 18), ((7, 3), 0), ((1, 3), 6), ((1, 1), 12)]  # centre, start in steps
    out = []
    for (a, b), (c, start) in zip(sides, fillets):
        out += line(OUTLINE, (a[0] + dx, a[1] + dy), (b[0] + dx, b[1] + dy))
        if clockwise:
            out += arc(OUTLINE, (c[0] + dx, c[1] + dy), 1, (start + 6) % 24, -6)
        else:
            out += arc(OUTLINE, (c[0] + dx, c[1] + dy), 1, start, 6)
    out += line(CUTOUT, (3 + dx, 2 + dy), (5 + dx, 2 + dy))
    out += line(CUTOUT, (5 + dx, 2 + dy), (5 + dx, 3 + dy))
    out += line(CUTOUT, (5 + dx, 3 + dy), (3 + dx, 3 + dy))
    out += line(CUTOUT, (3 + dx, 3 + dy), (3 + dx, 2 + dy))
    out += text((2 + dx, 1 + dy), G1)
    return out


SEEDS = {
    "plate": plate(0, 0),
    "two-plates-gaps": plate(0, 0) + plate(10, 0, gap=2),
    "rounded-plates": rounded_plate(0, 0) + rounded_plate(0, 6, clockwise=True),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(bytes(data))


if __name__ == "__main__":
    main()
