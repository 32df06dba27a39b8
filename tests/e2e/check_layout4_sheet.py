#!/usr/bin/python3
"""Checks the numbered cut-plate order sheets of layout 4 drawn by the program on a sample.

check_layout4_sheet.py OPTION EXPECTED.json OUT.dxf SHEETS_BASE
check_layout4_sheet.py handoff EXPECTED.json DATA.gst OPTION
check_layout4_sheet.py csv EXPECTED.json SAVED.csv

For a drawing (two sheets made in one session from the running number 7): the DXF loads in
ezdxf and passes its audit; it holds two output block groups and two print area groups
"PArea,n [A-12],410,287,x,y" (the sheet less its margin, one page each); the PDF has two pages,
each showing 切板発注書, the supplier, its sheet number (A-12-7, then A-12-8; option 1 writes
the hyphen and number full width) and every part name, option 6 also the project number K-100
in its boxes and its own header fields, option 5 the project number in parentheses, the member
position and the remarks; the count of every part is on the sheet;
no "$" text shows; there is a PNG per page. For the hand-off: the data file (CP932) holds the
fixed cells, the page block of page 0 and one item row per part from row 29 with its name,
material and count (option 5 writes only the name).

Option 7 pages by material: each sheet has a page per material, numbered 7, 8 (first sheet) and
9, 10; the print areas are "PArea,n [A棟],420,297,x,y,x,y" (the whole sheet); each page shows its
header fields, its material's parts with their counts and weights, the page's count and weight
totals and the sheet's weight total; each drawing holds a CSV table item "CArea" n "$" per sheet,
read with the csv module (project name, date, column head, six fields a part). The CSV file
saved from the first sheet through the CSV save dialog (CP932) holds the same table.
Prints a summary line; exit 1 on a mismatch.
"""
import csv
import json
import re
import subprocess
import sys

import ezdxf
from check_outputs import audit, check_pngs


def fail(why):
    print("check_layout4_sheet: " + why, file=sys.stderr)
    sys.exit(1)


def half(s):
    s = s.replace("\u3000", " ")
    return "".join(chr(ord(c) - 0xFEE0) if 0xFF01 <= ord(c) <= 0xFF5E else c for c in s)


CSV_HEAD = ["ﾏｰｸ", "材質", "板厚", "横x縦", "枚数", "重量"]


def row_weight(r):
    # Rectangle x thickness x 7850 kg/m3 x pieces, rounded to 0.1 kg (half away from zero).
    thickness = float(re.sub(r"[^0-9.]", "", r["thickness_label"]))
    kg = r["size_a"] * r["size_b"] * thickness * 7850 / 1e9 * r["pieces"]
    return int(kg * 10 + 0.5) / 10


def check_csv_lines(lines, rows, where):
    # Project name, date, column head, one record of six fields a part.
    if lines[0] != ["3階 梁継手"] or lines[1] != ["2024/05/01"] or lines[2] != CSV_HEAD:
        fail("%s: CSV head %r" % (where, lines[:3]))
    body = lines[3:]
    if sorted(half(line[0]) for line in body) != sorted(r["name"] for r in rows):
        fail("%s: CSV records %r, expected the sample's parts" % (where, body))
    for line in body:
        r = next(r for r in rows if r["name"] == half(line[0]))
        want = [line[0], half(r["material"]).translate(str.maketrans(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
            "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９")),
            line[2], "%d x %d" % (r["size_a"], r["size_b"]), line[4], "%.1f" % row_weight(r)]
        if len(line) != 6 or line != want or half(line[4]).strip() != str(r["pieces"]):
            fail("%s: CSV record %r, expected %r" % (where, line, want))


def check_csv_file(rows, path):
    with open(path, encoding="cp932", newline="") as f:
        text = f.read()
    lines = list(csv.reader(text.split("\r\n")))
    if lines[-2:] != [[], []]:
        fail("%s does not end with the empty last line" % path)
    check_csv_lines(lines[:-2], rows, path)
    print("layout 4 option 7 CSV file: %d records of six fields" % (len(lines) - 5))


