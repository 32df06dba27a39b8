#!/usr/bin/python3
"""Checks the order sheet of layout 12 or 13 drawn on a sample drawing.

check_sheet_12_13.py LAYOUT EXPECTED.json OUT.dxf SHEETS_BASE BASE_X BASE_Y [--full-layers]

EXPECTED.json is the sample's plate list; each plate's "sketch" entry "cut" names the cut
method ("1" to "4") its row takes on layout 13, which also says whether it has a hole text (2, 4).
The running number typed was 12, the date 2024/05/03; the rows per page come from the shipped
template's "$行数=".

Both: the DXF loads in ezdxf and passes its audit; it holds one output block group "Action,1"
and one print area group "PArea,1 [D-1],W,H,BASE_X,BASE_Y,..." with one origin per page; every
part name is on exactly one page of the PDF; there is a PNG per page.
Layout 12: pages of the rows in name order; page k shows the list number L-(12 + k) and the era
date of 2024/05/03; per page, one "PL" and one grade label (NB, TB, ...) per row of a marked
grade, one "カ" per row with a hole text, the legend entries of that page's grades and no
others; the notes show the plating, the 40φ and the bend and site notes, never the hole
texts' 22φ.
Layout 13: one section per cut method in code order, a section on as many pages as its rows
need; every page of a section shows the section's list number (12, 13, ...) and its cut kind,
holds only rows of its code, and a page cut to shape shows "(データー)" once; the pages are
stacked downwards; the sheet's texts are on "M2-0", the full-size outlines on "M2-1" (cut-out
copies there in red, the engine's colour 2), the notes show the cut-outs, bends and bevels.
With --full-layers (a drawing at 255 layers, no room for those two) all of the sheet and the
strip is on the layer "0" and neither layer was made.
Prints a summary line; exit 1 on a mismatch.
"""
import json
import math
import os
import re
import subprocess
import sys

import ezdxf
from check_outputs import audit, check_pngs

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = {"12": "f12-1", "13": "f13-1"}
PAPER = {"12": "297,210", "13": "210,297"}
FIRST_LIST_NUMBER = 12

# Grade: (mark label on the row, legend entry).
GRADES = {"SS400": ("", "無印=SS400"), "SM490A": ("", "○印=SM490A"),
          "SN490B": ("NB", "NB=SN490B"), "SN400B": ("NB", "NB=SN400B"),
          "SN490C": ("NC", "NC=SN490C"), "TMCP325B": ("TB", "TB=TMCP325B"),
          "TMCP325C": ("TC", "TC=TMCP325C")}


def fail(why):
    print("check_sheet_12_13: " + why, file=sys.stderr)
    sys.exit(1)


def rows_per_page(layout):
    path = os.path.join(ROOT, "install", "src", "frm", TEMPLATES[layout] + ".zrw.src")
    with open(path, encoding="utf-8") as f:
        m = re.search(r"\$行数=(\d+)", f.read())
    if not m:
        fail("no $行数= in %s" % path)
    return int(m.group(1))


def blanks(text):
    # Ideographic and layout spaces come out as runs of blanks.
    return re.sub(r"[ \u3000]+", " ", text)


def names_on(page, rows):
    # The rows whose part name stands on the page as a word of its own.
    return [r for r in rows
            if re.search(r"(?<![0-9A-Za-z-])%s(?![0-9A-Za-z])" % re.escape(r["name"]), page)]


def tokens(page, word):
    return len(re.findall(r"(?<![A-Za-z=])%s(?![A-Za-z=])" % word, page))


def check_layout12(pages, rows, per_page):
    if len(pages) != math.ceil(len(rows) / per_page):
        fail("%d pages for %d rows of %d" % (len(pages), len(rows), per_page))
    seen = set()
    for k, page in enumerate(pages):
        where = "page %d: " % (k + 1)
        on_page = names_on(page, rows)
        if len(on_page) != (per_page if k + 1 < len(pages) else len(rows) - k * per_page):
            fail(where + "rows %s" % [r["name"] for r in on_page])
        seen.update(r["name"] for r in on_page)
        if "L-%d" % (FIRST_LIST_NUMBER + k) not in page:
            fail(where + "no list number L-%d" % (FIRST_LIST_NUMBER + k))
        if "6年 05月 03日" not in blanks(page):
            fail(where + "no era date of 2024/05/03")
        if tokens(page, "PL") != len(on_page):
            fail(where + "%d PL marks, %d rows" % (tokens(page, "PL"), len(on_page)))
        for label in ("NB", "NC", "TB", "TC"):
            want = sum(1 for r in on_page if GRADES[r["material"]][0] == label)
            if tokens(page, label) != want:
                fail(where + "%d %s marks, %d rows of those grades"
                     % (tokens(page, label), label, want))
        holes = sum(1 for r in on_page if r["cut"] in ("2", "4"))
        marks = len(re.findall(r"(?<![\u30a0-\u30ff])カ(?![\u30a0-\u30ff])", page))
        if marks != holes:
            fail(where + "%d カ marks, %d rows with a hole text" % (marks, holes))
        used = {r["material"] for r in on_page}
        for grade, (_, entry) in GRADES.items():
            if (entry in page) != (grade in used):
                fail(where + "legend entry %r %s" % (entry, "missing" if grade in used
                                                      else "shown unused"))
    if seen != {r["name"] for r in rows}:
        fail("rows on no page: %s" % sorted({r["name"] for r in rows} - seen))
    text = "".join(pages)
    for note in ("溶融亜鉛ﾒｯｷ", "40φ", "曲げ加工", "現場溶接"):
        if note not in text:
            fail("the note %s is not on the sheet" % note)
    if "22φ" in text:
        fail("a hole text's 22φ became a note")


