#!/usr/bin/env bash
# The demo run: the program on a sample drawing, driven by samples/demo.script (which prints the
# parts list through 印刷 into a PDF file), the PNG pages of that PDF, the checks against the
# sample's expected list (the rows read back by the test helper) and a summary.
#   run_demo.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR [SAMPLE [SCRIPT]]
# Writes WORK_DIR/out/: program/ (a fresh copy of the program folder the run may change),
# demo-parts-list.zrw / .dxf (the drawing with its parts list), demo-parts-list.pdf (printed by
# the program), demo-parts-list-N.png (pdftoppm), demo-parts-list-rows.tsv,
# demo-parts-list-drawing.png and zelvart.log.
set -euo pipefail
zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
work=$(realpath "$4") sample=${5:-beam-joints} given_script=${6:-}
out=$work/out
drawing=$root/samples/$sample.dxf
[ -f "$drawing" ] || { echo "demo: no sample drawing $drawing" >&2; exit 1; }

# A fresh program folder: the shipped one next to the program, plus the samples' keyword set.
rm -rf "$out"
mkdir -p "$out/program"
exe_dir=$(dirname "$zelvart")
for entry in ZelvartPro.INI mykey.dat mylist.dat data frm bmp; do
  [ -e "$exe_dir/$entry" ] && cp -r "$exe_dir/$entry" "$out/program/"
done
mkdir -p "$out/program/data"
cp "$root"/samples/program/data/* "$out/program/data/"

# The script answers the question about plates sharing a part name; a sample without such plates
# never asks it.
script=$out/demo.script
if [ -n "$given_script" ]; then
  cp "$given_script" "$script"
elif /usr/bin/python3 -c 'import json, sys
rows = json.load(open(sys.argv[1], encoding="utf-8"))["rows"]
sys.exit(0 if any(len(r["plates"]) > 1 for r in rows) else 1)' "$root/samples/$sample.json"; then
  cp "$root/samples/demo.script" "$script"
else
  grep -v '部品名が重複する' "$root/samples/demo.script" >"$script"
fi

start=$(date +%s.%N)
set +e
(cd "$work" && "$zelvart" --app-folder "$out/program" --script "$script" \
  "$drawing") >"$out/zelvart.log" 2>&1
code=$?
set -e
end=$(date +%s.%N)
if [ $code -ne 0 ]; then
  echo "demo: zelvart stopped with code $code:" >&2
  sed 's/^/  /' "$out/zelvart.log" >&2
  exit 1
fi
[ -f "$out/demo-parts-list.pdf" ] || { echo "demo: the program printed no PDF" >&2; exit 1; }
pdftoppm -png -r 100 "$out/demo-parts-list.pdf" "$out/demo-parts-list"
# pdftoppm numbers pages with leading zeros from ten pages on; the checks count from 1.
for png in "$out"/demo-parts-list-0*.png; do
  [ -e "$png" ] || continue
  n=${png##*-}; n=${n%.png}; mv "$png" "$out/demo-parts-list-$((10#$n)).png"
done
mkdir -p "$out/check"
pages=$("$export_tool" "$out/demo-parts-list.zrw" "$out/check/sheet" 2>/dev/null)
mv "$out/check/sheet-rows.tsv" "$out/demo-parts-list-rows.tsv"
mv "$out/check/sheet-drawing.png" "$out/demo-parts-list-drawing.png"
rm -rf "$out/check"
/usr/bin/python3 "$root/tests/e2e/check_outputs.py" "$root/samples/$sample.json" "$drawing" \
  "$out/demo-parts-list.dxf" "$out/demo-parts-list"
awk -v p="$pages" -v s="$start" -v e="$end" 'BEGIN { printf "demo: parts list %s; the program ran %.2f s\n", p, e - s }'
echo "demo: wrote $out/demo-parts-list.zrw, .dxf, .pdf and demo-parts-list-1.png"
