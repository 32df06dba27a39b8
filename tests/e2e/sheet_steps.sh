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

# sheet_plates_with_dxf FOLDER: the script lines of a layout-8 run on the sample with DXF出力
# into FOLDER: the panel's tally, the sheet at 1900 0, then the cut plates placed at 0 -1500 and
# written as one DXF file a plate.
sheet_plates_with_dxf() {
  cat <<SCRIPT
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手
click ComMenu_Form.Check27
set ComMenu_Form.Text41 $1
$(sheet_tally 1900 0)
expect box 確認 処理完了 answer ok
advance 1000
expect prompt 部材基準点をクリック
expect box 確認 DXF出力完了 answer ok
point 0 -1500
expect running
SCRIPT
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
# exits. sheet_check_flags adds flags of the check (--strips-right: what lies right of the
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

# sheet_print_area_pages ZRW: the number of pages of the first print area item of the native
# drawing ZRW (the one the print dialog selects); nothing when it has none.
sheet_print_area_pages() {
  /usr/bin/python3 - "$1" <<'PY'
import re
import sys
with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        names = re.findall(r'"((?:[^"\\]|\\.)*)"', line) if line.startswith("groups ") else []
        if names and "PArea" in names[-1]:
            print((len(names[-1].split(",")) - 4) // 2)
            break
PY
}

# sheet_print_script PDF PAGES: the script lines of 印刷 from the panel into PDF, PAGES pages.
sheet_print_script() {
  local page
  echo "click ComMenu_Form.Command10"
  echo "expect dialog open $1"
  for ((page = 1; page < $2; ++page)); do
    echo "expect box 印刷確認 次頁を印刷します!! answer yes"
  done
  echo "expect box 確認 PDFﾌｧｲﾙに出力しました answer ok"
  echo "click Print_Form.Command10"
}

# sheet_prints_from_dxf WHAT BASE APP_FOLDER: the drawing saved as BASE.zrw and BASE.dxf prints
# its first sheet through 印刷 alike from both files, opened anew (into BASE-printed-zrw.pdf and
# BASE-printed-dxf.pdf, pages counted by pdfinfo): a DXF keeps the sheet's print area item, and
# the point that carries it stays off the pages (no stray dot, check_stray_dots.py).
sheet_prints_from_dxf() {
  local what=$1 base=$2 app=$3 kind pages printed
  pages=$(sheet_print_area_pages "$base.zrw")
  [ -n "$pages" ] || { echo "$what: no print area in $base.zrw" >&2; exit 1; }
  for kind in zrw dxf; do
    sheet_print_script "$base-printed-$kind.pdf" "$pages" >"$base-print-$kind.script"
    if ! (cd "$(dirname "$base")" &&
          "$zelvart" --app-folder "$app" --script "$base-print-$kind.script" "$base.$kind") \
        >"$base-print-$kind.log" 2>&1; then
      echo "$what: 印刷 from the reopened .$kind failed:" >&2
      sed 's/^/  /' "$base-print-$kind.log" >&2
      exit 1
    fi
    printed=$(pdfinfo "$base-printed-$kind.pdf" | awk '/^Pages:/ { print $2 }')
    [ "$printed" = "$pages" ] || {
      echo "$what: 印刷 from the reopened .$kind printed $printed pages of $pages" >&2
      exit 1
    }
    /usr/bin/python3 "$here/check_stray_dots.py" "$base-printed-$kind.pdf" 1 "$pages" >&2 || {
      echo "$what: 印刷 from the reopened .$kind printed a stray dot" >&2
      exit 1
    }
  done
}
