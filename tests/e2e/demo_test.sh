#!/usr/bin/env bash
# The demo as a test, on every sample drawing: run_demo.sh in a scratch work folder per sample;
# its checks decide; beam-joints' parts list printed again from its saved .zrw and .dxf. Then
# beam-joints once more, answering Yes to the question about plates that
# share a part name: the marks are shown (GasetDisp), 終了 ends the look, and the parts list
# comes out the same.
#   demo_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
zelvart=$(realpath "$1")
for json in "$3"/samples/*.json; do
  sample=$(basename "$json" .json)
  mkdir -p "$4/$sample"
  "$here/run_demo.sh" "$1" "$2" "$3" "$4/$sample" "$sample"
done
# The parts list saved as DXF prints from the reopened file as from the native one.
sheet_prints_from_dxf "demo: beam-joints" "$4/beam-joints/out/demo-parts-list" \
  "$4/beam-joints/out/program"

mkdir -p "$4/look-at-duplicates"
script=$4/look-at-duplicates/look.script
awk '
  /部品名が重複する/ { sub(/answer no/, "answer yes"); print; next }
  /集計完了/ { next }
  /^point 13000 1500/ {
    print
    print "advance 1000"
    print "expect running GasetDisp"
    print "expect prompt 確認後、終了ﾎﾞﾀﾝを押下"
    print "button 1"
    print "expect running"
    next
  }
  { print }
' "$3/samples/demo.script" >"$script"
grep -q 'expect running GasetDisp' "$script"
"$here/run_demo.sh" "$1" "$2" "$3" "$4/look-at-duplicates" beam-joints "$script"
