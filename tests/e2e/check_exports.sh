#!/usr/bin/env bash
# The parts-list drawings the in-process runs left in OUT, their rows read back and their DXF,
# checked against the samples' expected lists (the printed PDF is checked by the demo).
#   check_exports.sh ZELVART_SHEET_EXPORT SAMPLES_DIR OUT
set -euo pipefail
export_tool=$1 samples=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
for json in "$samples"/*.json; do
  name=$(basename "$json" .json)
  "$export_tool" "$out/$name-parts-list.zrw" "$out/$name-parts-list" >/dev/null
  /usr/bin/python3 "$here/check_outputs.py" "$json" "$samples/$name.dxf" \
    "$out/$name-parts-list.dxf" "$out/$name-parts-list" --no-pdf
done
