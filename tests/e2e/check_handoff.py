#!/usr/bin/python3
"""Checks the spreadsheet hand-off of an order sheet: two runs of the program on a sample, one
with the drawing and the spreadsheet as output target, one with the spreadsheet alone.

check_handoff.py EXPECTED.json WITH_DRAWING_DIR SPREADSHEET_ONLY_DIR

Each DIR holds home/Desktop/発注.gst (the data file, CP932) and frm/ (the row pictures of that
run). Checks, for both runs: every page has its block (rows 25, 26 and 47 of its 24-row block);
the item rows start at row 29 of their page's block, one per part of the sample; each item row's
column-17 path names a row picture dNN.EMF of that row which parses as an enhanced metafile and
holds the plate's outline filling its picture; the two runs have the same rows and the same
pictures. Prints a summary line; exit 1 on a mismatch.
"""
import json
import os
import struct
import sys

EMR_HEADER, EMR_EOF, EMR_INTERSECTCLIPRECT = 1, 14, 30
EMR_POLYLINE, EMR_POLYLINE16 = 4, 87
EMF_SIGNATURE = 0x464D4520
BLOCK = 24


def fail(why):
    print("check_handoff: " + why, file=sys.stderr)
    sys.exit(1)


def read_cells(path):
    try:
        with open(path, encoding="cp932", newline="") as f:
            lines = f.read().split("\r\n")
    except (OSError, UnicodeDecodeError) as e:
        fail("%s cannot be read: %s" % (path, e))
    cells = {}
    for line in lines[1:]:
        if not line:
            continue
        sheet, row, column, text = (line.split(",", 3) + ["", "", ""])[:4]
        if sheet != "Sheet1" or not row.isdigit() or not column.isdigit():
            fail("%s: not a cell record: %r" % (path, line))
        cells[(int(row), int(column))] = text
    return cells


def emf_polylines(path):
    """The polylines of an enhanced metafile, as point lists, and its clip rectangle (the
    picture's region, in the same logical units)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 88 or struct.unpack_from("<I", data, 0)[0] != EMR_HEADER \
            or struct.unpack_from("<I", data, 40)[0] != EMF_SIGNATURE:
        fail("%s is no enhanced metafile" % path)
    lines, clip = [], None
    off = 0
    while off + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, off)
        if size < 8 or size % 4 or off + size > len(data):
            fail("%s: record at %d has the size %d" % (path, off, size))
        if kind == EMR_INTERSECTCLIPRECT:
            clip = struct.unpack_from("<4i", data, off + 8)
        elif kind in (EMR_POLYLINE, EMR_POLYLINE16):
            count = struct.unpack_from("<I", data, off + 24)[0]
            form = "<%d%s" % (2 * count, "h" if kind == EMR_POLYLINE16 else "i")
            values = struct.unpack_from(form, data, off + 28)
            lines.append(list(zip(values[0::2], values[1::2])))
        off += size
        if kind == EMR_EOF:
            break
    else:
        fail("%s has no end record" % path)
    if clip is None:
        fail("%s has no clip rectangle" % path)
    return lines, clip


def check_picture(path):
    lines, clip = emf_polylines(path)
    points = [p for line in lines for p in line]
    if len(lines) < 3 or not points:
        fail("%s holds %d line(s): no plate outline" % (path, len(lines)))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    # The outline is fitted into the row's picture cell: it fills the cell's width or height.
    width, height = clip[2] - clip[0], clip[3] - clip[1]
    if min(xs) < clip[0] or max(xs) > clip[2] or min(ys) < clip[1] or max(ys) > clip[3]:
        fail("%s: the outline leaves the picture" % path)
    if (max(xs) - min(xs)) < 0.5 * width and (max(ys) - min(ys)) < 0.5 * height:
        fail("%s: the outline (%d x %d) is lost in the picture (%d x %d)" %
             (path, max(xs) - min(xs), max(ys) - min(ys), width, height))
    return sorted(tuple(line) for line in lines)


def check_run(run, parts):
    cells = read_cells(os.path.join(run, "home", "Desktop", "発注.gst"))
    item_rows = sorted(r for (r, c) in cells if c == 1 and (r - 25) % BLOCK >= 4)
    if len(item_rows) != parts:
        fail("%s: %d item rows, expected %d" % (run, len(item_rows), parts))
    pages = sorted({(r - 25) // BLOCK for r in item_rows})
    for page in pages:
        base = 25 + BLOCK * page
        for row in (base, base + 1, base + 22):
            if not any(r == row for (r, c) in cells):
                fail("%s: page %d has no row %d in its block" % (run, page + 1, row))
        first = min(r for r in item_rows if (r - 25) // BLOCK == page)
        if first != base + 4:
            fail("%s: page %d starts at row %d, not %d" % (run, page + 1, first, base + 4))
    pictures = {}
    for row in item_rows:
        path = cells.get((row, 17), "")
        name = os.path.basename(path.replace("\\", "/"))
        if name != "d%d.EMF" % row:
            fail("%s: row %d names the picture %r" % (run, row, path))
        pictures[row] = check_picture(os.path.join(run, "frm", name))
    return item_rows, pictures, len(pages)


def main():
    if len(sys.argv) != 4:
        fail("usage: check_handoff.py EXPECTED.json WITH_DRAWING_DIR SPREADSHEET_ONLY_DIR")
    with open(sys.argv[1], encoding="utf-8") as f:
        parts = len(json.load(f)["rows"])
    rows_a, pictures_a, pages = check_run(sys.argv[2], parts)
    rows_b, pictures_b, _ = check_run(sys.argv[3], parts)
    if rows_a != rows_b:
        fail("item rows %s with the drawing, %s without" % (rows_a, rows_b))
    for row in rows_a:
        if pictures_a[row] != pictures_b[row]:
            fail("the picture of row %d differs without the drawing" % row)
    print("spreadsheet hand-off: %d page block(s), rows %d-%d, %d row pictures with outlines, "
          "the same with and without the drawing" % (pages, rows_a[0], rows_a[-1], len(rows_a)))


if __name__ == "__main__":
    main()
