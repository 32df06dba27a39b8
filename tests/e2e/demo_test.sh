#!/usr/bin/env bash
# The demo as a test: run_demo.sh in a scratch work folder; its checks decide.
#   demo_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
mkdir -p "$4"
exec "$(dirname "$0")/run_demo.sh" "$1" "$2" "$3" "$4"
