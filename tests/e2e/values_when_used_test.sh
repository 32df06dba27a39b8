#!/usr/bin/env bash
# What is typed while a layout-8 run goes on counts where it is used, on a generated drawing of
# 15 plates: 工事名 changed at 作図基準点を指示 (to one holding "!" and "^") is the sheet's, its
# CSV table's, the CSV file's and its proposed name's, as typed; DXF出力 ticked and its
# folder typed at 部材基準点をクリック write the plate files there; once 元に戻す has removed the
# sheet, GasetSakuzu refuses and writes nothing, and やり直し makes the plates placeable again.
#   values_when_used_test.sh ZELVART ZELVART_SHEET_EXPORT ZELVART_GENERATED_DRAWING REPO_ROOT
#                            WORK_DIR
# Writes WORK_DIR/values/: drawing.dxf, program/, run.script, zelvart.log, placed.zrw, plates/,
# later/ and csv/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
generator=$(realpath "$3")
sheet_args "$1" "$2" "$4" "$5"
out=$work/values
rm -rf "$out"
mkdir -p "$out/plates" "$out/later" "$out/csv"
what="values_when_used_test"
fail() {
  echo "$what: $*" >&2
  exit 1
}

columns=$("$generator" 15 "$out/drawing.dxf" | awk '{ print $4 }')
rows=$(((15 + columns - 1) / columns))
sheet_program "$out" 8
refusal=表示中の図面の集計ﾃﾞｰﾀがありません!!

cat >"$out/run.script" <<EOF
$(sheet_panel_start)
set ComMenu_Form.Text2 PROJA
set ComMenu_Form.Text41 $out/later
click ComMenu_Form.Command3
expect prompt 隅点１を指示
point -100 -100
expect prompt 隅点２を指示
expect box 確認 集計完了 answer ok
point $((columns * 800 + 100)) $((rows * 800 + 100))
advance 1000
expect prompt 作図基準点を指示
set ComMenu_Form.Text2 梁!継^手
expect box 確認 作図完了 answer ok
point $((columns * 800 + 1000)) 0
expect box 確認 処理完了 answer ok
advance 1000
expect prompt 部材基準点をクリック
click ComMenu_Form.Check27
set ComMenu_Form.Text41 $out/plates
expect box 確認 DXF出力完了 answer ok
point 0 -3000
expect running
save placed.zrw
click ComMenu_Form.Command47
expect text CsvSave_Form.Text1 梁!継^手[1]
set CsvSave_Form.Text2 $out/csv
expect box 確認 保存しました!! answer ok
click CsvSave_Form.Command10
set ComMenu_Form.Text41 $out/later
exec _UNDO
exec _UNDO
expect box 警告 $refusal answer ok
exec GasetSakuzu
expect running
exec _REDO
expect box 確認 処理完了 answer ok
exec GasetSakuzu
expect prompt 部材基準点をクリック
cancel
answer discard
EOF
sheet_zelvart "$what" "$out" run.script "$out/drawing.dxf"

plates=$(find "$out/plates" -name '*.DXF' | wc -l)
[ "$plates" -eq 15 ] || fail "$plates plate files in the folder typed at the prompt, not 15"
later=$(find "$out/later" -type f | wc -l)
[ "$later" -eq 0 ] || fail "files written while the sheet was undone: $(ls "$out/later")"
grep -q PROJA "$out/placed.zrw" && fail "the sheet holds the 工事名 of 集計実行"
grep -qF '梁!継^手' "$out/placed.zrw" || fail "the sheet lacks the 工事名 typed at the base point"
grep -qF '梁！継^手' "$out/placed.zrw" && fail "the 工事名 typed at the base point is widened"
/usr/bin/python3 - "$out/csv/梁!継^手[1].csv" "$what" <<'PY'
import sys

path, what = sys.argv[1], sys.argv[2]
with open(path, encoding="cp932", newline="") as f:
    lines = f.read().split("\r\n")
# 工事名, the date, the header, 15 rows and the page total lines, the empty last line.
if lines[0] != "梁!継^手" or lines[2].split(",")[0] != "ﾏｰｸ" or len(lines) < 3 + 15 + 1:
    sys.exit("%s: the CSV file is not whole: %r" % (what, lines[:4]))
if lines[-1] != "":
    sys.exit("%s: the CSV file lacks its empty last line" % what)
print("%s: 15 plate files, the CSV of %d lines, nothing written while the sheet was undone" %
      (what, len(lines)))
PY
