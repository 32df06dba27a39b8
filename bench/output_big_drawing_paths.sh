#!/usr/bin/env bash
# Side by side: time and peak memory of the output paths on big generated drawings, each case a
# run of `zelvart --script` of its own (so its peak is its own), beside a run of the same steps
# without the path; one pick on 20 400 plates from bench/engine_big_drawing_pick_bench.
#
#   bench/output_big_drawing_paths.sh [-t SECONDS] [-m MIB] [-n "600 2400 20400"] [-p PATHS]
#                                     BUILD [BUILD2]
#
# BUILD is a build folder (build/default): src/zelvart, zelvart_generated_drawing and, when built,
# bench/engine_big_drawing_pick_bench. With BUILD2 (e.g. a build of the change) each case runs
# with both. The paths, on the generated drawing of each number of plates:
#   dxf       layout 8's sheet and cut plates with DXF出力 (a file per plate), beside them
#             without DXF出力;
#   layout4   layout 4 option 1's sheet, beside the tally stopped at the sheet's base point;
#   rowpics   layout 1's sheet with the output target 図面とｴｸｾﾙ (the spreadsheet hand-off and
#             its row pictures), beside the target 図面;
#   print3    印刷 to PDF of layout 3's sheet (its drawing opened from .zrw), beside opening it;
#   print0    the same for the parts list.
# -p names the paths to run ("dxf layout4 rowpics print3 print0" by default).
# A path's time is its run's less the run beside it; its peak is its run's; the time and peak of
# the run beside it are in brackets. A run over -t SECONDS (600) is stopped ("stopped after N s"); each run may take
# -m MIB of address space (6144), so a run past it fails as the program does out of memory.
# Logs and files go to a temporary folder, removed afterwards (kept with KEEP=1).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
# shellcheck source=tests/e2e/sheet_steps.sh
source "$root/tests/e2e/sheet_steps.sh"

limit=600
memory_mib=6144
sizes="600 2400 20400"
paths="dxf layout4 rowpics print3 print0"
while getopts "t:m:n:p:" opt; do
  case $opt in
    t) limit=$OPTARG ;;
    m) memory_mib=$OPTARG ;;
    n) sizes=$OPTARG ;;
    p) paths=$OPTARG ;;
    *) exit 64 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: output_big_drawing_paths.sh [-t SECONDS] [-m MIB] [-n SIZES] [-p PATHS]" \
    "BUILD [BUILD2]" >&2
  exit 64
fi
builds=()
for b in "$@"; do builds+=("$(realpath "$b")"); done
scratch=$(mktemp -d)
if [ "${KEEP:-0}" = 1 ]; then
  echo "files in $scratch" >&2
else
  trap 'rm -rf "$scratch"' EXIT
fi

# run DIR SCRIPT DRAWING: zelvart of the build in $zelvart on DRAWING in DIR with SCRIPT and a
# fresh program folder for the layout in DIR/layout (a run keeps the panel's settings there);
# prints "SECONDS KIB", or "stopped" / "failed".
run() {
  local dir=$1 script=$2 drawing=$3 rc=0
  rm -rf "$dir/program"
  sheet_program "$dir" "$(cat "$dir/layout")"
  (
    cd "$dir"
    ulimit -v $((memory_mib * 1024))
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" timeout "$limit" \
      /usr/bin/time -f "%e %M" -o "$dir/run.time" \
      "$zelvart" --app-folder "$dir/program" --script "$script" "$drawing"
  ) >"$dir/${script%.script}.log" 2>&1 || rc=$?
  if [ "$rc" = 124 ]; then
    echo stopped
  elif [ "$rc" != 0 ]; then
    echo failed
  else
    tail -1 "$dir/run.time"
  fi
}

# head_lines LAYOUT_LINES: the panel set up for a tally, with extra lines.
head_lines() {
  sheet_panel_start
  echo "set ComMenu_Form.Text2 3階 梁継手"
  echo "$1"
}

# tally_lines: 集計実行 over every plate up to the question for the sheet's base point.
tally_lines() {
  sheet_tally "$base_x" 0 unique | sed '/expect box 確認 作図完了/,$d'
}

