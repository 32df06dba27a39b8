#!/usr/bin/python3
"""scripts/gen-install on a scratch copy of the repository layout: sheet template sources become
native drawings, and a source line it cannot read is named with its file and line while nothing
at all is written.

gen_install_test.py REPO_ROOT
"""
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None

GOOD = """\
# notes and blank lines are skipped

rect 10 10 400 277 colour=3
hlines 10 410 232 -12 3 type=2
arc 50 50 5 90 -180
circle 20 20 2.5
point 1 2
text 210 266 10 cb 切板発注書
text 425 270 3 lb $行数=15
text 5 6 4 ct colour=5 angle=90 width=0.8 vertical ＄担当
text 1 1 3 lm a "quoted" \\ text
include part
"""
PART = "line 0 0 1 1 colour=2\n"


class GenInstallTest(unittest.TestCase):
    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp())
        (self.tmp / "scripts").mkdir()
        shutil.copy(ROOT / "scripts" / "gen-install", self.tmp / "scripts")
        self.frm = self.tmp / "install" / "src" / "frm"
        self.frm.mkdir(parents=True)
        (self.frm / "part.zrw.src").write_text(PART, encoding="utf-8")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, str(self.tmp / "scripts" / "gen-install"), *args],
                              capture_output=True, text=True)

    def records(self, name):
        text = (self.tmp / "install" / "frm" / name).read_text(encoding="utf-8")
        return text.splitlines()

    def test_template_source_becomes_a_native_drawing(self):
        (self.frm / "f9-1.zrw.src").write_text(GOOD, encoding="utf-8")
        r = self.run_tool()
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = self.records("f9-1.zrw")
        self.assertEqual(lines[0], "ZRW 1")
        self.assertEqual(lines[-1], "end")
        elements = [l.split(" ") for l in lines if l[:2] in ("L ", "A ", "P ", "T ")]
        # 4 sides, 3 rules, arc, circle, point, 4 texts, the included line; ids 1, 2, ...
        self.assertEqual(len(elements), 15)
        self.assertEqual([int(e[1]) for e in elements], list(range(1, 16)))
        self.assertIn("count 15", lines)
        self.assertEqual(elements[0], "L 1 1 3 1 1 0 10 10 410 10".split())
        self.assertEqual([e[3:5] + e[8:] for e in elements[4:7]],
                         [["8", "2", "232", "410", "232"], ["8", "2", "220", "410", "220"],
                          ["8", "2", "208", "410", "208"]])
        arc = elements[7]
        self.assertAlmostEqual(float(arc[10]), math.pi / 2)
        self.assertAlmostEqual(float(arc[11]), -math.pi)
        self.assertAlmostEqual(float(elements[8][11]), 2 * math.pi)
        # Texts: x y height width spacing slant angle length format font "text".
        title, rows, stamp, quoted = (l for l in lines if l.startswith("T "))
        self.assertTrue(title.endswith(' 210 266 10 1 1 0 0 5 1 1 "切板発注書"'), title)
        self.assertTrue(rows.endswith(' 3 1 1 0 0 6 0 1 "$行数=15"'), rows)
        fields = stamp.split(" ")
        self.assertEqual(fields[3], "5")
        self.assertAlmostEqual(float(fields[13]), math.pi / 2)
        self.assertEqual(fields[10], "0.8")
        self.assertEqual(fields[15], str(1 + 3 * 2 + 16))  # centre, top, written downwards
        self.assertTrue(quoted.endswith(r' "a \"quoted\" \\ text"'), quoted)
        self.assertEqual(elements[-1][3], "2")
        self.assertEqual(self.run_tool("--check").returncode, 0)

    def test_a_bad_line_is_named_and_nothing_is_written(self):
        bad_lines = [
            ("lien 0 0 1 1", "unknown command"),
            ("line 0 0 1", "takes 4 numbers"),
            ("line 0 0 1 x", "not a number"),
            ("line 0 0 1 nan", "not a finite number"),
            ("rect 0 0 -5 5", "width and a height"),
            ("hlines 0 10 0 5 2.5", "whole number"),
            ("circle 0 0 0", "radius"),
            ("arc 0 0 5 0 0", "sweep"),
            ("line 0 0 1 1 color=3", "unknown option"),
            ("line 0 0 1 1 colour=3 colour=4", "given twice"),
            ("point 0 0 colour=300", "0..255"),
            ("text 0 0 3 xx abc", "ALIGN"),
            ("text 0 0 0 lb abc", "height"),
            ("text 0 0 3 lb", "needs X Y H ALIGN"),
            ("text 0 0 3 lb width=0 abc", "width"),
            ("include nothing", "no template source"),
            ("include f9-1", "includes itself"),
        ]
        for line, why in bad_lines:
            with self.subTest(line=line):
                (self.frm / "f9-1.zrw.src").write_text("point 0 0\n\n" + line + "\n",
                                                       encoding="utf-8")
                r = self.run_tool()
                self.assertEqual(r.returncode, 2)
                self.assertIn("f9-1.zrw.src", r.stderr)
                self.assertIn("f9-1.zrw.src:3:", r.stderr)
                self.assertIn(why, r.stderr)
                self.assertIn("nothing written", r.stderr)
                self.assertFalse((self.tmp / "install" / "frm").exists())
                self.assertEqual(self.run_tool("--check").returncode, 2)

    def test_a_template_that_is_no_utf8_is_refused(self):
        (self.frm / "f9-1.zrw.src").write_bytes("point 0 0\ntext 0 0 3 lb 発注\n".encode("cp932"))
        r = self.run_tool()
        self.assertEqual(r.returncode, 2)
        self.assertIn("f9-1.zrw.src", r.stderr)
        self.assertFalse((self.tmp / "install" / "frm").exists())


if __name__ == "__main__":
    unittest.main()
