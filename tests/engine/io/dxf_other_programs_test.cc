// Drawings as other programs write them (made with ezdxf): shapes drawn in their own planes,
// formatted texts, and many kinds the engine does not hold. Each is opened, saved and read back
// by ezdxf, or its opening's warning looked at.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/io/drawing_builder.h"
#include "engine/io/drawing_files.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "engine/io/ezdxf_runner.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::JoinWarnings;
using iotest::RunPython;

std::string TempPath(const std::string& name) {
  return iotest::EzdxfTempPath("zelvart-other-programs-", name);
}

// Opens the DXF at `path`, saves it to `saved`; the open report.
DxfReadReport OpenAndSave(const std::string& path, const std::string& saved) {
  EngineDocument doc;
  const DxfReadReport report = ImportDxf(platform::ReadFile(path).value_or(""), doc);
  EXPECT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(platform::WriteFileKeepingOldBytes(saved, WriteDxf(doc)));
  return report;
}

// Shapes in planes of their own, one layer each: the Python statement that draws it with ezdxf
// into `msp` (`tilt` a tilted extrusion).
struct PlaneCase {
  const char* layer;
  const char* draw;
};
const PlaneCase kPlaneCases[] = {
    {"POLYLINE_TILTED",
     "msp.add_polyline2d(PTS, format='xyb', close=True, dxfattribs={'layer': L, 'extrusion': "
     "tilt, 'elevation': (0, 0, 3.5)})"},
    {"POLYLINE_NEGATIVE",
     "msp.add_polyline2d(PTS, format='xyb', dxfattribs={'layer': L, 'extrusion': (0, 0, -1), "
     "'elevation': (0, 0, 2)})"},
    {"POLYLINE_TILTED_DOWN",
     "msp.add_polyline2d(PTS, format='xyb', dxfattribs={'layer': L, 'extrusion': (0.5, 0.1, "
     "-0.8), 'elevation': (0, 0, -4)})"},
    {"POLYLINE_3D",
     "msp.add_polyline3d([(0, 0, 1), (5, 2, 7), (9, -3, 0)], dxfattribs={'layer': L})"},
    {"LWPOLYLINE_TILTED",
     "msp.add_lwpolyline(PTS, format='xyb', close=True, dxfattribs={'layer': L, 'extrusion': "
     "(-0.6, 0.2, -0.77), 'elevation': 1.5})"},
    {"CIRCLE_TILTED", "msp.add_circle((4, 5, 2), 3, dxfattribs={'layer': L, 'extrusion': tilt})"},
    {"ARC_TILTED_DOWN",
     "msp.add_arc((4, 5, 2), 3, 20, 250, dxfattribs={'layer': L, 'extrusion': (0.5, 0.1, "
     "-0.8)})"},
    {"ARC_NEGATIVE",
     "msp.add_arc((4, 5, 2), 3, 20, 250, dxfattribs={'layer': L, 'extrusion': (0, 0, -1)})"},
    {"ELLIPSE_TILTED",
     "msp.add_ellipse((3, 2, 1), major_axis=(4, 1, 0.5), ratio=0.5, start_param=0.3, "
     "end_param=4.0, dxfattribs={'layer': L, 'extrusion': Vec3(4, 1, 0.5).cross((0, 1, "
     "0)).normalize()})"},
    {"ELLIPSE_NEGATIVE",
     "msp.add_ellipse((3, 2, 0), major_axis=(4, 1, 0), ratio=0.5, start_param=0.3, "
     "end_param=4.0, dxfattribs={'layer': L, 'extrusion': (0, 0, -1)})"},
    {"INSERT_TILTED",
     "msp.add_blockref('SHAPE', (2, 3, 1.5), dxfattribs={'layer': L, 'extrusion': tilt, "
     "'rotation': 30, 'xscale': 2, 'yscale': 1.5})"},
    {"TEXT_TILTED",
     "msp.add_text('T', dxfattribs={'layer': L, 'insert': (6, -2, 2.5), 'height': 1, "
     "'extrusion': tilt})"},
};

// Writes kPlaneCases with ezdxf to argv[1].
std::string PlanesScript() {
  std::string script = R"(import sys, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.new("R2000")
msp = doc.modelspace()
tilt = (0.3, -0.4, 0.866)
PTS = [(0, 0, 0.5), (10, 0, 0), (10, 6, -0.7), (0, 6, 0)]
block = doc.blocks.new("SHAPE")
block.add_line((0, 0), (4, 0))
block.add_arc((4, 2), 2, -90, 90)
)";
  for (const PlaneCase& c : kPlaneCases) {
    script += "L = '" + std::string(c.layer) + "'\n" + c.draw + "\n";
  }
  return script + "doc.saveas(sys.argv[1])\n";
}

