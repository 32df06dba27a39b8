#!/usr/bin/python3
"""Checks the order sheet of layout 12 or 13 drawn on a sample drawing.

check_sheet_12_13.py LAYOUT EXPECTED.json OUT.dxf SHEETS_BASE

Both: the DXF loads in ezdxf and passes its audit; it holds one output block group "Action,1"
and one print area group "PArea,1 [D-1],W,H,1900,0,..." with one origin per page; the PDF shows
every part name; there is a PNG per page.
Layout 12: the list number L-12, the era date of 2024/05/03, the legend entries of the sample's
grades and no others.
Layout 13: one page per cut-method section, numbered 12, 13, ... and stacked downwards; the
sheet's texts on "M2-0", one full-size outline per row on "M2-1" (cut-out copies there in red,
the engine's colour 2) and the part names under them.
Prints a summary line; exit 1 on a mismatch.
"""
import json
import re
import subprocess
import sys

import ezdxf
from check_outputs import audit, check_pngs

LEGEND = {"SS400": "無印=SS400", "SM490A": "○印=SM490A", "SN490B": "NB=SN490B",
          "SN400B": "NB=SN400B", "SN490C": "NC=SN490C", "TMCP325B": "TB=TMCP325B",
          "TMCP325C": "TC=TMCP325C"}


def fail(why):
    print("check_sheet_12_13: " + why, file=sys.stderr)
    sys.exit(1)


def main():
    layout, expected_path, out_dxf, base = sys.argv[1:5]
    with open(expected_path, encoding="utf-8") as f:
        rows = json.load(f)["rows"]
    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    names = [name for name, _ in doc.groups]
    if [n for n in names if n.startswith("Action,")] != ["Action,1"]:
        fail("groups %s: expected one Action,1" % names)
    areas = [n for n in names if n.startswith("PArea,")]
    size = "297,210" if layout == "12" else "210,297"
    m = re.fullmatch(r"PArea,1 \[D-1\]," + size + r"((?:,-?[0-9.]+,-?[0-9.]+)+)",
                     areas[0] if len(areas) == 1 else "")
    if not m:
        fail("print area groups %s" % areas)
    numbers = [float(v) for v in m.group(1)[1:].split(",")]
    origins = list(zip(numbers[0::2], numbers[1::2]))
    text = subprocess.run(["pdftotext", "-layout", base + ".pdf", "-"], check=True,
                          capture_output=True, text=True).stdout
    pages = text.split("\f")[:-1]
    if len(pages) != len(origins):
        fail("%d PDF pages, %d print area origins" % (len(pages), len(origins)))
    for name in [r["name"] for r in rows]:
        if name not in text:
            fail("part %r not on the sheet" % name)
    if layout == "12":
        # The date's ideographic spaces come out as runs of blanks.
        if "6年 05月 03日" not in re.sub(r"[ \u3000]+", " ", text) or "L-12" not in text:
            fail("the era date of 2024/05/03 or the list number L-12 is not on the sheet")
        for grade, entry in LEGEND.items():
            used = any(r["material"] == grade for r in rows)
            if (entry in text) != used:
                fail("legend entry %r %s" % (entry, "missing" if used else "shown unused"))
    else:
        if origins[0] != (1900, 0) or any(
                x != 1900 or y >= prev for (x, y), (_, prev) in zip(origins[1:], origins)):
            fail("pages not stacked downwards from the base point: %s" % origins)
        for k, page in enumerate(pages):
            if not re.search(r"ﾘｽﾄNo\s+%d\b" % (12 + k), page):
                fail("page %d does not show the list number %d" % (k + 1, 12 + k))
        msp = list(doc.groups.get("Action,1"))
        strip = [e for e in msp if e.dxf.layer == "M2-1"]
        names_under = [e for e in msp if e.dxftype() in ("TEXT", "MTEXT") and e.dxf.layer != "M2-0"]
        if names_under:
            fail("%d texts off the layer M2-0" % len(names_under))
        if not strip or any(e.dxftype() not in ("LINE", "ARC", "CIRCLE") for e in strip):
            fail("the strip's outlines are not on M2-1")
        # The engine's colour 2 is red, written as colour 1 in DXF.
        if not any(e.dxf.color == 1 for e in strip):
            fail("no cut-out copy on M2-1 in red")
        if sum(1 for e in strip if e.dxf.color != 1) < 4 * len(rows):
            fail("fewer outline elements on M2-1 than rows")
    check_pngs(base, len(pages))
    print("check_sheet_12_13: layout %s, %d rows, %d page(s) as expected"
          % (layout, len(rows), len(pages)))


main()
