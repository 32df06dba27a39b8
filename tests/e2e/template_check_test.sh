#!/usr/bin/env bash
# Sheet templates a shop edited, as a user meets them: the shipped program folder with one
# template damaged (its row height 0 or missing, its column anchors gone, the file cut off half
# way, its width 0 or no number, its figure cell 0 wide, layout 7's margin negative, no number
# or so large that the frame falls outside the print area) is refused once the
# tally is done, before the base point is asked for, with one box (naming what is wrong, the
# parameter as written or the file) and no other, no placement is left running, and the saved
# drawing holds no sheet; and a plate of samples/beam-joints.dxf given three notes (red texts)
# shows each of them in the sheet's PDF.
#   template_check_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR [CASE...]
# CASE is 1-height, 1-no-height, 1-width-0, 1-width-nan, 1-cell-0, 6-anchors, 7-margin,
# 7-margin-nan, 7-margin-frame, 9-cut or 1-notes (all when none is given).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
shift 4
cases=("$@")
[ ${#cases[@]} -gt 0 ] ||
  cases=(1-height 1-no-height 1-width-0 1-width-nan 1-cell-0 6-anchors 7-margin 7-margin-nan
         7-margin-frame 9-cut 1-notes)

notes=("開先加工" "孔明け22φ" "現場溶接")

for case in "${cases[@]}"; do
  layout=${case%%-*}
  out=$work/$case
  rm -rf "$out"
  sheet_program "$out" "$layout"
  frm=$out/program/frm/f$layout-1.zrw
  drawing=$root/samples/beam-joints.dxf
  refusal=
  case $case in
    1-height) sed -i 's/"\$行高さ=12"/"$行高さ=0"/' "$frm"; refusal='$行高さ=0' ;;
    1-no-height) sed -i '/"\$行高さ=12"/d' "$frm"; refusal='行高さ($行高さ=)がありません' ;;
    1-width-0) sed -i 's/"\$横幅=420"/"$横幅=0"/' "$frm"; refusal='$横幅=0' ;;
    1-width-nan) sed -i 's/"\$横幅=420"/"$横幅=nan"/' "$frm"; refusal='$横幅=nan' ;;
    1-cell-0) sed -i 's/"\$図形領域横幅=34.5"/"$図形領域横幅=0"/' "$frm"; refusal='$図形領域横幅=0' ;;
    7-margin) sed -i 's/"\$余白=10"/"$余白=-5"/' "$frm"; refusal='$余白=-5' ;;
    7-margin-nan) sed -i 's/"\$余白=10"/"$余白=nan"/' "$frm"; refusal='$余白=nan' ;;
    7-margin-frame) sed -i 's/"\$余白=10"/"$余白=20"/' "$frm"; refusal='$余白=20' ;;
    6-anchors) sed -i -E '/"[$] ?[0-9]+ ?"$/d' "$frm"; refusal='列の位置' ;;
    9-cut) head -n $(($(wc -l <"$frm") / 2)) "$frm" >"$frm.half" && mv "$frm.half" "$frm"
           refusal="program/frm/f$layout-1.zrw" ;;
    1-notes)
      # Three red texts inside plate G1, one under the other right of its name, material,
      # thickness and count (the plate sketch copies them all into the figure cell).
      drawing=$out/notes.dxf
      /usr/bin/python3 - "$root/samples/beam-joints.dxf" "$drawing" "${notes[@]}" <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
name = next(t for t in msp.query("TEXT") if t.dxf.text == "G1")
x, y = name.dxf.insert.x, name.dxf.insert.y
for i, note in enumerate(sys.argv[3:]):
    msp.add_text(note, dxfattribs={"insert": (x + 75, y + 30 - 15 * i), "height": 8, "color": 1})
doc.saveas(sys.argv[2])
PY
      ;;
    *) echo "template_check_test: unknown case $case" >&2; exit 2 ;;
  esac

  tally=$(sheet_tally 1900 0)
  if [ -n "$refusal" ]; then
    # The refusal comes before the base point is asked for: nothing is placed.
    tally=$(sed -e '/^advance/,$d' <<<"$tally")
    tally+=$'\n'"expect box ｴﾗｰ \"$refusal\" answer ok"$'\n'"advance 1000"$'\n'"expect running"
  fi
  # The reader's own warning as the cut-off template opens at 集計実行.
  if [ "$case" = 9-cut ]; then
    tally=$(sed -e 's/^click ComMenu_Form.Command3$/expect box 警告 途中で終わっています answer ok\n&/' <<<"$tally")
  fi
  cat >"$out/sheet.script" <<SCRIPT
# 切板発注書 (case $case)
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text10 2020/04/05
$tally
save sheet.zrw
answer discard
SCRIPT
  sheet_zelvart "template_check_test: case $case" "$out" sheet.script "$drawing"
  if [ -n "$refusal" ]; then
    if grep -q '切板発注書' "$out/sheet.zrw"; then
      echo "$case: a sheet was drawn from the damaged template" >&2
      exit 1
    fi
  else
    sheet_export "template_check_test: case $case" "$out"
    sheet_pdf_has "template_check_test: case $case" "$(pdftotext "$out/sheet.pdf" - | tr -d ' ')" \
      "${notes[@]}"
  fi
done
