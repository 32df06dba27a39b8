#!/usr/bin/env bash
# A layout option the settings file remembers but the installation does not offer, as a user
# meets it: the shipped program folder for layout 10 (options "1" and "2") with a settings file
# that remembers option "3" (an older panel's) starts with option "1" and its template, and
# 集計実行 asks for the range without a box (an unexpected box stops the run).
#   layout_option_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
sheet_args "$@"
out=$work
rm -rf "$out/program"
sheet_program "$out" 10
ini=$out/program/ZelvartPro.INI
LC_ALL=C sed -i -e 's/^zOption3=True/zOption3=False/' -e 's/^zOption5=False/zOption5=True/' "$ini"
grep -q '^zOption5=True' "$ini" || { echo "layout_option_test: zOption5 not set in $ini" >&2; exit 1; }

first_template=$(printf '切板発注書%30s$f10-1' '')
cat >"$out/option.script" <<SCRIPT
# Layout 10 remembering option 3, which it does not offer.
$(sheet_panel_start)
expect text ComMenu_Form.Combo4 $first_template
set ComMenu_Form.Text2 3階 梁継手
click ComMenu_Form.Command3
expect prompt 隅点１を指示
cancel
expect running
SCRIPT
sheet_zelvart "layout_option_test" "$out" option.script "$root/samples/beam-joints.dxf"
echo "layout option: option 1 and its template, the range asked for without a box"