// For every layer of the file at ORIGINAL: how far its shapes, in world coordinates as seen from
// above, lie from those of the same layer in the file at argv[1], the farthest either way
// ("layer distance"); a text counts by its insertion point.
constexpr const char* kCompareScript = R"(
import sys, math, ezdxf
from ezdxf import path

def shapes(file_name):
    layers = {}
    def add(e, layer):
        if e.dxftype() == "INSERT":
            for v in e.virtual_entities():
                add(v, layer)
            return
        if e.dxftype() == "TEXT":
            p = e.ocs().to_wcs(e.dxf.insert)
            layers.setdefault(layer, []).append([(p.x, p.y)])
            return
        points = [(v.x, v.y) for v in path.make_path(e).flattening(0.0005)]
        layers.setdefault(layer, []).append(points)
    for e in ezdxf.readfile(file_name).modelspace():
        add(e, e.dxf.layer)
    return layers

def to_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / n))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)

def to_shapes(p, shapes):
    best = math.inf
    for s in shapes:
        if len(s) == 1:
            best = min(best, math.hypot(p[0] - s[0][0], p[1] - s[0][1]))
        for a, b in zip(s, s[1:]):
            best = min(best, to_segment(p, a, b))
    return best

def apart(one, other):
    return max((to_shapes(p, other) for s in one for p in s), default=math.inf)

original, saved = shapes(ORIGINAL), shapes(sys.argv[1])
for layer, drawn in original.items():
    kept = saved.get(layer, [])
    print(layer, max(apart(drawn, kept), apart(kept, drawn)))
)";

// A shape drawn in a plane of its own (a 2D polyline, a circle, an arc, an ellipse, an insert, a
// text whose extrusion is not (0, 0, 1), at an elevation) lands where it lies in the world, seen
// from above, as ezdxf places it: its vertices, its arcs (mirrored for a negative extrusion,
// elliptic on a tilted plane) and its points within 0.01 of their places after a save.
TEST(DxfOtherPrograms, ShapesInPlanesOfTheirOwnLandInTheirWorldPlaces) {
  ZELVART_REQUIRE_EZDXF();
  const std::string original = TempPath("planes.dxf");
  const std::string saved = TempPath("planes-saved.dxf");
  std::string output;
  ASSERT_EQ(RunPython(PlanesScript(), original, &output), 0) << output;
  const DxfReadReport report = OpenAndSave(original, saved);
  EXPECT_EQ(JoinWarnings(report), "");
  ASSERT_EQ(RunPython("ORIGINAL = '" + original + "'\n" + kCompareScript, saved, &output), 0)
      << output;
  std::map<std::string, double> distance;
  std::istringstream lines(output);
  std::string layer;
  double d = 0;
  while (lines >> layer >> d) distance[layer] = d;
  for (const PlaneCase& c : kPlaneCases) {
    SCOPED_TRACE(c.layer);
    ASSERT_TRUE(distance.count(c.layer)) << output;
    EXPECT_LT(distance[c.layer], 0.01);
  }
  platform::DeleteFile(original);
  platform::DeleteFile(saved);
}

