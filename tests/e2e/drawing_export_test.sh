#!/usr/bin/env bash
# The drawing export dialog as a user meets it: the program runs with a copy of the shipped
# program folder (mykey.dat 10) on a copy of samples/beam-joints.dxf under a folder with a blank
# and a name with two dots, makes layout 10's order sheet, then opens the dialog with PDF出力.
# The folder box follows the drawing and 参照 is disabled; JWW, JWC and DWG are refused with a
# box and write nothing; a write that fails (a folder where the file must be, a read-only old
# file) shows the engine's box, keeps the dialog open and the old file as it was; DXF is written
# as <name>.DXF beside the drawing; the PDF option hands over to the PDF dialog. The written file
# passes ezdxf's audit, keeps the layers, colours and the print area group of the drawing
# (check_drawing_export.py) and renders to the same pictures as the drawing itself.
#   drawing_export_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
[ -d "$out/readonly" ] && chmod -R u+w "$out/readonly"
rm -rf "$out"
sheet_program "$out" 10

drawings="$out/図面 3F"
mkdir -p "$drawings" "$out/blocked/beam-joints.rev.DXF" "$out/readonly"
cp "$root/samples/beam-joints.dxf" "$drawings/beam-joints.rev.dxf"
echo "an older export" >"$out/readonly/beam-joints.rev.DXF"
chmod 444 "$out/readonly/beam-joints.rev.DXF"
old_sum=$(sha256sum <"$out/readonly/beam-joints.rev.DXF")

refuse() {  # refuse OPTION TYPE: the script lines of a type without a writer
  echo "click ZumenSave_Form.$1"
  echo "expect box 警告 このﾌﾟﾛｸﾞﾗﾑは次の形式で書き込めません: $2 answer ok"
  echo "click ZumenSave_Form.Command1"
}

cat >"$out/export.script" <<SCRIPT
# Layout 10's order sheet, then the drawing exported through the dialog.
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text5 K-100
set ComMenu_Form.Text15 D-1
set ComMenu_Form.Text14 7
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally 1900 0)
save $out/original.zrw

click ComMenu_Form.Command38
advance 200
expect text ZumenSave_Form.Text1 $drawings
expect disabled ZumenSave_Form.Command2
$(refuse Option2 JWW)
$(refuse Option3 JWC)
$(refuse Option6 DWG)

click ZumenSave_Form.Option1
click ZumenSave_Form.Check1
advance 200
expect enabled ZumenSave_Form.Command2
set ZumenSave_Form.Text1 $out/blocked
expect box ｴﾗｰ 保存できませんでした: $out/blocked/beam-joints.rev.DXF answer ok
click ZumenSave_Form.Command1
set ZumenSave_Form.Text1   $out/readonly/  
expect box ｴﾗｰ 読み取り専用のﾌｧｲﾙです answer ok
click ZumenSave_Form.Command1

click ZumenSave_Form.Check1
advance 200
expect text ZumenSave_Form.Text1 $drawings
expect box 確認 出力完了!! answer ok
click ZumenSave_Form.Command1

click ComMenu_Form.Command38
advance 200
click ZumenSave_Form.Option5
click ZumenSave_Form.Command1
expect text PDFOut_Form.Command2 PDF出力
answer discard
SCRIPT
sheet_zelvart drawing_export_test "$out" export.script "$drawings/beam-joints.rev.dxf"

exported="$drawings/beam-joints.rev.DXF"
for type in JWW JWC DWG; do
  if compgen -G "$drawings/*.$type" >/dev/null || compgen -G "$out/*.$type" >/dev/null; then
    echo "drawing_export_test: a $type file was written" >&2
    exit 1
  fi
done
[ -d "$out/blocked/beam-joints.rev.DXF" ] || {
  echo "drawing_export_test: the folder in the file's place is gone" >&2
  exit 1
}
[ "$(sha256sum <"$out/readonly/beam-joints.rev.DXF")" = "$old_sum" ] || {
  echo "drawing_export_test: the read-only old file changed" >&2
  exit 1
}
if compgen -G "$out/blocked/.*tmp-*" >/dev/null || compgen -G "$out/readonly/.*tmp-*" >/dev/null; then
  echo "drawing_export_test: a temporary file was left behind" >&2
  exit 1
fi
sheet_audit drawing_export_test "$exported"
/usr/bin/python3 "$here/check_drawing_export.py" "$drawings/beam-joints.rev.dxf" "$exported"

# The export renders as the drawing itself: the same pages (found through its print area group)
# and the same pictures.
"$export_tool" "$out/original.zrw" "$out/original" >"$out/original.txt" 2>"$out/export.log"
"$export_tool" "$exported" "$out/exported" >"$out/exported.txt" 2>>"$out/export.log"
sheet_pages drawing_export_test "$out/exported.txt"
cmp -s "$out/original.txt" "$out/exported.txt" || {
  echo "drawing_export_test: pages differ: $(cat "$out/original.txt") / $(cat "$out/exported.txt")" >&2
  exit 1
}
for png in "$out"/original-*.png; do
  twin=$out/exported-${png#"$out"/original-}
  cmp -s "$png" "$twin" || {
    echo "drawing_export_test: $twin does not render as $png" >&2
    exit 1
  }
done
echo "drawing export: $(cat "$out/exported.txt"); ezdxf audit clean"
