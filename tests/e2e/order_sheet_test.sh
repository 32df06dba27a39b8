#!/usr/bin/env bash
# The cut-plate order sheets as a user makes them: for layouts 1, 2, 3, 4 with option 3, 6, 8 and 9 the
# program runs on samples/beam-joints.dxf (layout 10 with option 2 on samples/marked-plates.dxf,
# the hole-diameter rule on and the scribe colour ticked) with a copy of the shipped program folder (its
# mykey.dat set to the layout), the header fields typed, 集計実行, a window over the plates and
# the base point; the drawing is saved as .zrw and .dxf, its pages exported as PNG and PDF and
# the outputs checked (check_order_sheet.py).
#   order_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR [CASE...]
# CASE is 1, 2, 3, 4-3, 6, 8, 9 or 10 (all when none is given). Writes WORK_DIR/<case>/: program/,
# sheet.script, sheet.zrw, sheet.dxf, sheet.pdf, sheet-N.png and zelvart.log; for layouts 1 and 2
# also 図面とｴｸｾﾙ/ and ｴｸｾﾙ/, each with the spreadsheet data file (home/Desktop/発注.gst) and
# the row pictures (frm/) of a run with that output target.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
shift 4
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(1 2 3 4-3 6 8 9 10)

# The area label holds the separators of the print area name: "," "$" "&".
label='D-1,$&2'

for case in "${cases[@]}"; do
  layout=${case%%-*}
  out=$work/$case
  rm -rf "$out"
  sheet_program "$out" "$layout"

  # The header fields each layout reads; the area label goes where the layout takes it from.
  case $case in
    1) header="set ComMenu_Form.Text4 切板センター
set ComMenu_Form.Text3 鉄骨工作課
set ComMenu_Form.Text11 $label"
       date=2020/04/05 ;;
    2) header="set ComMenu_Form.Text17 鋼材商事
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text18 A工区
set ComMenu_Form.Text3 鉄骨工作課
set ComMenu_Form.Text11 $label"
       date=令和２年０４月０５日 ;;
    3 | 4-3 | 6 | 8)
       header="set ComMenu_Form.Text5 K-100
set ComMenu_Form.Text15 $label
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text14 L-
set ComMenu_Form.Text23 タナカ
set ComMenu_Form.Text24 ｽｽﾞｷ
set ComMenu_Form.Text25 A班"
       if [ "$case" = 3 ]; then date=令和２年０４月０５日; else date=２０２０／０４／０５; fi ;;
    9)
       header="set ComMenu_Form.Text15 $label
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text14 L-
set ComMenu_Form.Text25 鋼板センター
set ComMenu_Form.Text43 鉄骨工作課
set ComMenu_Form.Text46 元請建設
set ComMenu_Form.Text47 A工区"
       date=２０２０／０４／０５ ;;
    10)
       header="set ComMenu_Form.Text5 K-100
set ComMenu_Form.Text15 $label
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text14 7
set ComMenu_Form.Text23 タナカ
set ComMenu_Form.Text24 ｽｽﾞｷ
set ComMenu_Form.Text48 サトウ
set ComMenu_Form.Text51 ヤマダ
set ComMenu_Form.Text53 イトウ
set ComMenu_Form.Text49 鋼材商事
set ComMenu_Form.Text52 KZ-1
set ComMenu_Form.Text18 A工区
set ComMenu_Form.Text54 工場
set ComMenu_Form.Text25 A班"
       date=２０２０／０４／０５ ;;
    *) echo "order_sheet_test: unknown case $case" >&2; exit 2 ;;
  esac
  # Layout 4 keeps its seven sheets apart by the layout option: option 3 is layout 3's sheet,
  # shown as typed (widened).
  option=
  # The CSV table of layouts 6, 8 and 9 carries the project name: a "," in it stays in its field,
  # a "!" stays as typed.
  project="3階 梁継手"
  case $case in 6 | 8) project="3階 梁継手,東" ;; 9) project="3階 梁継手,東!" ;; esac
  after=
  # Layout 10 numbers its pages on from the list number: 7 and two pages leave 9 in the box.
  # Its sample carries processing texts, "22φ" (the keyword editor's hole-diameter rule makes it
  # a shot mark) and scribe lines (the 罫書き column of option 2, scribe colour 5 ticked).
  sample=beam-joints base_point="1900 0" sheet_window=
  if [ "$case" = 10 ]; then
    sample=marked-plates base_point="14000 0 unique" sheet_window="-200 -600 13000 1500"
    after="expect text ComMenu_Form.Text14 9"
    option="click ComMenu_Form.Command5
