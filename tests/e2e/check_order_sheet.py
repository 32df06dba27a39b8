#!/usr/bin/python3
"""Checks a cut-plate order sheet drawn by the program on a sample drawing.

check_order_sheet.py CASE EXPECTED.json OUT.dxf SHEETS_BASE DATE LABEL PROJECT

CASE is 1, 2, 3, 4-3, 6, 8, 9 or 10; SHEETS_BASE is what zelvart_sheet_export wrote (SHEETS_BASE.pdf,
SHEETS_BASE-N.png). Checks: the DXF loads in ezdxf and passes its audit; it holds one output
block group "Action,n" and one print area group "PArea,n [LABEL],420,297,x1,y1,..." with the
label's separators made safe and one origin pair per page; the pages are those the layout makes
of the sample (layout 1: by 15 rows; the others also at each change of material, layout 8 of
material or thickness); layouts 6, 8 and 9 also leave a CSV table group "CArea" n "$" lines "$"
that Python's csv module reads as the project name, DATE, the column head, six fields a row and
one total line a page; layout 10 leaves a CSV table item with the 罫書き column whose rows show
the processing marks MARKS_10 and whose pages have one total record each, and its PDF shows the
notes and the 12500 side; every PDF
page shows 切板発注書, the first one DATE, and the pages together every part name with its count;
there is a PNG per page. Prints a summary line; exit 1 on a mismatch.
"""
import csv
import json
import math
import re
import subprocess
import sys

import ezdxf
from check_outputs import audit, check_inside_pages, check_pngs, whole_group_names

ROWS_PER_PAGE = 15


def fail(why):
    print("check_order_sheet: " + why, file=sys.stderr)
    sys.exit(1)


def half(s):
    # Full-width ASCII forms and the ideographic space back to half width.
    s = s.replace("\u3000", " ")
    return "".join(chr(ord(c) - 0xFEE0) if 0xFF01 <= ord(c) <= 0xFF5E else c for c in s)


def safe(label):
    # The print area name splits at ",": a label keeps it only as a full-width character.
    return label.replace(",", "，")


# Layout 10 with option 2 (the 罫書き column) on samples/marked-plates: the processing marks each
# row must show (every other processing field empty) and the notes in the note colour.
HEADER_10 = ["ﾏｰｸ", "材質", "板厚", "横", "縦", "枚数", "ﾃﾞｰﾀ", "孔", "ﾒｯｷ", "先ﾒｯｷ", "開先",
             "ｼｮｯﾄ", "罫書き", "曲げ", "重量", "NET重量"]
PROCESSING_10 = ["孔", "ﾒｯｷ", "先ﾒｯｷ", "開先", "ｼｮｯﾄ", "罫書き", "曲げ"]
MARKS_10 = {
    "G21": {"孔", "ｼｮｯﾄ"},       # 孔, 4－22φ (the hole-diameter rule)
    "G22": {"ﾒｯｷ", "開先"},      # 溶融亜鉛ﾒｯｷ, ﾚ形開先
    "G23": {"孔", "先ﾒｯｷ"},      # 先ﾒｯｷ without ﾒｯｷ, 穴 with 先ﾒｯｷ: no shot for ﾌﾞﾗｽﾄ
    "G27": {"ｼｮｯﾄ"},             # 22φ alone
    "G24": {"ｼｮｯﾄ", "曲げ"},     # ｼｮｯﾄ, 折曲げ
    "G26": {"開先"},             # K形開先
    "G28": set(),
    "G25": {"ﾒｯｷ", "罫書き"},    # HDZ, scribe lines
}
NOTES_10 = ["端部仕上げ", "予備", "現場合せ"]


def is_full_width(s):
    # No half-width ASCII (the blank included) and no half-width katakana.
    return not any(0x20 <= ord(c) <= 0x7E or 0xFF61 <= ord(c) <= 0xFF9F for c in s)


