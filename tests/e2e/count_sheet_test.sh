#!/usr/bin/env bash
# The order sheet by drawing number (layout 11) as a user makes it: the sample beam joints with
# count texts in the shot colour beside the plates ("A　2枚", keys A, B, 2 and 10, one key twice
# near one plate) and two processing texts inside plates; the program runs with a copy of the
# shipped program folder (mykey.dat 11), the shot colour ticked, the header typed, 集計実行, a
# window and the base point; the running number moves on by the one page. The drawing is saved
# as .zrw and .dxf and exported as PNG and PDF; the DXF passes the ezdxf audit and the CSV table
# item of the saved drawing reads back with every value under its heading.
#   count_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "$out"/*
sheet_program "$out" 11

# The sample drawing with the texts added as records of the native format (colour 4: the
# panel's shot colour; colour 1: processing notes).
head -n -1 "$root/samples/beam-joints.zrw" >"$out/drawing.zrw"
cat >>"$out/drawing.zrw" <<'TEXTS'
T 153 1 4 1 1 0 100 660 7 1 1 0 0 6 0 1 "A　2枚"
T 154 1 4 1 1 0 500 660 7 1 1 0 0 6 0 1 "B　3枚"
T 155 1 4 1 1 0 900 660 7 1 1 0 0 6 0 1 "2　1枚"
T 156 1 4 1 1 0 900 270 7 1 1 0 0 7 0 1 "10　4枚"
T 157 1 4 1 1 0 150 660 7 1 1 0 0 6 0 1 "B　1枚"
T 158 1 1 1 1 0 250 760 5 1 1 0 0 6 0 1 "4－22φ"
T 159 1 1 1 1 0 950 750 5 1 1 0 0 3 0 1 "オK"
end
TEXTS

cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 by drawing number of the sample drawing, as a user makes it at the panel.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
click ComMenu_Form.Check24
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text4 切板センター
set ComMenu_Form.Text11 D-1
set ComMenu_Form.Text30 7
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally 1900 0)
expect text ComMenu_Form.Text30 8

save sheet.zrw
save sheet.dxf
SCRIPT
sheet_zelvart count_sheet_test "$out" sheet.script drawing.zrw
sheet_export count_sheet_test "$out"
/usr/bin/python3 - "$out" "$here" <<'CHECK'
import csv, re, subprocess, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
from check_outputs import audit, check_pngs

def fail(why):
    print("count_sheet_test: " + why, file=sys.stderr)
    sys.exit(1)

audit(out + "/sheet.dxf")
with open(out + "/sheet.zrw", encoding="utf-8") as f:
    tables = sorted(set(re.findall(r'"(CArea[^"]*)"', f.read())))
if len(tables) != 1:
    fail("CSV table items %r" % tables)
text = tables[0].split("$", 1)[1]
lines = list(csv.reader(text.split("$")))
header = lines[1]
if header != ["名称", "ﾏｰｸ", "板厚", "幅", "長さ", "員数", "材質", "加工情報", "孔数", "孔径", "記事",
              "2", "10", "A", "B"]:
    fail("header %r" % header)
rows = {r[1]: dict(zip(header, r)) for r in lines[2:-1]}
want = {"G1": {"員数": "3", "A": "2", "B": "1", "孔数": "4", "孔径": "22"},
        "G2": {"員数": "3", "B": "3"}, "G3": {"員数": "1", "2": "1", "加工情報": "K"},
        "G6": {"員数": "4", "10": "4"}}
for mark, fields in want.items():
    for k, v in fields.items():
        if rows[mark][k] != v:
            fail("%s %s is %r, expected %r" % (mark, k, rows[mark][k], v))
if any(len(r) != 11 + 35 for r in lines[2:-1]):
    fail("a row line without 46 fields")
if lines[-1] != ["", "", "", "", "合計", "11"]:
    fail("total line %r" % lines[-1])
pdf = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", out + "/sheet.pdf", "-"],
                     capture_output=True, text=True, check=True).stdout
for word in ("合計", "D-1-7", "切板センター", "G6"):
    if word not in pdf:
        fail("the PDF does not show %s" % word)
if "切板発注書\n" in pdf.replace(" ", "\n"):
    fail("the title 切板発注書 alone was drawn")
check_pngs(out + "/sheet", 1)
print("count sheet: 6 rows, keys 2,10,A,B, total 11; ezdxf audit clean")
CHECK
