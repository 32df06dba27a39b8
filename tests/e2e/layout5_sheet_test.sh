#!/usr/bin/env bash
# The layout-5 order sheets as a user makes them: the program runs on a sample drawing
# (samples/sketch-plates.dxf, for option 2 samples/beam-joints.dxf) with a copy of the shipped
# program folder (mykey.dat 5), the sheet's option button clicked, the header fields typed,
# 集計実行, a window over the plates and the base point; the drawing is saved as .zrw and .dxf,
# its pages exported as PNG and PDF, and the outputs checked: the DXF passes ezdxf's audit, the
# pages are found through their print area, the PDF holds the title and the header values, and
# each option's own marks are where they belong.
#   layout5_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR OPTION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
option=$5
out=$work/$option
rm -rf "$out"
sheet_program "$out" 5
# Options 1 and 3 run on the sketch sample (arrows, bends, plates of two plating kinds, a disc),
# option 2 on the beam joints.
sample=sketch-plates base_x=3200 unique=unique
case $option in
  1) button=Option3 ;;
  2) button=Option4 sample=beam-joints base_x=1900 unique= ;;
  3) button=Option5 ;;
  *) echo "layout5_sheet_test: unknown option $option" >&2; exit 2 ;;
esac

cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 of layout 5, option $option, of the sample drawing.
$(sheet_panel_start)
click ComMenu_Form.$button
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text37 梁継手
set ComMenu_Form.Text38 第二工場
set ComMenu_Form.Text39 3F
set ComMenu_Form.Text33 A-10
set ComMenu_Form.Text35 G
set ComMenu_Form.Text36 A-10
set ComMenu_Form.Text23 タナカ
set ComMenu_Form.Text49 鋼材商事
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally "$base_x" 0 $unique)

save sheet.zrw
save sheet.dxf
answer discard
SCRIPT
sheet_zelvart "layout5_sheet_test: option $option" "$out" sheet.script \
  "$root/samples/$sample.dxf"
sheet_export "layout5_sheet_test: option $option" "$out" "$out/export.txt"
sheet_prints_from_dxf "layout5_sheet_test: option $option" "$out/sheet" "$out/program"
sheet_pages "layout5_sheet_test: option $option" "$out/export.txt"
sheet_audit layout5_sheet_test "$out/sheet.dxf"
text=$(pdftotext -raw -enc UTF-8 "$out/sheet.pdf" -)
# Option 1 shows the marks without the head symbol and a material legend.
wants="切板発注書 A-10 3階 鋼材商事 G1"
[ "$option" = 1 ] && wants="切板発注書 A-10 3階 鋼材商事 印-"
[ "$option" = 3 ] && wants="切板発注書 A-10 3階 鋼材商事 G53 組立メッキ 現場メッキ"
# shellcheck disable=SC2086  # one word each
sheet_pdf_has "layout5_sheet_test: option $option" "$text" $wants
if [ "$option" = 2 ]; then
  grep -q 2020年04月05日 <<<"$text" || { echo "layout5_sheet_test: no order date" >&2; exit 1; }
fi
if [ "$option" = 3 ]; then
  # A page per plating kind (none, 組立メッキ, 現場メッキ); each plated page names its kind with a
  # circle round the kind's digit, the page without plating has neither.
  grep -q '^pages 3 ' "$out/export.txt" || {
    echo "layout5_sheet_test: option 3: not three pages: $(cat "$out/export.txt")" >&2
    exit 1
  }
  /usr/bin/python3 - "$out/sheet.dxf" <<'PY'
import sys
import ezdxf

msp = ezdxf.readfile(sys.argv[1]).modelspace()
kinds = [t for t in msp.query("TEXT") if t.dxf.text in ("1 組立メッキ", "3 現場メッキ")]
circles = [c for c in msp.query("CIRCLE") if abs(c.dxf.radius - 35) < 1e-6]
if sorted(t.dxf.text for t in kinds) != ["1 組立メッキ", "3 現場メッキ"] or len(circles) != 2:
    sys.exit("layout5_sheet_test: option 3: kinds %s, %d kind circles"
             % ([t.dxf.text for t in kinds], len(circles)))
