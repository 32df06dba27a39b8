#!/usr/bin/env bash
# The spreadsheet hand-off of an order sheet (layout 1, 図面とｴｸｾﾙ) as a user meets it on
# samples/beam-joints.dxf: the run says it is done only after the files are written.
#   handoff_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
# Three runs, each in WORK_DIR/<case>/ with its own program folder and HOME:
#   standard: the shipped program folder (no workbook template) and no desktop folder yet: one
#             warning names the data file written on the desktop made for it; no 作成完了;
#   template: a workbook template installed, no desktop folder yet: 作成完了 says where the files
#             went; the data file, the workbook copy and the row pictures are there;
#   blocked:  a file where the desktop folder belongs: the sheet is drawn, then one error says
#             the data file cannot be written; no 作成完了, and the file is left as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"

fail() {
  echo "handoff_test: $1" >&2
  exit 1
}

# handoff_script BOX: the script of one run; BOX is the box expected when the base point is given
# (the warning and the end message are recognised by the path they name).
handoff_script() {
  cat <<EOF2
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text10 2020/04/05
select ComMenu_Form.Combo7 図面とｴｸｾﾙ
advance 1000
set ComMenu_Form.Text9 発注
click ComMenu_Form.Command3
expect prompt 隅点１を指示
point -200 -200
expect prompt 隅点２を指示
expect box 警告 部品名が重複する answer no
expect box 確認 集計完了 answer ok
point 3000 1500

advance 1000
expect prompt 作図基準点を指示
$1
point 1900 0
save sheet.zrw
answer discard
EOF2
}

for case in standard template blocked; do
  out=$work/$case
  rm -rf "$out"
  sheet_program "$out" 1
  mkdir -p "$out/home"
  desktop=$out/home/Desktop
  case $case in
    standard)
      box="expect box 警告 \"$desktop/発注.gst\" answer ok" ;;
    template)
      : >"$out/program/frm/f1-1.xls"
      box="expect box 確認 \"$desktop\" answer ok" ;;
    blocked)
      : >"$desktop"
      box="expect box ｴﾗｰ ｴｸｾﾙ用ﾃﾞｰﾀの書き込みに失敗しました!! answer ok" ;;
  esac
  handoff_script "$box" >"$out/handoff.script"
  HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
    sheet_zelvart "handoff_test: $case" "$out" handoff.script "$root/samples/beam-joints.dxf"

  pictures=$(find "$out/program/frm" -name 'd*.EMF' | wc -l)
  case $case in
    standard | template)
      [ -f "$desktop/発注.gst" ] || fail "$case: no data file on the desktop"
      head -c 40 "$desktop/発注.gst" | iconv -f CP932 -t UTF-8 | grep -q '^3階 梁継手' ||
        fail "$case: the data file does not begin with the project name"
      [ "$pictures" -gt 0 ] || fail "$case: no row picture in frm/"
      grep -q "^Sheet1,29,17,$out/program/frm/d29.EMF" <(iconv -f CP932 -t UTF-8 "$desktop/発注.gst") ||
        fail "$case: the first row's picture is not in the data file"
      ;;&
    standard) [ ! -e "$desktop/発注.xls" ] || fail "standard: a workbook copy without a template" ;;
    template) [ -f "$desktop/発注.xls" ] || fail "template: no workbook copy" ;;
    blocked)
      [ -f "$desktop" ] && [ ! -s "$desktop" ] ||
        fail "blocked: the file in the desktop's place was touched"
      # The hand-off's failure leaves the sheet: the saved drawing holds its order-sheet block.
      grep -q '切板発注書' "$out/sheet.zrw" || fail "blocked: the sheet was not drawn"
      ;;
  esac
done
echo "handoff_test: standard, template and blocked runs as expected"
