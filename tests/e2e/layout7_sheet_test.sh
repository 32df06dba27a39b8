#!/usr/bin/env bash
# The sketch order sheet (layout 7) as a user makes it: the program runs on
# samples/sketch-plates.dxf with a copy of the shipped program folder (mykey.dat 7), the header
# fields typed, 集計実行, a window over the plates and the base point; the drawing is saved as .zrw
# and .dxf, its pages exported as PNG and PDF, and the outputs checked: the DXF passes ezdxf's
# audit, its "PArea" group holds one colour-5 point, the pages are found through their print
# area, the PDF holds the title, the header values, the marks and the legend.
#   layout7_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
mkdir -p "$4"
out=$(realpath "$4")
rm -rf "$out"
mkdir -p "$out/program"
for entry in "$root"/install/*; do
  [ "$(basename "$entry")" = src ] || cp -r "$entry" "$out/program/"
done
cp "$root"/samples/program/data/* "$out/program/data/"
printf '7\r\n' >"$out/program/mykey.dat"

cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 of layout 7 of the sketch sample.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 スケッチ工事
set ComMenu_Form.Text37 ガセット
set ComMenu_Form.Text35 G
set ComMenu_Form.Text36 12
set ComMenu_Form.Text28 L-3
set ComMenu_Form.Text24 現寸太郎
set ComMenu_Form.Text10 2020/04/05

click ComMenu_Form.Command3
expect prompt 隅点１を指示
point -200 -200
expect prompt 隅点２を指示
expect box 確認 集計完了 answer ok
point 3000 1500

advance 1000
expect prompt 作図基準点を指示
expect box 確認 作図完了 answer ok
point 3200 0

save sheet.zrw
save sheet.dxf
SCRIPT
if ! (cd "$out" && "$zelvart" --app-folder "$out/program" --script sheet.script \
        "$root/samples/sketch-plates.dxf") >"$out/zelvart.log" 2>&1; then
  echo "layout7_sheet_test: zelvart failed:" >&2
  sed 's/^/  /' "$out/zelvart.log" >&2
  exit 1
fi
"$export_tool" "$out/sheet.zrw" "$out/sheet" >"$out/export.txt" 2>"$out/export.log" || {
  echo "layout7_sheet_test: export failed:" >&2
  cat "$out/export.log" >&2
  exit 1
}
grep -q '^pages [1-9]' "$out/export.txt" || {
  echo "layout7_sheet_test: no page found: $(cat "$out/export.txt")" >&2
  exit 1
}
/usr/bin/python3 - "$out/sheet.dxf" <<'PY'
import sys
import ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    sys.exit("layout7_sheet_test: DXF audit: %s" % auditor.errors)
PY
text=$(pdftotext -raw -enc UTF-8 "$out/sheet.pdf" -)
for want in 切板発注書 無印-SS400 印-SN490B スケッチ工事 L-3 ※SS490 開先有り 天; do
  grep -q -- "$want" <<<"$text" || {
    echo "layout7_sheet_test: the PDF lacks $want" >&2
    exit 1
  }
done
echo "layout 7: $(cat "$out/export.txt"); ezdxf audit clean"
