#!/usr/bin/env bash
# The parts-list drawings the in-process runs left in OUT, their rows read back and their DXF,
# checked against the samples' expected lists (the printed PDF is checked by the demo); then the
# sheet of material symbols rendered to PNG and PDF through its print area, the PDF holding its
# title and every material's line.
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
symbols=$out/material-symbols
"$export_tool" "$symbols.zrw" "$symbols" >"$symbols-export.txt"
grep -q '^pages 1 ' "$symbols-export.txt" || {
  echo "check_exports: material symbols: $(cat "$symbols-export.txt")" >&2
  exit 1
}
# Blanks and line ends dropped: the PDF's text may split a name where a glyph runs narrow.
text=$(pdftotext -raw -enc UTF-8 "$symbols.pdf" - | tr -d ' \n')
for want in 材質記号 SS400 SM490A SN490B SN400A SN400B SN490C SS490 NB NC ※; do
  grep -q -- "$want" <<<"$text" || {
    echo "check_exports: the material symbols' PDF lacks $want" >&2
    exit 1
  }
done