// Formatted texts with codes complete and cut short: a value code ends with its number, so no
// text runs into the next ";"; a font code cut short loses what it ran over, and the opening
// says so. ezdxf reads the saved texts back whole.
TEST(DxfOtherPrograms, FormattedTextsKeepTheirWords) {
  ZELVART_REQUIRE_EZDXF();
  struct Case {
    const char* raw;   // as the MTEXT holds it (Python string)
    const char* kept;  // the paragraphs, as ezdxf reads the saved texts, one a line
  };
  const Case cases[] = {
      {R"({\\C1invidunt ut labore} et dolore; magna\\Paliquyam)",
       "invidunt ut labore et dolore; magna\naliquyam"},
      {R"({\\C1;red} \\H2.5x;big \\H0.5xsmall \\W0.8;narrow \\T1.2tracked)",
       "red big small narrow tracked"},
      {R"(\\Q15slanted \\A1;middle \\c255;blue \\S1^2; in)", "slanted middle blue 1 2 in"},
      {R"(2{\\S1#2;} in, \\S3/4;2 pieces)", "2 1/2 in, 3/4 2 pieces"},
      {R"({\\fArial|b1|i0;Bold} \\pxqc;centred; done)", "Bold centred; done"},
      {R"({\\fArial lost}kept)", "kept"},
  };
  std::string script = "import sys, ezdxf\ndoc = ezdxf.new('R2010')\nmsp = doc.modelspace()\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    script += "msp.add_mtext('" + std::string(cases[i].raw) + "', dxfattribs={'insert': (0, " +
              std::to_string(-20 * static_cast<int>(i)) + "), 'char_height': 2.5, 'layer': 'M" +
              std::to_string(i) + "'})\n";
  }
  script += "doc.saveas(sys.argv[1])\n";
  const std::string original = TempPath("mtext.dxf");
  const std::string saved = TempPath("mtext-saved.dxf");
  std::string output;
  ASSERT_EQ(RunPython(script, original, &output), 0) << output;
  const DxfReadReport report = OpenAndSave(original, saved);
  ASSERT_EQ(report.warnings.size(), 1u) << JoinWarnings(report);
  EXPECT_NE(report.warnings[0].find(": MTEXT の書式ｺｰﾄﾞが \";\" で終わっていないため"),
            std::string::npos)
      << report.warnings[0];
  ASSERT_EQ(RunPython(R"(import sys, ezdxf
texts = {}
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    text = e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text
    texts.setdefault(e.dxf.layer, []).append(text)
for layer in sorted(texts):
    print(layer + "|" + "\n".join(texts[layer]).replace("\n", "~"))
)",
                      saved, &output),
            0)
      << output;
  std::map<std::string, std::string> kept;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar = line.find('|');
    if (bar != std::string::npos) kept[line.substr(0, bar)] = line.substr(bar + 1);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].raw);
    std::string want = cases[i].kept;
    for (char& c : want) c = c == '\n' ? '~' : c;
    EXPECT_EQ(kept["M" + std::to_string(i)], want) << output;
  }
  platform::DeleteFile(original);
  platform::DeleteFile(saved);
}

// A drawing that drops many kinds: the opening's warning names every one with its count, one a
// line, and so does the record the question before a save over the file lists.
TEST(DxfOtherPrograms, TheOpeningNamesEveryKindItDrops) {
  ZELVART_REQUIRE_EZDXF();
  const std::string path = TempPath("kinds.dxf");
  std::string output;
  ASSERT_EQ(RunPython(R"(import sys, ezdxf
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
square = [(0, 0), (1, 0), (1, 1), (0, 1)]
for i in range(2):
    msp.add_hatch().paths.add_polyline_path(square)
msp.add_solid(square)
msp.add_trace(square)
msp.add_3dface(square)
msp.add_ray((0, 0), (1, 0))
msp.add_xline((0, 0), (1, 1))
msp.add_leader([(0, 0), (5, 5)])
msp.add_mline([(0, 0), (5, 0), (5, 5)])
msp.add_wipeout(square)
msp.add_mesh()
msp.add_3dsolid()
msp.add_region()
msp.add_body()
msp.add_surface()
msp.add_shape("X", (0, 0))
doc.layout("Layout1").add_circle((0, 0), 1)
doc.saveas(sys.argv[1]))",
                      path, &output),
            0)
      << output;
  const std::vector<std::string> kinds = {
      "3DFACE 1 件", "3DSOLID 1 件", "BODY 1 件",  "HATCH 2 件",
      "LEADER 1 件", "MESH 1 件",    "MLINE 1 件", "RAY 1 件",
      "REGION 1 件", "SHAPE 1 件",   "SOLID 1 件", "SURFACE 1 件",
      "TRACE 1 件",  "WIPEOUT 1 件", "XLINE 1 件", "ﾍﾟｰﾊﾟ空間の CIRCLE 1 件"};
  const OpenDrawingResult opened = OpenDrawing(path);
  ASSERT_TRUE(opened.ok()) << opened.error;
  const std::string box = OpenWarningsMessage(opened);
  std::string loss;
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    const bool paper = kind.starts_with("ﾍﾟｰﾊﾟ");
    EXPECT_NE(box.find("\n" + kind + "を読み込みませんでした (" +
                       (paper ? "ﾓﾃﾞﾙ空間だけを読み込みます" : "対応していない図形です") + ")"),
              std::string::npos)
        << box;
    loss += (loss.empty() ? "" : "\n") + kind;
  }
  EXPECT_EQ(box.find("ほか"), std::string::npos) << box;
  EXPECT_EQ(opened.document->ReadLoss(), loss);
  platform::DeleteFile(path);
}

}  // namespace
}  // namespace zelvart::engine::io