def check_second_font(doc):
    # Layout 2 draws every text of its sheet (right of the base point order_sheet_test.sh picks,
    # x 1900) in the second font with full-width characters: the template's, the rows' and the
    # notes joined at the row's anchor 10. Left out: the plate's own texts, which the figure cell
    # shows in their own font at the plate's scale (far below 1 high).
    texts = [t for t in doc.modelspace().query("TEXT")
             if t.dxf.insert[0] > 1900 and t.dxf.height >= 1]
    wrong = [(t.dxf.text, t.dxf.style) for t in texts
             if t.dxf.style != "標準ﾌｫﾝﾄ2" or not is_full_width(t.dxf.text)]
    if not texts or wrong:
        fail("layout 2 texts not full width in the second font: %s" % wrong[:8])
    joined = [t.dxf.text for t in texts if "\u3000" in t.dxf.text and t.dxf.text.endswith("枚")]
    if len(joined) < 6:
        fail("layout 2: %d joined notes, expected 6 or more" % len(joined))


def check_csv_table(tables, block, rows, pages):
    # Layout 10's CSV table item: "CArea", the block, "$", then records each ended by "$"; read
    # by the csv module, every record has the header's fields, one per row and a total per page.
    import csv
    if len(tables) != 1 or not tables[0].startswith("CArea%s$" % block):
        fail("CSV table items %s: expected one CArea%s$..." % (tables, block))
    text = tables[0][len("CArea%s$" % block):]
    if not text.endswith("$"):
        fail("the CSV table does not end its last record")
    records = list(csv.reader(text[:-1].split("$")))
    if records[2] != HEADER_10:
        fail("CSV header %r" % records[2])
    body = records[3:]
    if any(len(r) != len(HEADER_10) for r in body):
        fail("a CSV record without %d fields: %r" % (len(HEADER_10), body))
    marks = [half(r[0]) for r in body if r[0]]
    if sorted(marks) != sorted(r["name"] for r in rows):
        fail("CSV marks %r" % marks)
    sizes = {r["name"]: (r["size_a"], r["size_b"]) for r in rows}
    for record in body:
        if not record[0]:
            continue
        fields = dict(zip(HEADER_10, record))
        mark = half(record[0])
        shown = {k for k in PROCESSING_10 if fields[k] == "○"}
        if shown != MARKS_10[mark] or any(fields[k] not in ("", "○") for k in PROCESSING_10):
            fail("%s shows the marks %s, expected %s" % (mark, sorted(shown),
                                                         sorted(MARKS_10[mark])))
        if (int(fields["横"]), int(fields["縦"])) != sizes[mark]:
            fail("%s is %sx%s, expected %s" % (mark, fields["横"], fields["縦"], sizes[mark]))
    if len(body) - len(marks) != pages:
        fail("%d total records, expected %d" % (len(body) - len(marks), pages))
    total = sum(int(half(r[5]).strip().rstrip("枚")) for r in body if not r[0])
    if total != sum(x["pieces"] for x in rows):
        fail("the page totals count %d pieces" % total)