# case_scripts PATH DIR: DIR/path.script and DIR/beside.script of the path; DIR/program is the
# program folder of the layout, DIR/drawing what both open.
case_scripts() {
  local path=$1 dir=$2 layout out
  case $path in
    dxf) layout=8 ;; layout4) layout=4 ;; rowpics) layout=1 ;; print3) layout=3 ;; print0) layout=0 ;;
  esac
  rm -rf "$dir"
  mkdir -p "$dir/home/Desktop" "$dir/out"
  echo "$layout" >"$dir/layout"
  case $path in
    dxf)
      for out in path beside; do
        {
          if [ "$out" = path ]; then
            head_lines "click ComMenu_Form.Check27
set ComMenu_Form.Text41 $dir/out"
          else
            head_lines ""
          fi
          sheet_tally "$base_x" 0 unique
          echo "expect box 確認 処理完了 answer ok"
          echo "advance 1000"
          echo "expect prompt 部材基準点をクリック"
          [ "$out" = path ] && echo "expect box 確認 DXF出力完了 answer ok"
          echo "point 0 -1500"
          echo "expect running"
          echo "answer discard"
        } >"$dir/$out.script"
      done
      ;;
    layout4)
      { head_lines ""; sheet_tally "$base_x" 0 unique; echo "answer discard"; } >"$dir/path.script"
      { head_lines ""; tally_lines; echo "cancel"; echo "answer discard"; } >"$dir/beside.script"
      ;;
    rowpics)
      for out in path beside; do
        {
          if [ "$out" = path ]; then
            head_lines "select ComMenu_Form.Combo7 図面とｴｸｾﾙ
advance 1000
set ComMenu_Form.Text9 発注"
          else
            head_lines "select ComMenu_Form.Combo7 図面
advance 1000"
          fi
          tally_lines
          [ "$out" = path ] && echo "expect box 警告 \"$dir/home/Desktop/発注.gst\" answer ok"
          [ "$out" = beside ] && echo "expect box 確認 作図完了 answer ok"
          echo "point $base_x 0"
          echo "answer discard"
        } >"$dir/$out.script"
      done
      ;;
  esac
}

# print_case LAYOUT DIR DRAWING: DIR/sheet.zrw (the layout's sheet of DRAWING, made with the
# build in $zelvart) and the scripts printing it and opening it alone; false when the sheet
# could not be made.
print_case() {
  local layout=$1 dir=$2 drawing=$3 pages
  rm -rf "$dir"
  mkdir -p "$dir/home/Desktop"
  echo "$layout" >"$dir/layout"
  { head_lines ""; sheet_tally "$base_x" 0 unique; echo "save sheet.zrw"; echo "answer discard"; } \
    >"$dir/make.script"
  [ "$(run "$dir" make.script "$drawing")" != stopped ] && [ -f "$dir/sheet.zrw" ] || return 1
  pages=$(sheet_print_area_pages "$dir/sheet.zrw")
  [ -n "$pages" ] || return 1
  sheet_print_script "$dir/sheet.pdf" "$pages" >"$dir/path.script"
  : >"$dir/beside.script"
}

# cell PATH_RESULT BESIDE_RESULT: "time s (beside s), peak MiB (beside MiB)".
cell() {
  case $1 in
    stopped) echo "stopped after $limit s" ;;
    failed) echo "failed (out of memory?)" ;;
    *) awk -v a="$1" -v b="$2" 'BEGIN {
         split(a, p, " "); split(b, q, " ")
         if (b == "stopped" || b == "failed") { printf "%.1f s, %.0f MiB", p[1], p[2] / 1024 }
         else { printf "%.1f s (%.1f), %.0f MiB (%.0f)", p[1] - q[1], q[1], p[2] / 1024, q[2] / 1024 }
       }' ;;
  esac
}

printf '%-8s %7s' path plates
for b in "${builds[@]}"; do printf ' | %-32s' "$(basename "$(dirname "$b")")/$(basename "$b")"; done
echo
for plates in $sizes; do
  drawing=$scratch/drawing-$plates.dxf
  columns=$("${builds[0]}/zelvart_generated_drawing" "$plates" "$drawing" | awk '{ print $4 }')
  rows=$(((plates + columns - 1) / columns))
  sheet_window="-100 -100 $((columns * 800 + 100)) $((rows * 800 + 100))"
  base_x=$((columns * 800 + 1000))
  for path in $paths; do
    printf '%-8s %7s' "$path" "$plates"
    for b in "${builds[@]}"; do
      zelvart=$b/src/zelvart
      dir=$scratch/$(basename "$b")-$path-$plates
      if [ "${path#print}" != "$path" ]; then
        if ! print_case "${path#print}" "$dir" "$drawing"; then
          printf ' | %-32s' "sheet not made: stopped or failed"
          continue
        fi
        opened=$dir/sheet.zrw
      else
        case_scripts "$path" "$dir"
        opened=$drawing
      fi
      result=$(run "$dir" path.script "$opened")
      beside=$(run "$dir" beside.script "$opened")
      printf ' | %-32s' "$(cell "$result" "$beside")"
    done
    echo
  done
done

for b in "${builds[@]}"; do
  pick=$b/bench/engine_big_drawing_pick_bench
  [ -x "$pick" ] || continue
  echo "pick, 20 400 plates ($(basename "$b")):"
  "$pick" --benchmark_format=console 2>/dev/null | grep '^BM_' | sed 's/^/  /'
done
