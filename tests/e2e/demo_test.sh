#!/usr/bin/env bash
# The demo as a test, on every sample drawing: run_demo.sh in a scratch work folder per sample;
# its checks decide.
#   demo_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for json in "$3"/samples/*.json; do
  sample=$(basename "$json" .json)
  mkdir -p "$4/$sample"
  "$here/run_demo.sh" "$1" "$2" "$3" "$4/$sample" "$sample"
done
