#!/usr/bin/env bash
# Side by side: the peak memory of opening a large drawing and of a whole sheet run on it. A
# generated drawing of PLATES plates (20 400 by default: 81 600 texts, 79 900 lines and 17 000
# circles) is opened by `zelvart --script` with nothing to do, then run through layout 3's order
# sheet as a user makes it at the panel (集計実行 over every plate, the sheet drawn) and saved as
# .zrw and .dxf. Prints the peak resident memory of each run in MiB (/usr/bin/time's maximum
# resident set size), the lowest of RUNS runs (1 by default).
#
#   bench/engine_peak_memory.sh ZELVART ZELVART_GENERATED_DRAWING [PLATES] [WORK_DIR] [RUNS]
#
# WORK_DIR (a temporary folder by default, removed afterwards) gets drawing.dxf, program/,
# open.script, sheet.script, sheet.zrw, sheet.dxf and the runs' logs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
# shellcheck source=tests/e2e/sheet_steps.sh
source "$root/tests/e2e/sheet_steps.sh"

[ $# -ge 2 ] || {
  echo "usage: engine_peak_memory.sh ZELVART ZELVART_GENERATED_DRAWING [PLATES] [WORK_DIR] [RUNS]" >&2
  exit 64
}
generator=$(realpath "$2")
plates=${3:-20400}
runs=${5:-1}
if [ -n "${4:-}" ]; then
  sheet_args "$1" /dev/null "$root" "$4"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  sheet_args "$1" /dev/null "$root" "$scratch"
fi

columns=$("$generator" "$plates" "$work/drawing.dxf" | awk '{ print $4 }')
rows=$(((plates + columns - 1) / columns))
sheet_window="-100 -100 $((columns * 800 + 100)) $((rows * 800 + 100))"
sheet_program "$work" 3

: >"$work/open.script"
cat >"$work/sheet.script" <<EOF
# Layout 3's order sheet of the generated drawing, saved as native drawing and as DXF.
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
set ComMenu_Form.Text5 K-100
set ComMenu_Form.Text15 D-1
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally $((columns * 800 + 1000)) 0 unique)

save sheet.zrw
save sheet.dxf
answer discard
EOF

# peak SCRIPT: the lowest peak of `runs` runs of zelvart on the drawing with SCRIPT, in KiB.
peak() {
  local script=$1 best="" kib run
  for ((run = 0; run < runs; ++run)); do
    (cd "$work" && /usr/bin/time -f "%M" -o "$work/${script%.script}.rss" \
        "$zelvart" --app-folder "$work/program" --script "$script" "$work/drawing.dxf") \
        >"$work/${script%.script}.log" 2>&1 || {
      echo "engine_peak_memory: zelvart failed on $script:" >&2
      sed 's/^/  /' "$work/${script%.script}.log" >&2
      exit 1
    }
    kib=$(tail -1 "$work/${script%.script}.rss")
    if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then best=$kib; fi
  done
  echo "$best"
}

open_kib=$(peak open.script)
sheet_kib=$(peak sheet.script)
awk -v plates="$plates" -v open="$open_kib" -v sheet="$sheet_kib" 'BEGIN {
  printf "%d plates: opening alone %.0f MiB; tally, layout 3 sheet, .zrw and .dxf %.0f MiB\n",
         plates, open / 1024, sheet / 1024
}'
