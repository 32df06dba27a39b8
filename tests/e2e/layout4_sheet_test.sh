#!/usr/bin/env bash
# The numbered cut-plate order sheets of layout 4 (options 1, 2, 4, 5, 6 and 7) as a user makes them: the
# program runs on samples/beam-joints.dxf with a copy of the shipped program folder (mykey.dat 4),
# the option picked, the header fields and the running number typed, and two sheets made in one
# session (集計実行, window, base point, twice) so the second numbers on from the first; the
# drawing is saved as .zrw and .dxf, its pages exported as PNG and PDF and checked
# (check_layout4_sheet.py). Options 2, 5 and 6 are also handed to the spreadsheet ("図面とｴｸｾﾙ") and the
# data file read back; option 7's first sheet is saved through the CSV save dialog and the file
# read back.
#   layout4_sheet_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
shift 4
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(1 2 4)

for option in "${options[@]}"; do
  case $option in
    1) button=Option3 ;;
    2) button=Option4 ;;
    4) button=Option6 ;;
    5) button=Option7 ;;
    6) button=Option8 ;;
    7) button=Option9 ;;
    *) echo "layout4_sheet_test: unknown option $option" >&2; exit 2 ;;
  esac
  out=$work/4-$option
  rm -rf "$out"
  sheet_program "$out" 4
  # Option 7's own header boxes, and its CSV table saved through the CSV save dialog.
  own=
  csv_save=
  if [ "$option" = 7 ]; then
    own="set ComMenu_Form.Text5 J-100
set ComMenu_Form.Text15 A棟
set ComMenu_Form.Text23 タナカ
set ComMenu_Form.Text25 A班
set ComMenu_Form.Text48 検査係
set ComMenu_Form.Text49 鋼材商事"
    mkdir -p "$out/csv"
    csv_save="click ComMenu_Form.Command47
set CsvSave_Form.Text2 $out/csv
set CsvSave_Form.Text1 sheet
expect box 確認 保存しました!! answer ok
click CsvSave_Form.Command10"
  fi

  run_sheet() {  # one tally and sheet at base point $1 $2, the panel's Text30 then $3
    sheet_tally "$1" "$2"
    cat <<EOF
advance 1000
expect text ComMenu_Form.Text30 $3
EOF
  }
  {
    cat <<EOF
# 切板発注書 of layout 4, option $option: two sheets of the sample drawing in one session.
$(sheet_panel_start)
click ComMenu_Form.$button
advance 1000
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text3 鉄骨工作課
set ComMenu_Form.Text4 切板センター
set ComMenu_Form.Text11 A-12
set ComMenu_Form.Text26 K-100
set ComMenu_Form.Text27 本体
set ComMenu_Form.Text28 L3
set ComMenu_Form.Text29 第1加工
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text31 鉄骨
set ComMenu_Form.Text42 BJ
set ComMenu_Form.Text44 梁継手
set ComMenu_Form.Text35 H1
set ComMenu_Form.Text45 大梁
set ComMenu_Form.Text34 二次A
set ComMenu_Form.Text24 現寸係
set ComMenu_Form.Text10 2024/05/01
set ComMenu_Form.Text30 7
$own
EOF
    # Option 7 pages by material: the sample's two materials make two pages a sheet, one above
    # the other, so the second sheet goes further down.
    if [ "$option" = 7 ]; then
      run_sheet 1900 0 9
      run_sheet 1900 -700 11
    else
      run_sheet 1900 0 8
      run_sheet 1900 -400 9
    fi
    echo "save sheet.zrw"
    echo "save sheet.dxf"
    echo "$csv_save"
    echo "answer discard"
  } >"$out/sheet.script"
  sheet_zelvart "layout4_sheet_test: option $option" "$out" sheet.script \
    "$root/samples/beam-joints.dxf"
  sheet_export "layout4_sheet_test: option $option" "$out"
  sheet_prints_from_dxf "layout4_sheet_test: option $option" "$out/sheet" "$out/program"
  /usr/bin/python3 "$here/check_layout4_sheet.py" "$option" "$root/samples/beam-joints.json" \
    "$out/sheet.dxf" "$out/sheet"
  if [ "$option" = 7 ]; then
    /usr/bin/python3 "$here/check_layout4_sheet.py" csv "$root/samples/beam-joints.json" \
      "$out/csv/sheet.csv"
  fi

  case $option in 2 | 5 | 6) ;; *) continue ;; esac
  # The same first sheet handed to the spreadsheet as well; its data file read back.
  run=$out/handoff
  mkdir -p "$run/home/Desktop"
  : >"$out/program/frm/f1-1.xls"  # the workbook the hand-off copies: a stand-in
  awk '
    /^set ComMenu_Form.Text10 / {
      print; print "select ComMenu_Form.Combo7 図面とｴｸｾﾙ"; print "advance 1000"
      print "set ComMenu_Form.Text9 発注"; next
    }
    /^click ComMenu_Form.Command3/ && ++runs == 2 { exit }
    /作図完了/ { print "expect box 確認 作成完了 answer ok"; next }
    { print }
    END { print "answer discard" }
  ' "$out/sheet.script" >"$run/handoff.script"
  HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" \
    sheet_zelvart "layout4_sheet_test: option $option hand-off" "$run" handoff.script \
    "$root/samples/beam-joints.dxf" "$out/program"
  /usr/bin/python3 "$here/check_layout4_sheet.py" handoff "$root/samples/beam-joints.json" \
    "$run/home/Desktop/発注.gst" "$option"
done