for t in kinds:
    x, y, h = t.dxf.insert[0], t.dxf.insert[1], t.dxf.height
    if not any(x < c.dxf.center[0] < x + h and abs(c.dxf.center[1] - (y + h / 2)) < 1e-6
               for c in circles):
        sys.exit("layout5_sheet_test: option 3: no circle round the digit of " + t.dxf.text)
PY
fi
if [ "$option" = 1 ]; then
  # Two pages (the plated plates first), the second numbered on; the notes, the disc, the
  # remarks of a material without a symbol, of SN400A (no symbol on this sheet either) and of one
  # marked "Ｍ：".
  grep -q '^pages 2 ' "$out/export.txt" || {
    echo "layout5_sheet_test: option 1: not two pages: $(cat "$out/export.txt")" >&2
    exit 1
  }
  sheet_pdf_has "layout5_sheet_test: option 1" "$text" A-11 ﾒｯｷ 曲げ90 '156(基準)' 開先有り φ200 \
    ※SS490 ※SN400A 現場溶接 ｼﾞｮｲﾝﾄ ※印-備考欄による
  # The drawn sheet (right of the plates): the side notes' dimension arrows, the plating capsule
  # round its text and the bend diagram in the bent plate's second row.
  /usr/bin/python3 - "$out/sheet.dxf" <<'PY'
import sys
import ezdxf

msp = ezdxf.readfile(sys.argv[1]).modelspace()
texts = [t for t in msp.query("TEXT") if t.dxf.insert[0] > 3100]
lines = [(l.dxf.start, l.dxf.end) for l in msp.query("LINE") if l.dxf.start[0] > 3100]
arcs = [a for a in msp.query("ARC") if a.dxf.center[0] > 3100]


def fail(why):
    sys.exit("layout5_sheet_test: option 1: " + why)


def one(text):
    found = [t.dxf.insert for t in texts if t.dxf.text == text]
    if len(found) != 1:
        fail("%d texts %s" % (len(found), text))
    return found[0]


def lines_in(x0, x1, y0, y1):
    return [l for l in lines if all(x0 <= p[0] <= x1 and y0 <= p[1] <= y1 for p in l)]


# A side note's arrow lies under it, within the note's height: the shaft and the barbs its arrows'
# barb counts give ("開先" two arrows of two barbs: 5 lines; "ﾚ形開先" two and one: 4 lines).
for note, count in (("開先", 5), ("ﾚ形開先", 4)):
    p = one(note)
    got = len(lines_in(p[0] - 8, p[0] + 8, p[1] - 3.5, p[1]))
    if got != count:
        fail("%d arrow lines under %s, expected %d" % (got, note, count))
# The capsule: two half circles either side of the text's middle, level with it, and two sides.
p = one("ﾒｯｷ")
ends = sorted((a.dxf.center[0], a.dxf.center[1]) for a in arcs if abs(a.dxf.radius - 2.1) < 1e-6)
if len(ends) != 2:
    fail("%d capsule ends" % len(ends))
middle = (ends[0][0] + ends[1][0]) / 2
level = all(abs(end[1] - p[1]) < 1e-6 for end in ends)
if not (level and p[0] < middle < p[0] + 3.5 * 1.5):
    fail("capsule %s not round the text at %s" % (ends, tuple(p)))
if len(lines_in(ends[0][0] - 0.1, ends[1][0] + 0.1, p[1] - 2.2, p[1] + 2.2)) != 2:
    fail("capsule sides missing")
# The bend diagram: its texts in the row under the bent plate's own row (20 high, its processing
# note 5 under the row's top).
y = one("曲げ90°")[1]
for text in ("90°", "156(基準)", "106"):
    q = one(text)
    if not (y - 35 < q[1] < y - 15):
        fail("%s at %s, not in the row under 曲げ90° at %s" % (text, tuple(q), y))
PY
fi
echo "layout 5 option $option: $(cat "$out/export.txt"); ezdxf audit clean"