def main():
    if len(sys.argv) != 8:
        fail("usage: check_order_sheet.py CASE EXPECTED.json OUT.dxf SHEETS_BASE DATE LABEL "
             "PROJECT")
    case, expected_path, out_dxf, base, date, label, project = sys.argv[1:8]
    with open(expected_path, encoding="utf-8") as f:
        rows = json.load(f)["rows"]

    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    names = list(whole_group_names(doc))
    actions = [n for n in names if n.startswith("Action,")]
    areas = [n for n in names if n.startswith("PArea,")]
    if len(actions) != 1 or len(areas) != 1:
        fail("groups %s: expected one Action and one PArea" % names)
    block = actions[0].split(",")[1]
    m = re.fullmatch(r"PArea,(\d+) \[(.*)\],420,297((?:,-?[0-9.]+,-?[0-9.]+)+)", areas[0])
    if not m:
        fail("print area name %r is not PArea,n [label],420,297,x,y,..." % areas[0])
    if m.group(1) != block:
        fail("print area %s inside output block %s" % (m.group(1), block))
    if m.group(2) != safe(label):
        fail("print area label %r, expected %r" % (m.group(2), safe(label)))
    origins = len(m.group(3).split(",")[1:]) // 2

    def key(r):
        return r["material"] + (r["thickness_label"] if case == "8" else "")

    materials = []
    for r in sorted(rows, key=lambda r: (r["material"], r["name"])):
        if key(r) not in materials:
            materials.append(key(r))
    if case == "1":
        pages_expected = math.ceil(len(rows) / ROWS_PER_PAGE)
    else:
        pages_expected = sum(math.ceil(sum(1 for r in rows if key(r) == mat) /
                                       ROWS_PER_PAGE) for mat in materials)
    if origins != pages_expected:
        fail("%d origin pairs in the print area, expected %d pages" % (origins, pages_expected))

    # The CSV table item, whole in the DXF however long.
    tables = [n for n in names if n.startswith("CArea")]
    if case in ("6", "8", "9"):
        if len(tables) != 1 or not tables[0].startswith("CArea%s$" % block):
            fail("groups %s: expected one CArea%s$" % (names, block))
        text = tables[0][len("CArea%s$" % block):]
        if not text.endswith("$"):
            fail("CSV table %r does not end in $" % tables[0])
        lines = list(csv.reader(text[:-1].split("$")))
        # The table's separators "," and "$" are made full width; "!" stays as typed.
        wide = project.strip().replace(",", "，").replace("$", "＄")
        if lines[0] != [wide] or lines[1] != [half(date)]:
            fail("CSV head %r, expected the project name and the date" % lines[:2])
        if lines[2] != ["ﾏｰｸ", "材質", "板厚", "横x縦", "枚数", "重量"]:
            fail("CSV column head %r" % lines[2])
        body = lines[3:]
        if any(len(line) != 6 for line in body):
            fail("CSV lines without six fields: %r" % [line for line in body if len(line) != 6])
        totals = [line for line in body if line[:5] == [""] * 5]
        if len(totals) != pages_expected or body[-1] not in totals:
            fail("%d CSV total lines, expected one a page (%d)" % (len(totals), pages_expected))
        names_csv = sorted(half(line[0]) for line in body if line not in totals)
        if names_csv != sorted(r["name"] for r in rows):
            fail("CSV rows %r, expected the sample's parts" % names_csv)
        for line in body:
            if line in totals:
                continue
            r = next(r for r in rows if r["name"] == half(line[0]))
            if line[4].strip() and half(line[4]).strip() != "%d枚" % r["pieces"]:
                fail("CSV count %r for %s" % (line[4], r["name"]))
    elif tables and case != "10":  # layout 10's table is checked below
        fail("layout %s wrote a CSV table %s" % (case, tables))

    pdf_text = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", base + ".pdf", "-"],
                              capture_output=True, text=True, check=True).stdout
    pages = [p for p in pdf_text.split("\f") if p.strip()]
    if len(pages) != pages_expected:
        fail("%d PDF pages, expected %d" % (len(pages), pages_expected))
    if any("切板発注書" not in p for p in pages):
        fail("the PDF's pages do not all show 切板発注書")
    if date not in pages[0]:
        fail("the first page does not show the date %s:\n%s" % (date, pages[0][:400]))
    words = half(pdf_text).split()
    for r in rows:
        if r["name"] not in words:
            fail("part %s is not on the sheet" % r["name"])
        count = "%d枚" % r["pieces"]
        if count not in words:
            fail("no count %s on the sheet (part %s)" % (count, r["name"]))
    if case == "2":
        check_second_font(doc)
    if case == "10":
        check_csv_table([n for n in names if n.startswith("CArea")], block, rows, pages_expected)
        check_inside_pages(out_dxf)
        for note in NOTES_10 + ["１２５００"]:
            if note not in pdf_text:
                fail("the PDF does not show %s" % note)
        # The stamps written downwards take the vertical form of the font ("@"): a text style
        # with the vertical flag for the readers of the DXF.
        vertical = [t.dxf.text for t in doc.modelspace().query("TEXT")
                    if doc.styles.get(t.dxf.style).dxf.flags & 4]
        if not vertical or any(doc.styles.get(t.dxf.style).dxf.name != "@ＭＳ ゴシック"
                               for t in doc.modelspace().query("TEXT")
                               if doc.styles.get(t.dxf.style).dxf.flags & 4):
            fail("vertical texts %s" % vertical)
    check_pngs(base, len(pages))
    print("order sheet %s: %d page(s), %d rows, date %s, print area %s; ezdxf audit clean" %
          (case, len(pages), len(rows), date, areas[0]))


if __name__ == "__main__":
    main()
