#!/usr/bin/env bash
# The order sheets of layouts 12 (material marks) and 13 (cut-method sections with the sketch
# strip) as a user makes them: the program runs on samples/beam-joints.dxf with a copy of the
# shipped program folder (mykey.dat set to the layout), the header fields, running number 12 and
# date 2024/05/03 typed, 集計実行, a window over the plates and the base point; the panel's running
# number then reads the next list number (13 after layout 12's one page, 15 after layout 13's
# three sections). The drawing is saved as .zrw and .dxf, exported as PNG and PDF and checked
# (check_sheet_12_13.py).
#   sheet_12_13_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR LAYOUT
set -euo pipefail
zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
mkdir -p "$4"
out=$(realpath "$4")
layout=$5
case $layout in
  12) header="set ComMenu_Form.Text45 梁継手
set ComMenu_Form.Text33 L-
set ComMenu_Form.Text48 タナカ"
      next=13 ;;
  13) header="set ComMenu_Form.Text3 梁継手
set ComMenu_Form.Text4 A工区"
      next=15 ;;
  *) echo "sheet_12_13_test: unknown layout $layout" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"/program
mkdir -p "$out/program"
for entry in "$root"/install/*; do
  [ "$(basename "$entry")" = src ] || cp -r "$entry" "$out/program/"
done
cp "$root"/samples/program/data/* "$out/program/data/"
printf '%s\r\n' "$layout" >"$out/program/mykey.dat"

cat >"$out/sheet.script" <<SCRIPT
# The order sheet of layout $layout on the sample drawing, as a user makes it at the panel.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text26 K-100
$header
set ComMenu_Form.Text11 D-1
set ComMenu_Form.Text30 12
set ComMenu_Form.Text10 2024/05/03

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
expect text ComMenu_Form.Text30 $next

save sheet.zrw
save sheet.dxf
SCRIPT
if ! (cd "$out" && "$zelvart" --app-folder "$out/program" --script sheet.script \
        "$root/samples/beam-joints.dxf") >"$out/zelvart.log" 2>&1; then
  echo "sheet_12_13_test: zelvart failed:" >&2
  sed 's/^/  /' "$out/zelvart.log" >&2
  exit 1
fi
"$export_tool" "$out/sheet.zrw" "$out/sheet" >/dev/null 2>"$out/export.log" || {
  echo "sheet_12_13_test: export failed:" >&2
  cat "$out/export.log" >&2
  exit 1
}
/usr/bin/python3 "$here/check_sheet_12_13.py" "$layout" "$root/samples/beam-joints.json" \
  "$out/sheet.dxf" "$out/sheet"
