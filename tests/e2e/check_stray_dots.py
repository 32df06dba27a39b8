#!/usr/bin/env python3
"""Fails when a page of a PDF carries a stray dot: a speck of ink with nothing else near it, outside
everything else the page shows.

    check_stray_dots.py PDF [FIRST [LAST]]

A printed sheet draws frames, lines and text; a point the program keeps in the drawing for its
own use (the one that carries a sheet's print area, say) shows as such a dot beside the sheet
when it is printed. A small mark within the sheet (a thin "x" between two sizes) is not one.
Pages are rendered by pdftoppm at 72 dpi, so a pixel is a point of the page.
"""
import subprocess
import sys

INK = 200  # grey levels below this are ink
SPECK = 3  # a speck fits in SPECK x SPECK pixels
ALONE = 12  # and has no other ink within ALONE pixels


def pages(pdf, first, last):
    args = ["pdftoppm", "-r", "72", "-gray", "-f", str(first), "-l", str(last), pdf]
    raw = subprocess.run(args, check=True, capture_output=True).stdout
    while raw:
        magic, size, depth, rest = raw.split(b"\n", 3)
        if magic != b"P5" or depth != b"255":
            sys.exit("check_stray_dots: pdftoppm wrote no grey image")
        w, h = map(int, size.split())
        yield w, h, rest[: w * h]
        raw = rest[w * h :]


def stray_dots(w, h, data):
    ink = bytearray(1 if v < INK else 0 for v in data)
    seen = bytearray(w * h)
    specks = []
    box = [w, h, -1, -1]  # what the rest of the page covers
    for start in range(w * h):
        if not ink[start] or seen[start]:
            continue
        seen[start] = 1
        todo, part = [start], []
        while todo:
            i = todo.pop()
            part.append(i)
            x, y = i % w, i // w
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h:
                        j = ny * w + nx
                        if ink[j] and not seen[j]:
                            seen[j] = 1
                            todo.append(j)
        xs = [i % w for i in part]
        ys = [i // w for i in part]
        if max(xs) - min(xs) < SPECK and max(ys) - min(ys) < SPECK:
            near = 0
            for y in range(max(0, min(ys) - ALONE), min(h, max(ys) + ALONE + 1)):
                row = y * w
                near += sum(ink[row + max(0, min(xs) - ALONE) : row + min(w, max(xs) + ALONE + 1)])
            if near == len(part):
                specks.append((min(xs), min(ys)))
                continue
        box = [min(box[0], min(xs)), min(box[1], min(ys)), max(box[2], max(xs)), max(box[3], max(ys))]
    return [(x, y) for x, y in specks if not (box[0] <= x <= box[2] and box[1] <= y <= box[3])]


def main():
    pdf = sys.argv[1]
    first = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    last = int(sys.argv[3]) if len(sys.argv) > 3 else first
    failed = False
    for number, (w, h, data) in enumerate(pages(pdf, first, last), start=first):
        for x, y in stray_dots(w, h, data):
            print(f"{pdf}: page {number}: a stray dot at ({x}, {y}) pt from the top left")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