def check_option7(rows, out_dxf, pages, areas, names):
    for a in areas:
        if not re.fullmatch(r"PArea,\d+ \[A棟\],420,297(,-?[0-9.]+){4}", a):
            fail("print area name %r is not PArea,n [A棟],420,297 with two pages" % a)
    # A DXF keeps group names of up to 255 bytes: the tables are read from the native file.
    with open(out_dxf[:-4] + ".zrw", encoding="utf-8") as f:
        tables = sorted(set(re.findall(r'"(CArea\d+\$[^"]*)"', f.read())))
    if len(tables) != 2:
        fail("CSV table items %r, expected one a sheet" % tables)
    for t in tables:
        text = t[t.index("$") + 1:]
        if not text.endswith("$"):
            fail("CSV table %r does not end in $" % t)
        check_csv_lines(list(csv.reader(text[:-1].split("$"))), rows, t[:8])
    if len(pages) != 4:
        fail("%d PDF pages, expected 4 (two materials, two sheets)" % len(pages))
    grand = "%.1f" % sum(row_weight(r) for r in rows)
    for number, page in zip((7, 8, 9, 10), pages):
        text = half(page)
        flat = "".join(text.split())
        words = text.split()
        for want in ("切板発注書", "J-100", "3階梁継手", "K-100", "第二工場", "2024/05/01", "現寸係",
                     "A班", "A棟", "検査係", "鋼材商事", "総重量"):
            if want not in flat:
                fail("page %d does not show %s:\n%s" % (number, want, page[:600]))
        if str(number) not in words:
            fail("page %d does not show its list number" % number)
        mine = [r for r in rows if r["name"] in words]
        if not mine or len({r["material"] for r in mine}) != 1:
            fail("page %d holds the parts %s, expected one material" % (number, mine))
        material = mine[0]["material"]
        if sorted(r["name"] for r in mine) != sorted(r["name"] for r in rows
                                                     if r["material"] == material):
            fail("page %d does not hold every %s part" % (number, material))
        for r in mine:
            for want in (str(r["pieces"]), "%.1f" % row_weight(r)):
                if want not in words:
                    fail("page %d lacks %s of part %s" % (number, want, r["name"]))
        count = str(sum(r["pieces"] for r in mine))
        weight = "%.1f" % sum(row_weight(r) for r in mine)
        for what, want in (("count total", count), ("weight total", weight),
                           ("sheet total", grand.rstrip("0").rstrip("."))):
            if want not in words:
                fail("page %d lacks its %s %s" % (number, what, want))
    print("layout 4 option 7: 2 sheets of 2 material pages, totals %s kg, %s; CSV tables read back"
          % (grand, ", ".join(areas)))


