#!/usr/bin/env bash
# The rule editors driven as a user drives them (rule_editors.script): a set edited, saved,
# recalled and deleted in the keyword editor, then chosen on the panel for the demo's tally,
# whose parts list run_demo.sh checks against the sample; then the saved set's bytes, the
# deleted set and the colour the dialog wrote into the settings file.
#   rule_editors_test.sh ZELVART ZELVART_SHEET_EXPORT REPO_ROOT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zelvart=$(realpath "$1") root=$(realpath "$3")
mkdir -p "$4"
"$here/run_demo.sh" "$1" "$2" "$3" "$4" beam-joints "$here/rule_editors.script"
program=$4/out/program
/usr/bin/python3 - "$program" <<'PY'
import pathlib, sys
program = pathlib.Path(sys.argv[1])
raw = (program / "data" / "梁継手.kwd").read_bytes()
assert raw.endswith(b"\r\n") and raw.count(b"\r\n") == 1, "one line ended by CR LF"
line = raw[:-2].decode("cp932")
assert line.count("&") == 21, line
fields = line.split("&")
assert fields[0].endswith("^SM490YB"), fields[0]
assert fields[5].endswith("^開先 ﾚ形 (上側)"), fields[5]
gusset = (program / "data" / "ガセット.kwd").read_bytes().decode("cp932").split("\r\n")[0]
assert fields[1:5] == gusset.split("&")[1:5], "the other lists are the chosen set's"
assert not (program / "data" / "試し.kwd").exists(), "the deleted set is gone"
ini = (program / "ZelvartPro.INI").read_bytes().decode("cp932")
assert "zText7=5" in ini, "the 切抜孔 colour"
print("rule editors: set file, deletion and colour key as expected")
PY

# The line the colour change picked: colour 2 (red) and line type 3 in the saved DXF, read by ezdxf.
/usr/bin/python3 - "$4/out/recoloured.dxf" <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
assert not errors, errors
edge = [e for e in doc.modelspace().query("LINE")
        if abs(e.dxf.start.y - 700) < 1e-6 and abs(e.dxf.end.y - 700) < 1e-6
        and sorted((round(e.dxf.start.x, 6), round(e.dxf.end.x, 6))) == [0, 360]]
assert len(edge) == 1, edge
assert (edge[0].dxf.color, edge[0].dxf.linetype) == (1, "DASHED2"), (edge[0].dxf.color, edge[0].dxf.linetype)
print("rule editors: the picked line is red and dashed")
PY

# Layout 10: the options the editor keeps in the settings file for the tally and the sheet.
ten=$(realpath "$4")/layout10
rm -rf "$ten" && mkdir -p "$ten" && cp -r "$program" "$ten/program"
printf '10\r\n' >"$ten/program/mykey.dat"
(cd "$ten" && "$zelvart" --app-folder "$ten/program" --script "$here/rule_editors_layout10.script" \
  "$root/samples/beam-joints.zrw") >"$ten/zelvart.log" 2>&1 || { cat "$ten/zelvart.log" >&2; exit 1; }
/usr/bin/python3 - "$ten/program/ZelvartPro.INI" <<'PY'
import sys
ini = open(sys.argv[1], "rb").read().decode("cp932")
for pair in ("KeyWord_Form_Check1=1", "KeyWord_Form_Check2=1", "KeyWord_Form_Text19=【】",
             "KeyWord_Form_Text21=18,22", "KeyWord_Form_Option17=False",
             "KeyWord_Form_Option18=True", "KeyWord_Form_Option19=False"):
    assert pair in ini, pair
print("rule editors: layout-10 keys as expected")
PY
