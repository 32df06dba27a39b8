#!/usr/bin/python3
"""Checks the cut-plate block placed after a layout-8 order sheet.

check_cut_plates.py EXPECTED.json OUT.dxf CANCELLED.zrw PLACED.zrw

OUT.dxf (saved after the placement) passes the ezdxf audit and holds one row label (all in one
colour) per sheet page ("<material>  t=<thickness>", the sample's pages each having their own), all at
one x, going down the drawing, each three times as tall as the tallest copied plate text; the
run cancelled with Esc left no label in its native file, the placed one has them all.
"""
import json
import re
import sys

import ezdxf
from check_outputs import audit


def fail(why):
    print("check_cut_plates: " + why, file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 5:
        fail("usage: check_cut_plates.py EXPECTED.json OUT.dxf CANCELLED.zrw PLACED.zrw")
    expected_path, out_dxf, cancelled, placed = sys.argv[1:5]
    with open(expected_path, encoding="utf-8") as f:
        rows = json.load(f)["rows"]
    keys = {(r["material"], re.sub(r"^\D*", "", r["thickness_label"])) for r in rows}

    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    texts = [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
    labels = [e for e in texts if "  t=" in e.dxf.text]
    if len({e.dxf.color for e in labels}) > 1:
        fail("row labels in several colours")
    shown = sorted(tuple(e.dxf.text.split("  t=")) for e in labels)
    if shown != sorted(keys):
        fail("row labels %s, expected %s" % (shown, sorted(keys)))
    xs = {round(e.dxf.insert[0], 6) for e in labels}
    if len(xs) != 1:
        fail("row labels not at one x: %s" % xs)
    ys = [e.dxf.insert[1] for e in labels]
    if ys != sorted(ys, reverse=True):
        fail("row labels do not go down the drawing: %s" % ys)
    heights = {round(e.dxf.height, 6) for e in labels}
    tallest = max(e.dxf.height for e in texts if e not in labels and e.dxf.insert[1] < max(ys) + 1)
    if heights != {round(3 * tallest, 6)}:
        fail("row labels %s high, expected three times the tallest plate text (%g)" %
             (heights, tallest))

    for path, want in ((cancelled, 0), (placed, len(keys))):
        with open(path, encoding="utf-8") as f:
            found = len(re.findall(r'"[^"$]*  t=[0-9.]+"', f.read()))
        if found != want:
            fail("%s holds %d row labels, expected %d" % (path, found, want))
    print("cut plates: %d rows labelled %s; ezdxf audit clean" % (len(keys), sorted(keys)))


if __name__ == "__main__":
    main()
