#!/usr/bin/env bash
# The committed sample drawings are what their descriptions generate.
#   samples_current.sh ZELVART_SAMPLES SAMPLES_DIR SCRATCH_DIR
set -euo pipefail
gen=$1 samples=$2 scratch=$3
mkdir -p "$scratch"
status=0
for src in "$samples"/src/*.txt; do
  name=$(basename "$src" .txt)
  "$gen" "$src" "$scratch/$name" >/dev/null
  for ext in dxf zrw json; do
    if ! cmp -s "$scratch/$name.$ext" "$samples/$name.$ext"; then
      echo "samples/$name.$ext differs from what samples/src/$name.txt generates (run samples/generate)"
      status=1
    fi
  done
done
exit $status
