#!/usr/bin/env bash
# A drawing named relative to the working folder: the program runs in the drawing's folder with
# "plan.zrw" as its drawing (the shipped program folder elsewhere): on layout 8 it draws the
# sheet and the cut plates with DXF出力 into the folder "." and saves the inputs (入力値保存);
# on layout 10 it exports the drawing with "図面と同じﾎﾙﾀﾞに保存する". The saved inputs, the export and the plates' files
# land beside the drawing, the boxes and the dialog name its folder as an absolute path, and
# nothing is written into the program folder. A second run types the name into the open-file
# dialog at start-up and meets the same folder.
#   relative_drawing_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "$out"
sheet_program "$out" 8
drawings="$out/drawings 3F"
mkdir -p "$drawings"

fail() {
  echo "relative_drawing_test: $*" >&2
  exit 1
}

# The sample as the native drawing plan.zrw.
echo "save $drawings/plan.zrw" >"$out/convert.script"
sheet_zelvart relative_drawing_test "$out" convert.script "$root/samples/beam-joints.dxf"
program_files_before=$(cd "$out/program" && find . -type f | sort)

cat >"$out/relative.script" <<SCRIPT
$(sheet_plates_with_dxf ".")

expect box 保存確認 $drawings/plan.ADW answer ok
click ComMenu_Form.Command6
answer discard
SCRIPT
sheet_zelvart relative_drawing_test "$drawings" "$out/relative.script" plan.zrw "$out/program"

# The drawing export belongs to layouts 9 and 10.
printf '10\r\n' >"$out/program/mykey.dat"
cat >"$out/export.script" <<SCRIPT
click ComMenu_Form.Command38
advance 200
expect text ZumenSave_Form.Text1 $drawings
click ZumenSave_Form.Option1
expect box 確認 出力完了!! answer ok
click ZumenSave_Form.Command1
SCRIPT
sheet_zelvart relative_drawing_test "$drawings" "$out/export.script" plan.zrw "$out/program"

[ -f "$drawings/plan.DXF" ] || fail "the export is not beside the drawing"
[ -f "$drawings/plan.ADW" ] || fail "the saved inputs are not beside the drawing"
stem=$(head -1 "$drawings/plan.ADW" | tr -d '\r')
[ "$stem" = "$drawings/plan" ] || fail "the saved inputs name the drawing \"$stem\""
plates=$(find "$drawings" -maxdepth 1 -name '*t *.DXF' | wc -l)
[ "$plates" -gt 0 ] || fail "no plate's DXF file beside the drawing"
sheet_audit relative_drawing_test "$drawings/plan.DXF"
written=$(cd "$out/program" && find . -type f -newer "$drawings/plan.zrw" \
  \( -iname '*.dxf' -o -iname '*.adw' -o -iname '*.zrw' \) | sort)
[ -z "$written" ] || fail "written into the program folder: $written"
program_files_after=$(cd "$out/program" && find . -type f | sort)
[ "$program_files_before" = "$program_files_after" ] ||
  fail "files appeared in the program folder: $(comm -13 <(echo "$program_files_before") \
<(echo "$program_files_after") | tr '\n' ' ')"

# The name typed into the open-file dialog at start-up.
cat >"$out/dialog.script" <<SCRIPT
expect dialog open plan.zrw
expect box 保存確認 $drawings/plan.ADW answer ok
click ComMenu_Form.Command6
click ComMenu_Form.Command38
advance 200
expect text ZumenSave_Form.Text1 $drawings
SCRIPT
rm "$drawings/plan.ADW"
if ! (cd "$drawings" && "$zelvart" --app-folder "$out/program" --script "$out/dialog.script") \
    >"$out/dialog.log" 2>&1; then
  sed 's/^/  /' "$out/dialog.log" >&2
  fail "the run with the name typed into the open-file dialog failed"
fi
[ -f "$drawings/plan.ADW" ] || fail "the saved inputs of the typed name are not beside the drawing"
echo "relative drawing: export, saved inputs and $plates plate files beside the drawing"