click KeyWord_Form.Check2
set KeyWord_Form.Text21 18,22
advance 400
click KeyWord_Form.Command5
click ComMenu_Form.Option4
click ComMenu_Form.Check31
advance 1000"
  fi
  if [ "$case" = 4-3 ]; then
    option="click ComMenu_Form.Option5
advance 1000"
    date=２０２０／０４／０５
  fi

  # Layout 8 goes on to the cut-plate placement: its fill's box, the preview at the pointer
  # (nothing drawn yet), then the point.
  placement=
  if [ "$case" = 8 ]; then
    placement="expect box 確認 処理完了 answer ok
advance 1000
expect prompt 部材基準点をクリック
move 0 -1500
save cancelled.zrw
point 0 -1500
expect running"
  fi

  cat >"$out/sheet.script" <<EOF
# 切板発注書 (case $case) of the sample drawing, as a user makes it at the panel.
$(sheet_panel_start)
$option
set ComMenu_Form.Text2 $project
$header
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally $base_point)
$placement
$after

save sheet.zrw
save sheet.dxf
answer discard
EOF
  sheet_zelvart "order_sheet_test: case $case" "$out" sheet.script \
    "$root/samples/$sample.dxf"
  sheet_export "order_sheet_test: case $case" "$out"
  sheet_prints_from_dxf "order_sheet_test: case $case" "$out/sheet" "$out/program"
  /usr/bin/python3 "$here/check_order_sheet.py" "$case" "$root/samples/$sample.json" \
    "$out/sheet.dxf" "$out/sheet" "$date" "$label" "$project"
  if [ "$case" = 8 ]; then
    /usr/bin/python3 "$here/check_cut_plates.py" "$root/samples/beam-joints.json" \
      "$out/sheet.dxf" "$out/cancelled.zrw" "$out/sheet.zrw"
  fi

  # Layouts 1 and 2 also hand the sheet to the spreadsheet: once with the drawing, once without.
  # The data file goes to the desktop (HOME/Desktop here), the row pictures to frm/; both are
  # kept per run. The workbook the hand-off copies is a stand-in: only the data file is checked.
  [ "$case" = 1 ] || [ "$case" = 2 ] || continue
  : >"$out/program/frm/f1-1.xls"
  for target in 図面とｴｸｾﾙ ｴｸｾﾙ; do
    run=$out/$target
    mkdir -p "$run/home/Desktop"
    # Without the drawing the sheet follows the tally at once: no 集計完了, no base point.
    awk -v target="$target" '
      /^set ComMenu_Form.Text10 / {
        print; print "select ComMenu_Form.Combo7 " target; print "advance 1000"
        print "set ComMenu_Form.Text9 発注"; next
      }
      /^expect box 確認 集計完了/ {
        print target == "ｴｸｾﾙ" ? "expect box 確認 作成完了 answer ok" : $0; next
      }
      /作図基準点|^point 1900 0/ { if (target != "ｴｸｾﾙ") print; next }
      /作図完了/ { if (target != "ｴｸｾﾙ") print "expect box 確認 作成完了 answer ok"; next }
      /^save / { next }
      { print }
      END { print "answer discard" }
    ' "$out/sheet.script" >"$run/handoff.script"
    rm -f "$out"/program/frm/d*.EMF
    HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" \
      sheet_zelvart "order_sheet_test: case $case, $target" "$run" handoff.script \
      "$root/samples/beam-joints.dxf" "$out/program"
    mkdir -p "$run/frm"
    cp "$out"/program/frm/d*.EMF "$run/frm/" 2>/dev/null || true
  done
  /usr/bin/python3 "$here/check_handoff.py" "$root/samples/beam-joints.json" \
    "$out/図面とｴｸｾﾙ" "$out/ｴｸｾﾙ"
done
