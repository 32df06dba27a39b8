#!/usr/bin/env bash
# The layout-5 order sheets as a user makes them: the program runs on samples/beam-joints.dxf
# with a copy of the shipped program folder (mykey.dat 5), the sheet's option button clicked, the
# header fields typed, 集計実行, a window over the plates and the base point; the drawing is saved
# as .zrw and .dxf, its pages exported as PNG and PDF, and the outputs checked: the DXF passes
# ezdxf's audit, the pages are found through their print area, the PDF holds the title and the
# header values.
#   layout5_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR OPTION
set -euo pipefail
zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
mkdir -p "$4"
work=$(realpath "$4")
option=$5
out=$work/$option
rm -rf "$out"
mkdir -p "$out/program"
for entry in "$root"/install/*; do
  [ "$(basename "$entry")" = src ] || cp -r "$entry" "$out/program/"
done
cp "$root"/samples/program/data/* "$out/program/data/"
printf '5\r\n' >"$out/program/mykey.dat"
case $option in
  2) button=Option4 ;;
  3) button=Option5 ;;
  *) echo "layout5_sheet_test: unknown option $option" >&2; exit 2 ;;
esac

cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 of layout 5, option $option, of the sample drawing.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
select ComMenu_Form.Combo8 ガセット
advance 1000
click ComMenu_Form.$button
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text37 梁継手
set ComMenu_Form.Text38 第二工場
set ComMenu_Form.Text39 3F
set ComMenu_Form.Text33 A-10
set ComMenu_Form.Text35 G
set ComMenu_Form.Text23 タナカ
set ComMenu_Form.Text49 鋼材商事
set ComMenu_Form.Text10 2020/04/05

click ComMenu_Form.Command3
expect prompt 隅点１を指示
point -200 -200
expect prompt 隅点２を指示
expect box 警告 部品名が重複する answer no
expect box 確認 集計完了 answer ok
point 3000 1500

advance 1000
expect prompt 作図基準点を指示
expect box 確認 作図完了 answer ok
point 1900 0

save sheet.zrw
save sheet.dxf
SCRIPT
if ! (cd "$out" && "$zelvart" --app-folder "$out/program" --script sheet.script \
        "$root/samples/beam-joints.dxf") >"$out/zelvart.log" 2>&1; then
  echo "layout5_sheet_test: option $option: zelvart failed:" >&2
  sed 's/^/  /' "$out/zelvart.log" >&2
  exit 1
fi
"$export_tool" "$out/sheet.zrw" "$out/sheet" >"$out/export.txt" 2>"$out/export.log" || {
  echo "layout5_sheet_test: option $option: export failed:" >&2
  cat "$out/export.log" >&2
  exit 1
}
grep -q '^pages [1-9]' "$out/export.txt" || {
  echo "layout5_sheet_test: option $option: no page found: $(cat "$out/export.txt")" >&2
  exit 1
}
/usr/bin/python3 - "$out/sheet.dxf" <<'PY'
import sys
import ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    sys.exit("layout5_sheet_test: DXF audit: %s" % auditor.errors)
PY
text=$(pdftotext -raw -enc UTF-8 "$out/sheet.pdf" -)
for want in 切板発注書 A-10 3階 鋼材商事 G1; do
  grep -q "$want" <<<"$text" || {
    echo "layout5_sheet_test: option $option: the PDF lacks $want" >&2
    exit 1
  }
done
if [ "$option" = 2 ]; then
  grep -q 2020年04月05日 <<<"$text" || { echo "layout5_sheet_test: no order date" >&2; exit 1; }
fi
echo "layout 5 option $option: $(cat "$out/export.txt"); ezdxf audit clean"
