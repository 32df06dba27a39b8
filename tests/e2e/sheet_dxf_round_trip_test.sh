#!/usr/bin/env bash
# A sheet saved as DXF keeps its print area and CSV table, however long: a generated drawing of
# PLATES plates (one type each, 15 rows a page) gets the layout-6 order sheet at the panel and is
# saved as .zrw and .dxf; the .dxf opened again prints every page through 印刷 (into a PDF,
# pages counted by pdfinfo), writes through CSV出力 the same file as the .zrw does, and saved
# again as .zrw holds every print area and CSV table item byte for byte as the first .zrw.
#   sheet_dxf_round_trip_test.sh ZELVART ZELVART_SHEET_EXPORT ZELVART_GENERATED_DRAWING REPO_ROOT
#                                WORK_DIR PLATES
# Writes WORK_DIR/PLATES/: drawing.dxf, program/, sheet.zrw, sheet.dxf, reopened.zrw,
# from-dxf.pdf, csv-dxf/ and csv-zrw/ with the scripts and logs of the three runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sheet_steps.sh
source "$here/sheet_steps.sh"
generator=$(realpath "$3")
sheet_args "$1" "$2" "$4" "$5"
plates=$6
pages=$(((plates + 14) / 15))
out=$work/$plates
rm -rf "$out"
mkdir -p "$out"
what="sheet_dxf_round_trip_test: $plates plates"

columns=$("$generator" "$plates" "$out/drawing.dxf" | awk '{ print $4 }')
rows=$(((plates + columns - 1) / columns))
sheet_window="-100 -100 $((columns * 800 + 100)) $((rows * 800 + 100))"
sheet_program "$out" 6

cat >"$out/sheet.script" <<EOF
# The layout-6 sheet of the generated drawing, saved as native drawing and as DXF.
$(sheet_panel_start)
set ComMenu_Form.Text2 3階 梁継手,東
set ComMenu_Form.Text5 K-100
set ComMenu_Form.Text15 D-1,\$&2
set ComMenu_Form.Text16 第二工場
set ComMenu_Form.Text10 2020/04/05

$(sheet_tally $((columns * 800 + 1000)) 0 unique)

save sheet.zrw
save sheet.dxf
answer discard
EOF
sheet_zelvart "$what: the sheet" "$out" sheet.script "$out/drawing.dxf"

# The CSV save of the drawing open, into FOLDER; the print into PDF when asked.
output_script() {
  local folder=$1 pdf=${2:-}
  if [ -n "$pdf" ]; then
    cat <<EOF
click ComMenu_Form.Command10
expect dialog open $pdf
EOF
    # Each page but the last asks before the next one.
    for ((page = 1; page < pages; ++page)); do
      echo "expect box 印刷確認 次頁を印刷します!! answer yes"
    done
    cat <<EOF
expect box 確認 PDFﾌｧｲﾙに出力しました answer ok
click Print_Form.Command10
EOF
  fi
  cat <<EOF
click ComMenu_Form.Command47
set CsvSave_Form.Text2 $folder
set CsvSave_Form.Text1 sheet
expect box 確認 保存しました!! answer ok
click CsvSave_Form.Command10
EOF
}
mkdir -p "$out/csv-dxf" "$out/csv-zrw"
{
  output_script "$out/csv-dxf" "$out/from-dxf.pdf"
  echo "save reopened.zrw"
} >"$out/from-dxf.script"
sheet_zelvart "$what: from the DXF" "$out" from-dxf.script "$out/sheet.dxf"
output_script "$out/csv-zrw" >"$out/from-zrw.script"
sheet_zelvart "$what: from the native drawing" "$out" from-zrw.script "$out/sheet.zrw"

printed=$(pdfinfo "$out/from-dxf.pdf" | awk '/^Pages:/ { print $2 }')
[ "$printed" = "$pages" ] || {
  echo "$what: 印刷 from the DXF printed $printed pages, the sheet has $pages" >&2
  exit 1
}
cmp "$out/csv-zrw/sheet.csv" "$out/csv-dxf/sheet.csv" || {
  echo "$what: CSV出力 from the DXF differs from the one from the native drawing" >&2
  exit 1
}
/usr/bin/python3 - "$out/sheet.zrw" "$out/reopened.zrw" "$pages" "$what" <<'PY'
import re
import sys

def items(path):
    """The group names holding "PArea" or "CArea" of a native drawing, as its text has them."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("groups ") and ("PArea" in line or "CArea" in line):
                names = re.findall(r'"((?:[^"\\]|\\.)*)"', line)
                found.extend(n for n in names if "PArea" in n or "CArea" in n)
    return sorted(set(found))

first, again, pages, what = items(sys.argv[1]), items(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
if not first or first != again:
    sys.exit("%s: the items read back from the DXF differ (%d, %d)" % (what, len(first), len(again)))
area = [n for n in first if n.startswith("PArea")]
table = [n for n in first if n.startswith("CArea")]
if len(area) != 1 or len(table) != 1 or len(area[0].split(",")) != 4 + 2 * pages:
    sys.exit("%s: expected one print area of %d pages and one CSV table: %s" % (what, pages, first[:2]))
print("%s: %d pages; print area %d bytes, CSV table %d bytes, both whole" %
      (what, pages, len(area[0].encode()), len(table[0].encode())))
PY
