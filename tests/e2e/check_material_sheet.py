#!/usr/bin/python3
"""Checks the material-mark order sheet drawn on a sample drawing.

check_material_sheet.py EXPECTED.json OUT.dxf SHEETS_BASE

The DXF loads in ezdxf and passes its audit; it holds one output block group "Action,n" and one
print area group "PArea,n [D-1],297,210,1900,0"; the PDF shows the list number L-12, the era date
of 2024/05/03, every part name, the legend entries of the sample's grades and no others; there is
a PNG per page. Prints a summary line; exit 1 on a mismatch.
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
    print("check_material_sheet: " + why, file=sys.stderr)
    sys.exit(1)


def main():
    expected_path, out_dxf, base = sys.argv[1:4]
    with open(expected_path, encoding="utf-8") as f:
        rows = json.load(f)["rows"]
    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    names = [name for name, _ in doc.groups]
    if [n for n in names if n.startswith("Action,")] != ["Action,1"]:
        fail("groups %s: expected one Action,1" % names)
    if [n for n in names if n.startswith("PArea,")] != ["PArea,1 [D-1],297,210,1900,0"]:
        fail("groups %s: expected PArea,1 [D-1],297,210,1900,0" % names)
    text = subprocess.run(["pdftotext", "-layout", base + ".pdf", "-"], check=True,
                          capture_output=True, text=True).stdout
    # The date's ideographic spaces come out as runs of blanks.
    flat = re.sub(r"[ \u3000]+", " ", text)
    if "6年 05月 03日" not in flat:
        fail("the era date of 2024/05/03 is not on the sheet")
    for want in ["切板発注書", "L-12", "K-100"] + [r["name"] for r in rows]:
        if want not in text:
            fail("%r not on the sheet" % want)
    for grade, entry in LEGEND.items():
        used = any(r["material"] == grade for r in rows)
        if (entry in text) != used:
            fail("legend entry %r %s" % (entry, "missing" if used else "shown for an unused grade"))
    pages = text.count("\f")
    check_pngs(base, pages)
    print("check_material_sheet: %d rows, %d page(s), legend and list number as expected"
          % (len(rows), pages))


main()
