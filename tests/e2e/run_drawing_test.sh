#!/usr/bin/env bash
# A tally belongs to the drawing it was made on, and the tally flow's commands typed by name go
# through 集計実行's checks:
#   cut-plates: on layout 8 with DXF出力, samples/beam-joints.dxf is tallied, its sheet and cut
#               plates placed (one DXF file a plate); then samples/base-plates.dxf is opened and
#               GasetSakuzu and Buhinzu are typed: both refuse, the plate files keep beam-joints'
#               contents and base-plates gets no sheet;
#   cut-plates-again: on layout 8 with DXF出力, the cut-plate placement is left with Esc, the
#               sheet's CSV saved, then GasetSakuzu typed: it places the plates and writes the
#               plate files;
#   handoff:    on layout 1 with output ｴｸｾﾙ, no 工事名 and no workbook name, HaniSelect typed
#               refuses as 集計実行 does: no tally, no data file on the desktop.
#   run_drawing_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"

fail() {
  echo "run_drawing_test: $*" >&2
  exit 1
}
refusal=表示中の図面の集計ﾃﾞｰﾀがありません!!

# ---- cut-plates
out=$work/cut-plates
rm -rf "$out"
sheet_program "$out" 8
mkdir -p "$out/plates"
cat >"$out/run.script" <<SCRIPT
$(sheet_plates_with_dxf "$out/plates")
answer discard
open $root/samples/base-plates.dxf
advance 1000
save opened.zrw
expect box 警告 $refusal answer ok
exec GasetSakuzu
expect running
expect box 警告 $refusal answer ok
exec Buhinzu
expect running
save typed.zrw
SCRIPT
sheet_zelvart "run_drawing_test: cut-plates" "$out" run.script "$root/samples/beam-joints.dxf"
plates=$(find "$out/plates" -name '*.DXF' | wc -l)
[ "$plates" -gt 0 ] || fail "cut-plates: no plate file from the tally"
# Every plate file holds beam-joints' plate, none of base-plates' texts.
if grep -l "ｸﾞﾗｳﾄ孔" "$out/plates"/*.DXF >/dev/null 2>&1; then
  fail "cut-plates: a plate file holds base-plates' texts"
fi
cmp -s <(grep -v '^date\|^saved' "$out/opened.zrw") <(grep -v '^date\|^saved' "$out/typed.zrw") ||
  fail "cut-plates: the typed commands changed base-plates"

# ---- cut-plates-again
out=$work/cut-plates-again
rm -rf "$out"
sheet_program "$out" 8
mkdir -p "$out/plates" "$out/csv"
cat >"$out/run.script" <<SCRIPT
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
click ComMenu_Form.Check27
set ComMenu_Form.Text41 $out/plates
$(sheet_tally 1900 0)
expect box 確認 処理完了 answer ok
advance 1000
expect prompt 部材基準点をクリック
cancel
expect running
save left.zrw
click ComMenu_Form.Command47
set CsvSave_Form.Text2 $out/csv
set CsvSave_Form.Text1 sheet
expect box 確認 保存しました!! answer ok
click CsvSave_Form.Command10
expect box 確認 処理完了 answer ok
exec GasetSakuzu
expect prompt 部材基準点をクリック
expect box 確認 DXF出力完了 answer ok
point 0 -1500
expect running
save placed.zrw
answer discard
SCRIPT
sheet_zelvart "run_drawing_test: cut-plates-again" "$out" run.script "$root/samples/beam-joints.dxf"
[ -f "$out/csv/sheet.csv" ] || fail "cut-plates-again: no CSV file"
again=$(find "$out/plates" -name '*.DXF' | wc -l)
[ "$again" -eq "$plates" ] || fail "cut-plates-again: $again plate files, not $plates"
[ "$(wc -l <"$out/placed.zrw")" -gt "$(wc -l <"$out/left.zrw")" ] ||
  fail "cut-plates-again: no plates placed"

# ---- handoff
out=$work/handoff
rm -rf "$out"
sheet_program "$out" 1
mkdir -p "$out/home/Desktop"
cat >"$out/run.script" <<SCRIPT
$(sheet_panel_start)
select ComMenu_Form.Combo7 ｴｸｾﾙ
advance 1000
expect box 警告 工事名が不正です!! answer ok
click ComMenu_Form.Command3
expect running
expect box 警告 工事名が不正です!! answer ok
exec HaniSelect
expect running
SCRIPT
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
  sheet_zelvart "run_drawing_test: handoff" "$out" run.script "$root/samples/beam-joints.dxf"
written=$(find "$out/home" -name '*.gst' | wc -l)
[ "$written" -eq 0 ] || fail "handoff: a data file was written: $(find "$out/home" -name '*.gst')"
echo "run_drawing_test: $plates plate files kept; the typed commands refused"