def check_layout13(pages, rows, per_page, origins, doc, full_layers):
    if any(x != origins[0][0] or y >= prev for (x, y), (_, prev) in zip(origins[1:], origins)):
        fail("pages not stacked downwards from the base point: %s" % origins)
    sections = sorted({r["cut"] for r in rows})
    expected = []  # (code, list number) per page
    for n, code in enumerate(sections):
        count = sum(1 for r in rows if r["cut"] == code)
        expected += [(code, FIRST_LIST_NUMBER + n)] * math.ceil(count / per_page)
    if len(pages) != len(expected):
        fail("%d pages, expected %d for the sections %s" % (len(pages), len(expected), sections))
    seen = set()
    for k, (page, (code, number)) in enumerate(zip(pages, expected)):
        where = "page %d: " % (k + 1)
        if not re.search(r"ﾘｽﾄNo\s+%d\b" % number, page):
            fail(where + "no list number %d" % number)
        kind = "(寸 法 切)" if code in ("1", "2") else "(型 切)"
        if kind not in blanks(page):
            fail(where + "no %s" % kind)
        on_page = names_on(page, rows)
        strays = [r["name"] for r in on_page if r["cut"] != code]
        if not on_page or strays:
            fail(where + "section %s holds %s" % (code, strays or "no row"))
        seen.update(r["name"] for r in on_page)
        if page.count("(データー)") != (1 if code in ("3", "4") else 0):
            fail(where + "%d (データー)" % page.count("(データー)"))
    if seen != {r["name"] for r in rows}:
        fail("rows on no page: %s" % sorted({r["name"] for r in rows} - seen))
    text = "".join(pages)
    for note in ("くり抜き有り", "曲げ加工有り", "開先有り"):
        if note not in text:
            fail("the note %s is not on the sheet" % note)
    msp = list(doc.groups.get("Action,1"))
    if full_layers:
        # No room for the sheet's layers: all of it on the layer current before the run.
        off = {e.dxf.layer for e in msp if e.dxf.layer != "0"}
        made = [n for n in ("M2-0", "M2-1") if n in doc.layers]
        if off or made:
            fail("drawn on %s, layers %s made in a full drawing" % (sorted(off), made))
    else:
        strip = [e for e in msp if e.dxf.layer == "M2-1"]
        off_sheet_layer = [e for e in msp if e.dxftype() in ("TEXT", "MTEXT")
                           and e.dxf.layer != "M2-0"]
        if off_sheet_layer:
            fail("%d texts off the layer M2-0" % len(off_sheet_layer))
        if not strip or any(e.dxftype() not in ("LINE", "ARC", "CIRCLE") for e in strip):
            fail("the strip's outlines are not on M2-1")
        # The engine's colour 2 is red, written as colour 1 in DXF.
        if not any(e.dxf.color == 1 for e in strip):
            fail("no cut-out copy on M2-1 in red")
        if sum(1 for e in strip if e.dxf.color != 1) < 4 * len(rows):
            fail("fewer outline elements on M2-1 than rows")
    # Each name twice: in the row and under its sketch.
    drawn = [e.dxf.text for e in msp if e.dxftype() == "TEXT"]
    missing = sorted(r["name"] for r in rows if drawn.count(r["name"]) < 2)
    if missing:
        fail("names missing under the sketches: %s" % missing)


def main():
    layout, expected_path, out_dxf, base, base_x, base_y = sys.argv[1:7]
    full_layers = sys.argv[7:] == ["--full-layers"]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    cut = {p["name"]: p.get("sketch", {}).get("cut") for p in expected["plates"]}
    rows = [dict(r, cut=cut[r["name"]]) for r in expected["rows"]]
    if layout == "13" and None in [r["cut"] for r in rows]:
        fail("a plate of %s lacks its cut method" % expected_path)
    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    names = [name for name, _ in doc.groups]
    if [n for n in names if n.startswith("Action,")] != ["Action,1"]:
        fail("groups %s: expected one Action,1" % names)
    areas = [n for n in names if n.startswith("PArea,")]
    m = re.fullmatch(r"PArea,1 \[D-1\]," + PAPER[layout] + r"((?:,-?[0-9.]+,-?[0-9.]+)+)",
                     areas[0] if len(areas) == 1 else "")
    if not m:
        fail("print area groups %s" % areas)
    numbers = [float(v) for v in m.group(1)[1:].split(",")]
    origins = list(zip(numbers[0::2], numbers[1::2]))
    if origins[0] != (float(base_x), float(base_y)):
        fail("the first page is not at the base point: %s" % origins)
    text = subprocess.run(["pdftotext", "-layout", base + ".pdf", "-"], check=True,
                          capture_output=True, text=True).stdout
    pages = text.split("\f")[:-1]
    if len(pages) != len(origins):
        fail("%d PDF pages, %d print area origins" % (len(pages), len(origins)))
    per_page = rows_per_page(layout)
    if layout == "12":
        check_layout12(pages, rows, per_page)
    else:
        check_layout13(pages, rows, per_page, origins, doc, full_layers)
    check_pngs(base, len(pages))
    print("check_sheet_12_13: layout %s, %d rows, %d page(s) as expected"
          % (layout, len(rows), len(pages)))


main()
