#!/usr/bin/python3
"""Checks the output of a tally run on a sample drawing against the sample's expected list.

check_outputs.py EXPECTED.json SAMPLE.dxf OUT_DRAWING.dxf SHEETS_BASE [--no-pdf]

SHEETS_BASE-rows.tsv is what zelvart_sheet_export read back from the drawing; SHEETS_BASE.pdf is
the program's print of the parts list and SHEETS_BASE-N.png its pages (pdftoppm). Checks: both
DXF files load in ezdxf and pass its audit; the parts list has one row per expected row with the
expected name, material, thickness, size and piece count; the PDF's text holds the title
部品明細書 on every page, one PNG per page (not with --no-pdf: a run that printed nothing).
Prints a summary line; exit 1 on a mismatch.
"""
import json
import os
import subprocess
import sys

import ezdxf


def fail(why):
    print("check_outputs: " + why, file=sys.stderr)
    sys.exit(1)


def half(s):
    # Full-width ASCII forms back to half width (the sheets may write either).
    return "".join(chr(ord(c) - 0xFEE0) if 0xFF01 <= ord(c) <= 0xFF5E else c for c in s)


def whole_group_names(doc):
    """The groups of a DXF by their whole names: a group whose name a plain DXF string cannot
    hold (a long print area or CSV table item) carries it in its extension dictionary, an XRECORD
    "ZELVART_GROUP_NAME" of binary chunks (code 310) of the name's UTF-8 bytes."""
    groups = {}
    for name, group in doc.groups:
        if group.has_extension_dict:
            xdict = group.get_extension_dict()
            if "ZELVART_GROUP_NAME" in xdict:
                record = xdict["ZELVART_GROUP_NAME"]
                name = b"".join(t.value for t in record.tags if t.code == 310).decode("utf-8")
        groups[name] = group
    return groups


def audit(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any reader failure is the finding
        fail("%s does not load in ezdxf: %s" % (path, e))
    auditor = doc.audit()
    if auditor.has_errors:
        fail("%s: ezdxf audit errors: %s" % (path, "; ".join(str(e) for e in auditor.errors[:5])))
    return sum(1 for _ in doc.modelspace())


def check_inside_pages(path, clearance=1.0):
    """Every line of the order sheet's output block (group "Action,n") lies on a page of its print
    area ("PArea,n [label],W,H,x1,y1,x2,y2,...": pages W x H at the origins), at least
    `clearance` inside the page's edges, so that no rule is cut where the page is printed."""
    doc = ezdxf.readfile(path)
    groups = whole_group_names(doc)
    areas = [n for n in groups if n.startswith("PArea,")]
    blocks = [n for n in groups if n.startswith("Action,")]
    if len(areas) != 1 or len(blocks) != 1:
        fail("%s: print areas %s, output blocks %s" % (path, areas, blocks))
    numbers = [float(v) for v in areas[0].rsplit("],", 1)[1].split(",")]
    w, h, origins = numbers[0], numbers[1], list(zip(numbers[2::2], numbers[3::2]))

    def on_a_page(p):
        return any(x + clearance <= p.x <= x + w - clearance and
                   y + clearance <= p.y <= y + h - clearance for x, y in origins)

    for e in groups[blocks[0]]:
        if e.dxftype() == "LINE" and not (on_a_page(e.dxf.start) and on_a_page(e.dxf.end)):
            fail("%s: a line from (%g, %g) to (%g, %g) is not inside a page %gx%g at %s" %
                 (path, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, w, h, origins))


def check_pngs(base, pdf_pages):
    # One picture per PDF page, none of them nearly empty.
    pngs = 0
    while os.path.exists("%s-%d.png" % (base, pngs + 1)):
        if os.path.getsize("%s-%d.png" % (base, pngs + 1)) < 10000:
            fail("%s-%d.png is nearly empty" % (base, pngs + 1))
        pngs += 1
    if pngs != pdf_pages:
        fail("%d PNG pages, %d PDF pages" % (pngs, pdf_pages))


def main():
    if len(sys.argv) < 5:
        fail("usage: check_outputs.py EXPECTED.json SAMPLE.dxf OUT.dxf SHEETS_BASE")
    expected_path, sample_dxf, out_dxf, base = sys.argv[1:5]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    audit(sample_dxf)
    entities = audit(out_dxf)

    rows = []
    with open(base + "-rows.tsv", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 7:
                rows.append(fields)
    want = {r["name"]: r for r in expected["rows"]}
    if len(rows) != len(want):
        fail("%d parts-list rows, expected %d" % (len(rows), len(want)))
    for number, row in enumerate(rows, 1):
        if row[0] != str(number):
            fail("row %d is numbered %s" % (number, row[0]))
        e = want.pop(row[1], None)
        if e is None:
            fail("unexpected row %s" % row)
        got = (half(row[2]), half(row[3]), float(row[4]), float(row[5]), int(row[6]))
        exp = (e["material"], e["thickness_label"], e["size_a"], e["size_b"], e["pieces"])
        if got[:2] != exp[:2] or abs(got[2] - exp[2]) > 1 or abs(got[3] - exp[3]) > 1 \
                or got[4] != exp[4]:
            fail("row %s: %s, expected %s" % (row[1], got, exp))

    if "--no-pdf" in sys.argv[5:]:
        print("%s: %d parts-list rows; DXF %d entities, ezdxf audit clean"
              % (os.path.basename(sample_dxf), len(rows), entities))
        return
    pdf_text = subprocess.run(["pdftotext", "-enc", "UTF-8", base + ".pdf", "-"],
                              capture_output=True, text=True, check=True).stdout
    pages = [p for p in pdf_text.split("\f") if p.strip()]
    if not pages or any("部品明細書" not in p for p in pages):
        fail("the PDF's pages do not all show 部品明細書")
    check_pngs(base, len(pages))

    plates = len(expected["plates"])
    pieces = sum(r["pieces"] for r in expected["rows"])
    print("%s: %d plates, %d parts-list rows (%d pieces), %d page(s); DXF %d entities, ezdxf "
          "audit clean; PDF shows 部品明細書" % (os.path.basename(sample_dxf), plates, len(rows),
                                                  pieces, len(pages), entities))


if __name__ == "__main__":
    main()
