#!/usr/bin/env bash
# The sketch order sheet (layout 7) as a user makes it: the program runs on
# samples/sketch-plates.dxf with a copy of the shipped program folder (mykey.dat 7), the header
# fields typed, 集計実行, a window over the plates and the base point; the drawing is saved as .zrw
# and .dxf, its pages exported as PNG and PDF, and the outputs checked: the DXF passes ezdxf's
# audit, its "PArea" group holds one colour-5 point, the pages are found through their print
# area, the PDF holds the title, the header values, the marks and the legend.
#   layout7_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "$out"
sheet_program "$out" 7

cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 of layout 7 of the sketch sample.
$(sheet_panel_start)
set ComMenu_Form.Text2 スケッチ工事
set ComMenu_Form.Text37 ガセット
set ComMenu_Form.Text35 G
set ComMenu_Form.Text36 12
set ComMenu_Form.Text28 L-3
set ComMenu_Form.Text24 現寸太郎
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally 3200 0 unique)

save sheet.zrw
save sheet.dxf
answer discard
SCRIPT
sheet_zelvart layout7_sheet_test "$out" sheet.script "$root/samples/sketch-plates.dxf"
sheet_export layout7_sheet_test "$out" "$out/export.txt"
sheet_prints_from_dxf layout7_sheet_test "$out/sheet" "$out/program"
sheet_pages layout7_sheet_test "$out/export.txt"
sheet_audit layout7_sheet_test "$out/sheet.dxf"
text=$(pdftotext -raw -enc UTF-8 "$out/sheet.pdf" -)
sheet_pdf_has layout7_sheet_test "$text" \
  切板発注書 無印-SS400 印-SN490B 印-SN400A スケッチ工事 L-3 ※SS490 開先有り 天 ※φ200 ｼﾞｮｲﾝﾄ
echo "layout 7: $(cat "$out/export.txt"); ezdxf audit clean"
