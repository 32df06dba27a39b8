#!/usr/bin/env bash
# The order sheet by drawing number (layout 11) on plates whose holes are drawn in the outline
# colour, as shops often draw them: G31 with a hole at its centre, G32 with a hole near the end
# where its count text stands, and G33 drawn twice, each copy with count texts of its own. Every
# count text stands beside its plate, in the shot colour. The drawing is written by ezdxf; the
# program runs with a copy of the shipped program folder (mykey.dat 11), the shot colour ticked,
# 集計実行, a window and the base point. The CSV table item of the saved drawing gives each row
# the pieces of every count text beside its plates, and the total their sum.
#   count_sheet_holes_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "${out:?}"/*
sheet_program "$out" 11

/usr/bin/python3 - "$out/holes.dxf" <<'DRAW'
import sys
import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()

# DXF colour indices of the program's colours: outline 3 (green), texts 2 (red), shot 4 (yellow).
OUTLINE, TEXT, SHOT = 3, 1, 2

def plate(x, name, hole=None):
    """A plate 400 x 200 at x in the outline colour, its texts inside, an optional hole
    (cx, cy, r) in the outline colour too."""
    corners = [(x, 0), (x + 400, 0), (x + 400, 200), (x, 200)]
    for a, b in zip(corners, corners[1:] + corners[:1]):
        msp.add_line(a, b, dxfattribs={"color": OUTLINE})
    if hole:
        msp.add_circle((x + hole[0], hole[1]), hole[2], dxfattribs={"color": OUTLINE})
    for y, text in ((150, name), (120, "SS400"), (90, "PL-12"), (60, "1枚")):
        msp.add_text(text, dxfattribs={"height": 7, "color": TEXT, "insert": (x + 20, y)})

def count(x, y, text):
    msp.add_text(text, dxfattribs={"height": 7, "color": SHOT, "insert": (x, y)})

plate(0, "G31", (200, 100, 30))      # the hole's centroid is the plate's
count(420, 95, "A　2枚")
plate(600, "G32", (360, 100, 20))    # the hole lies nearer the text than the plate's centroid
count(1020, 95, "A　3枚")
plate(1200, "G33")
count(1620, 95, "A　4枚")
plate(1800, "G33")                   # the same part drawn again
count(2220, 95, "A　5枚")
count(2220, 60, "B　1枚")
doc.saveas(sys.argv[1])
DRAW

cat >"$out/sheet.script" <<SCRIPT
click ComMenu_Form.Check15
click ComMenu_Form.Check16
click ComMenu_Form.Check24
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 穴のあるｶﾞｾｯﾄ

$(sheet_tally 4000 0)
save sheet.zrw
answer discard
SCRIPT
sheet_zelvart count_sheet_holes_test "$out" sheet.script "$out/holes.dxf"

/usr/bin/python3 - "$out/sheet.zrw" <<'CHECK'
import csv, re, sys

def fail(why):
    print("count_sheet_holes_test: " + why, file=sys.stderr)
    sys.exit(1)

with open(sys.argv[1], encoding="utf-8") as f:
    tables = sorted(set(re.findall(r'"(CArea[^"]*)"', f.read())))
if len(tables) != 1:
    fail("CSV table items %r" % tables)
lines = list(csv.reader(tables[0].split("$", 1)[1].split("$")))
header = lines[1]
if header[11:] != ["A", "B"]:
    fail("keys %r" % header[11:])
rows = {r[1]: dict(zip(header, r)) for r in lines[2:-1]}
want = {"G31": ("2", "2", ""), "G32": ("3", "3", ""), "G33": ("10", "9", "1")}
got = {mark: (r["員数"], r["A"], r["B"]) for mark, r in rows.items()}
if got != want:
    fail("rows (員数, A, B) %r, expected %r" % (got, want))
if lines[-1] != ["", "", "", "", "合計", "15"]:
    fail("total line %r" % lines[-1])
print("count sheet with holes: G31 2, G32 3, G33 9 + 1, total 15")
CHECK
