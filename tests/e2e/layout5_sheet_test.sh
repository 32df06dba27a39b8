#!/usr/bin/env bash
# The layout-5 order sheets as a user makes them: the program runs on samples/beam-joints.dxf
# with a copy of the shipped program folder (mykey.dat 5), the sheet's option button clicked, the
# header fields typed, 集計実行, a window over the plates and the base point; the drawing is saved
# as .zrw and .dxf, its pages exported as PNG and PDF, and the outputs checked: the DXF passes
# ezdxf's audit, the pages are found through their print area, the PDF holds the title and the
# header values.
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
# Option 1 runs on the sketch sample (arrows, bends, plated plates, a disc), the others on the beam
# joints.
sample=beam-joints base="1900 0" unique=
case $option in
  1) button=Option3 sample=sketch-plates base="3200 0" unique=unique ;;
  2) button=Option4 ;;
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

$(sheet_tally $base $unique)

save sheet.zrw
save sheet.dxf
SCRIPT
sheet_zelvart "layout5_sheet_test: option $option" "$out" sheet.script \
  "$root/samples/$sample.dxf"
sheet_export "layout5_sheet_test: option $option" "$out" "$out/export.txt"
sheet_pages "layout5_sheet_test: option $option" "$out/export.txt"
sheet_audit layout5_sheet_test "$out/sheet.dxf"
text=$(pdftotext -raw -enc UTF-8 "$out/sheet.pdf" -)
# Option 1 shows the marks without the head symbol and a material legend.
wants="切板発注書 A-10 3階 鋼材商事 G1"
[ "$option" = 1 ] && wants="切板発注書 A-10 3階 鋼材商事 印-"
# shellcheck disable=SC2086  # one word each
sheet_pdf_has "layout5_sheet_test: option $option" "$text" $wants
if [ "$option" = 2 ]; then
  grep -q 2020年04月05日 <<<"$text" || { echo "layout5_sheet_test: no order date" >&2; exit 1; }
fi
echo "layout 5 option $option: $(cat "$out/export.txt"); ezdxf audit clean"