def check_handoff(rows, path, option):
    with open(path, encoding="cp932", newline="") as f:
        lines = f.read().split("\r\n")
    cells = {}
    for line in lines[1:]:
        if line:
            sheet, row, column, text = (line.split(",", 3) + ["", "", ""])[:4]
            cells[(int(row), int(column))] = text
    want = {(4, 3): "切板センター", (6, 3): "3階 梁継手", (25, 2): "3階 梁継手",
            (25, 10): "A-12", (26, 13): "2024/05/01", (26, 16): "鉄骨工作課",
            (47, 9): "切板センター"}
    for key, text in want.items():
        if cells.get(key) != text:
            fail("cell %s is %r, expected %r" % (key, cells.get(key), text))
    by_name = {r["name"]: r for r in rows}
    items = [cells[(r, 1)] for r in range(29, 29 + len(rows)) if (r, 1) in cells]
    if sorted(items) != sorted(by_name) or items != sorted(items):
        fail("item rows %s, expected the parts %s by name" % (items, sorted(by_name)))
    for i, name in enumerate(items):
        r = 29 + i
        if option == "5":
            if any((r, c) in cells for c in (2, 10, 12)):
                fail("row %d holds more than the name" % r)
            continue
        if cells.get((r, 2)) != by_name[name]["material"]:
            fail("row %d material %r" % (r, cells.get((r, 2))))
        if cells.get((r, 10)) != str(by_name[name]["pieces"]):
            fail("row %d count %r" % (r, cells.get((r, 10))))
        if not re.fullmatch(r"\d+\.\d", cells.get((r, 12), "")):
            fail("row %d weight %r" % (r, cells.get((r, 12))))
    print("layout 4 hand-off: %d cells, %d item rows" % (len(cells), len(items)))


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "handoff":
        with open(sys.argv[2], encoding="utf-8") as f:
            check_handoff(json.load(f)["rows"], sys.argv[3], sys.argv[4])
        return
    if len(sys.argv) == 4 and sys.argv[1] == "csv":
        with open(sys.argv[2], encoding="utf-8") as f:
            check_csv_file(json.load(f)["rows"], sys.argv[3])
        return
    if len(sys.argv) != 5:
        fail("usage: check_layout4_sheet.py OPTION EXPECTED.json OUT.dxf SHEETS_BASE")
    option, expected_path, out_dxf, base = sys.argv[1:5]
    with open(expected_path, encoding="utf-8") as f:
        rows = json.load(f)["rows"]
    audit(out_dxf)
    doc = ezdxf.readfile(out_dxf)
    names = [name for name, _ in doc.groups]
    actions = [n for n in names if n.startswith("Action,")]
    areas = sorted(n for n in names if n.startswith("PArea,"))
    if len(actions) != 2 or len(areas) != 2:
        fail("groups %s: expected two Action and two PArea" % names)
    for e in doc.modelspace().query("TEXT MTEXT"):
        if "$" in e.dxf.text or "＄" in e.dxf.text:
            fail("a template key shows: %r" % e.dxf.text)
    pdf_text = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", base + ".pdf", "-"],
                              capture_output=True, text=True, check=True).stdout
    pages = [p for p in pdf_text.split("\f") if p.strip()]
    if option == "7":
        check_option7(rows, out_dxf, pages, areas, names)
        check_pngs(base, len(pages))
        return
    for a in areas:
        if not re.fullmatch(r"PArea,\d+ \[A-12\],410,287,-?[0-9.]+,-?[0-9.]+", a):
            fail("print area name %r is not PArea,n [A-12],410,287,x,y" % a)
    if len(pages) != 2:
        fail("%d PDF pages, expected 2" % len(pages))
    for number, page in zip((7, 8), pages):
        text = half(page)
        for want in ("切板発注書", "切板センター", "A-12-%d" % number):
            if want not in text:
                fail("page %d does not show %s:\n%s" % (number, want, page[:400]))
        flat = "".join(text.split())  # the text extractor may break a short value
        own = {"5": ("(K-100)", "大梁", "BJ", "鉄骨"), "6": ("H1", "大梁", "二次A", "現寸係")}
        if option in own:
            for want in own[option] + ("2024/05/01",):
                if want not in flat:
                    fail("page %d does not show %s" % (number, want))
        words = text.split()
        if option == "6" and not all(c in words for c in ("K", "-", "1", "0")):
            fail("page %d does not spell K-100 into its boxes" % number)
        for r in rows:
            if r["name"] not in words:
                fail("part %s is not on page %d" % (r["name"], number))
            if str(r["pieces"]) not in words:
                fail("no count %d on page %d (part %s)" % (r["pieces"], number, r["name"]))
    check_pngs(base, len(pages))
    print("layout 4 option %s: 2 sheets, %d rows each, %s; ezdxf audit clean" %
          (option, len(rows), ", ".join(areas)))


if __name__ == "__main__":
    main()
