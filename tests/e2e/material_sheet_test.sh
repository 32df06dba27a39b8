#!/usr/bin/env bash
# The material-mark order sheet (layout 12) as a user makes it: the program runs on
# samples/beam-joints.dxf with a copy of the shipped program folder (mykey.dat 12), the header
# fields, running number 12 and date 2024/05/03 typed, 集計実行, a window over the plates and the
# base point; the panel's running number then reads 13. The drawing is saved as .zrw and .dxf,
# exported as PNG and PDF and checked (check_material_sheet.py).
#   material_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
mkdir -p "$4"
out=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"/program
mkdir -p "$out/program"
for entry in "$root"/install/*; do
  [ "$(basename "$entry")" = src ] || cp -r "$entry" "$out/program/"
done
cp "$root"/samples/program/data/* "$out/program/data/"
printf '12\r\n' >"$out/program/mykey.dat"

cat >"$out/sheet.script" <<'SCRIPT'
# The material-mark sheet of the sample drawing, as a user makes it at the panel.
click ComMenu_Form.Check15
click ComMenu_Form.Check16
select ComMenu_Form.Combo8 ガセット
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text26 K-100
set ComMenu_Form.Text45 梁継手
set ComMenu_Form.Text33 L-
set ComMenu_Form.Text48 タナカ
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
expect text ComMenu_Form.Text30 13

save sheet.zrw
save sheet.dxf
SCRIPT
if ! (cd "$out" && "$zelvart" --app-folder "$out/program" --script sheet.script \
        "$root/samples/beam-joints.dxf") >"$out/zelvart.log" 2>&1; then
  echo "material_sheet_test: zelvart failed:" >&2
  sed 's/^/  /' "$out/zelvart.log" >&2
  exit 1
fi
"$export_tool" "$out/sheet.zrw" "$out/sheet" >/dev/null 2>"$out/export.log" || {
  echo "material_sheet_test: export failed:" >&2
  cat "$out/export.log" >&2
  exit 1
}
/usr/bin/python3 "$here/check_material_sheet.py" "$root/samples/beam-joints.json" \
  "$out/sheet.dxf" "$out/sheet"
