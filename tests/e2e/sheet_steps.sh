# Steps the order-sheet scripts share; sourced by them, not run alone.
# Each script calls sheet_args with its own arguments first:
#   sheet_args ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
# which sets zelvart, export_tool, root and work (WORK_DIR made and resolved).

sheet_args() {
  zelvart=$(realpath "$1") export_tool=$(realpath "$2") root=$(realpath "$3")
  mkdir -p "$4"
  work=$(realpath "$4")
}

# sheet_program OUT LAYOUT: OUT/program as a copy of the shipped program folder (without its
# sources) with the sample data files, its mykey.dat set to LAYOUT.
sheet_program() {
  local out=$1 layout=$2 entry
  mkdir -p "$out/program"
  for entry in "$root"/install/*; do
    [ "$(basename "$entry")" = src ] || cp -r "$entry" "$out/program/"
  done
  cp "$root"/samples/program/data/* "$out/program/data/"
  printf '%s\r\n' "$layout" >"$out/program/mykey.dat"
}

# sheet_panel_start: the script lines that open the panel's plate tally (ガセット).
sheet_panel_start() {
  cat <<'SCRIPT'
click ComMenu_Form.Check15
click ComMenu_Form.Check16
select ComMenu_Form.Combo8 ガセット
advance 1000
SCRIPT
}

# sheet_tally X Y [unique]: the script lines of 集計実行, the window over the plates (the corners
# in sheet_window, "-200 -200 3000 1500" when unset) and the sheet's base point X Y. With
# "unique" no duplicate-name warning is expected.
sheet_tally() {
  local corners
  read -ra corners <<<"${sheet_window:--200 -200 3000 1500}"
  echo "click ComMenu_Form.Command3"
  echo "expect prompt 隅点１を指示"
  echo "point ${corners[0]} ${corners[1]}"
  echo "expect prompt 隅点２を指示"
  [ "${3:-}" = unique ] || echo "expect box 警告 部品名が重複する answer no"
  echo "expect box 確認 集計完了 answer ok"
  echo "point ${corners[2]} ${corners[3]}"
  echo
  echo "advance 1000"
  echo "expect prompt 作図基準点を指示"
  echo "expect box 確認 作図完了 answer ok"
  echo "point $1 $2"
}

# sheet_zelvart WHAT DIR SCRIPT DRAWING [APP_FOLDER]: zelvart run in DIR on DRAWING with SCRIPT
# and the program folder APP_FOLDER (DIR/program when not given), its output in DIR/zelvart.log;
# on failure the log is shown under "WHAT: zelvart failed:" and the script exits.
# Variables set on the call (HOME=... sheet_zelvart ...) reach zelvart.
sheet_zelvart() {
  local what=$1 dir=$2 script=$3 drawing=$4 app=${5:-$2/program}
  if ! (cd "$dir" && "$zelvart" --app-folder "$app" --script "$script" "$drawing") \
      >"$dir/zelvart.log" 2>&1; then
    echo "$what: zelvart failed:" >&2
    sed 's/^/  /' "$dir/zelvart.log" >&2
    exit 1
  fi
}

# sheet_export WHAT OUT [STDOUT]: OUT/sheet.zrw exported to OUT/sheet-N.png and OUT/sheet.pdf,
# its pages placed on paper as 印刷 places them for the layout of OUT/program/mykey.dat, and
# checked as a reader sees them (every element on its page, no text over another, nothing cut
# at a page's edge); the tool's output to STDOUT (/dev/null when not given), its errors and notes
# to OUT/export.log; on failure the log is shown under "WHAT: export failed:" and the script
# exits. sheet_check_flags adds flags of the check (--stacked-notes-pending: notes written over
# each other at one anchor are reported, not failed; --strips-right: what lies right of the
# pages is left out).
sheet_export() {
  local what=$1 out=$2 stdout=${3:-/dev/null} layout=0
  [ -f "$out/program/mykey.dat" ] && layout=$(tr -d '\r' <"$out/program/mykey.dat" | grep . | tail -1)
  # shellcheck disable=SC2086  # the flags are words
  "$export_tool" "$out/sheet.zrw" "$out/sheet" --layout "$layout" --check ${sheet_check_flags:-} \
      >"$stdout" 2>"$out/export.log" || {
    echo "$what: export failed:" >&2
    cat "$out/export.log" >&2
    exit 1
  }
}

# sheet_pages WHAT EXPORT_TXT: the export found at least one page.
sheet_pages() {
  grep -q '^pages [1-9]' "$2" || {
    echo "$1: no page found: $(cat "$2")" >&2
    exit 1
  }
}

# sheet_audit WHAT DXF: the DXF passes ezdxf's audit.
sheet_audit() {
  /usr/bin/python3 - "$2" "$1" <<'PY'
import sys
import ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    sys.exit("%s: DXF audit: %s" % (sys.argv[2], auditor.errors))
PY
}

# sheet_pdf_has WHAT TEXT WORD...: TEXT (the PDF's text) holds every WORD.
sheet_pdf_has() {
  local what=$1 text=$2 want
  shift 2
  for want in "$@"; do
    grep -q -- "$want" <<<"$text" || {
      echo "$what: the PDF lacks $want" >&2
      exit 1
    }
  done
}
