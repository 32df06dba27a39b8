#!/usr/bin/env bash
# The order sheet by drawing number (layout 11) as a user makes it: samples/marked-plates with
# count texts in the shot colour beside and inside the plates ("A　2枚", keys A, B, 2 and 10) and
# the texts the sheet reads (4－22φ, 寸, 現場, オK, 曲げ); the program runs with a copy of the
# shipped program folder (mykey.dat 11), the shot colour ticked, the header typed, 集計実行, a
# window and the base point; the running number moves on by the one page. The drawing is saved
# as .zrw and .dxf and exported as PNG and PDF; the DXF passes the ezdxf audit and the CSV table
# item of the saved drawing reads back with every value under its heading. In the same session
# a second run with the output target 図面とｴｸｾﾙ numbers on and leaves the spreadsheet data file
# (HOME/Desktop/発注.gst) holding the sheet's cells.
#   count_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "$out"/*
sheet_program "$out" 11
# The workbook the hand-off copies is a stand-in: only the data file is checked.
: >"$out/program/frm/f1-1.xls"
mkdir -p "$out/home/Desktop"

sheet_window="-200 -600 13000 1500"
cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 by drawing number of the sample drawing, as a user makes it at the panel.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
click ComMenu_Form.Check24
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 2階 ガセット
set ComMenu_Form.Text4 切板センター
set ComMenu_Form.Text11 D-1
set ComMenu_Form.Text30 7
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally 14000 0 unique)
expect text ComMenu_Form.Text30 8

save sheet.zrw
save sheet.dxf

# Once more, for the drawing and the spreadsheet: the running number goes on.
select ComMenu_Form.Combo7 図面とｴｸｾﾙ
advance 1000
set ComMenu_Form.Text9 発注
$(sheet_tally 14000 3000 unique | sed 's/作図完了/作成完了/')
expect text ComMenu_Form.Text30 9
answer discard
SCRIPT
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
  sheet_zelvart count_sheet_test "$out" sheet.script "$root/samples/marked-plates.dxf"
sheet_export count_sheet_test "$out"
sheet_prints_from_dxf count_sheet_test "$out/sheet" "$out/program"
/usr/bin/python3 - "$out" "$here" <<'CHECK'
import csv, re, subprocess, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
from check_handoff import read_cells
from check_outputs import audit, check_inside_pages, check_pngs

def fail(why):
    print("count_sheet_test: " + why, file=sys.stderr)
    sys.exit(1)

audit(out + "/sheet.dxf")
# The sheet's rules lie inside its printed area ("$余白=" less than the paper).
check_inside_pages(out + "/sheet.dxf")
with open(out + "/sheet.zrw", encoding="utf-8") as f:
    tables = sorted(set(re.findall(r'"(CArea[^"]*)"', f.read())))
if len(tables) != 1:
    fail("CSV table items %r" % tables)
text = tables[0].split("$", 1)[1]
lines = list(csv.reader(text.split("$")))
header = lines[1]
keys = ["2", "10", "A", "B"]
if header != ["名称", "ﾏｰｸ", "板厚", "幅", "長さ", "員数", "材質", "加工情報", "孔数", "孔径", "記事"] + keys:
    fail("header %r" % header)
if any(len(r) != 11 + 35 for r in lines[2:-1]):
    fail("a row line without 46 fields")
rows = {r[1]: dict(zip(header, r)) for r in lines[2:-1]}
# Per mark: the pieces each key asks for (the other keys empty) and the row's other fields.
want = {
    "G21": ({"A": "2", "B": "1"}, {"員数": "3", "孔数": "4", "孔径": "22"}),  # B inside, A beside
    "G22": ({"B": "3"}, {"員数": "3", "加工情報": "K"}),
    "G23": ({"2": "1"}, {"員数": "1"}),
    "G24": ({"A": "1"}, {"員数": "1", "加工情報": "B"}),
    "G25": ({"A": "1"}, {"員数": "1", "加工情報": "X", "記事": "現場合せ", "長さ": "12500"}),
    "G26": ({"10": "2"}, {"員数": "2", "加工情報": "寸", "記事": "端部仕上げ"}),
    "G27": ({}, {"員数": "0"}),
    "G28": ({"10": "4"}, {"員数": "4", "記事": "予備"}),
}
if sorted(rows) != sorted(want):
    fail("rows %r" % sorted(rows))
for mark, (counts, fields) in want.items():
    for k, v in list(fields.items()) + [(k, counts.get(k, "")) for k in keys]:
        if rows[mark][k] != v:
            fail("%s %s is %r, expected %r" % (mark, k, rows[mark][k], v))
if lines[-1] != ["", "", "", "", "合計", "15"]:
    fail("total line %r" % lines[-1])
pdf = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", out + "/sheet.pdf", "-"],
                     capture_output=True, text=True, check=True).stdout
for word in ("合計", "D-1-7", "切板センター", "G28", "12500", "端部仕上げ"):
    if word not in pdf:
        fail("the PDF does not show %s" % word)
if "切板発注書\n" in pdf.replace(" ", "\n"):
    fail("the title 切板発注書 alone was drawn")
check_pngs(out + "/sheet", 1)

# The second run's hand-off: the project name once, per page its name and detail number, and
# the marks of the rows in sheet order from row 29.
cells = read_cells(out + "/home/Desktop/発注.gst")
expected = {(6, 3): "2階 ガセット", (25, 2): "2階 ガセット", (25, 10): "D-1"}
for slot, mark in enumerate(r[1] for r in lines[2:-1]):
    expected[(29 + slot, 1)] = mark
if cells != expected:
    fail("hand-off cells %r, expected %r" % (sorted(cells.items()), sorted(expected.items())))
print("count sheet: 8 rows, keys 2,10,A,B, total 15; hand-off of %d cells; ezdxf audit clean"
      % len(cells))
CHECK
