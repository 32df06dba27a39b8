#!/usr/bin/env bash
# The order sheets of layouts 12 (material marks) and 13 (cut-method sections with the sketch
# strip) as a user makes them: the program runs on samples/grade-plates.dxf (32 plates of five
# steel grades) with a copy of the shipped program folder (mykey.dat set to the layout), the
# header fields, running number 12 and date 2024/05/03 typed, 集計実行, a window over the plates
# and the base point; the panel's running number then reads the next list number (15 after
# layout 12's three pages, 16 after layout 13's four sections, the first of them on two pages).
# The drawing is saved as .zrw and .dxf, exported as PNG and PDF and checked
# (check_sheet_12_13.py). With "full", layout 13 runs on the sample filled up to 255 layers: the
# layers of the sheet cannot be added, which one box says; the sheet is drawn all the same.
#   sheet_12_13_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR LAYOUT [full]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
layout=$5 full=${6:-}
case $layout in
  12) header="set ComMenu_Form.Text45 梁柱取合い
set ComMenu_Form.Text33 L-
set ComMenu_Form.Text48 タナカ"
      next=15 ;;
  13) header="set ComMenu_Form.Text3 梁柱取合い
set ComMenu_Form.Text4 A工区"
      next=16 ;;
  *) echo "sheet_12_13_test: unknown layout $layout" >&2; exit 2 ;;
esac
base_x=3200 base_y=0  # the sheet right of the plates
rm -rf "$out"/program
sheet_program "$out" "$layout"
drawing=$root/samples/grade-plates.dxf tally=$(sheet_tally $base_x $base_y unique) check_args=()
if [ "$full" = full ]; then
  drawing=$out/full-layers.dxf check_args=(--full-layers)
  /usr/bin/python3 - "$root/samples/grade-plates.dxf" "$drawing" <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
while len(doc.layers) < 255:
    doc.layers.add("L%03d" % len(doc.layers))
doc.saveas(sys.argv[2])
PY
  tally=$(sed 's/^expect box 確認 作図完了/expect box "" 画層設定に失敗しました answer ok\n&/' <<<"$tally")
fi

cat >"$out/sheet.script" <<SCRIPT
# The order sheet of layout $layout on the sample drawing, as a user makes it at the panel.
$(sheet_panel_start)
set ComMenu_Form.Text2 2階 梁柱取合い
set ComMenu_Form.Text26 K-100
$header
set ComMenu_Form.Text11 D-1
set ComMenu_Form.Text30 12
set ComMenu_Form.Text10 2024/05/03

$tally
expect text ComMenu_Form.Text30 $next

save sheet.zrw
save sheet.dxf
answer discard
SCRIPT
sheet_zelvart sheet_12_13_test "$out" sheet.script "$drawing"
# Layout 13 draws every plate at full size in a strip right of its pages, not on a page.
[ "$layout" = 13 ] && sheet_check_flags="--strips-right"
sheet_export sheet_12_13_test "$out"
sheet_prints_from_dxf sheet_12_13_test "$out/sheet" "$out/program"
/usr/bin/python3 "$here/check_sheet_12_13.py" "$layout" "$root/samples/grade-plates.json" \
  "$out/sheet.dxf" "$out/sheet" "$base_x" "$base_y" "${check_args[@]}"
