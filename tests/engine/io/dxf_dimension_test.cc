// Dimensions through DXF: drawings ezdxf makes as CAD programs write them are opened, kept in
// a .zrw, saved, and read back by ezdxf, which must see the same drawn geometry, kinds and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "engine/io/drawing_builder.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "engine/io/ezdxf_runner.h"
#include "engine/io/native_format.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::RunPython;

// The head of a drawing script: a new drawing (argv[1]) with the standard dimension style.
constexpr char kMakeHead[] = R"(
import sys, ezdxf
doc = ezdxf.new("R2010", setup=True)
msp = doc.modelspace()

def arrows_as_solids(dim):
    # The arrow blocks' SOLIDs put into the drawn block itself, as CAD programs write them.
    block = doc.blocks[dim.dimension.dxf.geometry]
    for ref in list(block.query("INSERT")):
        ref.explode()

def drawn_after(layout_name, dim):
    # The drawn block stands after the block that holds the dimension.
    names = [b.name for b in doc.blocks]
    assert names.index(layout_name) < names.index(dim.dimension.dxf.geometry), names
)";

// Compares what the drawing argv[1] and our save of it (argv[1] + ".ours.dxf") show: every
// line, arc (its ends and middle), filled area and point of the dimensions' drawn blocks,
// placed through the inserts that hold them, within 0.01; the texts (the diameter mark as our
// reader reads it, the φ of Japanese drawings); the dimensions' kinds. Our save must pass
// ezdxf's auditor.
constexpr char kCompare[] = R"(
import sys, ezdxf
from ezdxf.math import Matrix44, Vec3

def shown(path):
    doc = ezdxf.readfile(path)
    shapes = {"LINE": [], "ARC": [], "SOLID": [], "POINT": []}
    texts, kinds = [], []
    def walk(entities, m):
        for e in entities:
            t = e.dxftype()
            if t == "INSERT":
                walk(doc.blocks[e.dxf.name], Matrix44.chain(e.matrix44(), m))
            elif t == "DIMENSION":
                kinds.append(e.dxf.dimtype)
                at = e.dxf.get("insert", Vec3())
                walk(doc.blocks[e.dxf.geometry], Matrix44.chain(Matrix44.translate(at.x, at.y, 0), m))
            elif t == "LWPOLYLINE":
                walk(e.virtual_entities(), m)
            elif t == "LINE":
                shapes[t].append(list(m.transform_vertices([e.dxf.start, e.dxf.end])))
            elif t == "ARC":
                shapes[t].append(list(m.transform_vertices(e.vertices(e.angles(3)))))
            elif t == "SOLID":
                corners = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.get("vtx3", e.dxf.vtx2)]
                shapes[t].append(list(m.transform_vertices(corners)))
            elif t == "POINT":
                shapes[t].append(list(m.transform_vertices([e.dxf.location])))
            elif t == "TEXT":
                texts.append(e.dxf.text)
            elif t == "MTEXT":
                texts.append(e.plain_text())
    walk(doc.modelspace(), Matrix44())
    # The diameter mark is read as Japanese drawings write it.
    return doc, shapes, sorted(t.replace("\u00d8", "\u03c6") for t in texts), sorted(kinds)

def same(a, b):
    return (all(min(p.distance(q) for q in b) <= 0.01 for p in a) and
            all(min(q.distance(p) for p in a) <= 0.01 for q in b))

def show(points):
    return [(round(p.x, 3), round(p.y, 3)) for p in points]

_, theirs, their_texts, their_kinds = shown(sys.argv[1])
ours_doc, ours, our_texts, our_kinds = shown(sys.argv[1] + ".ours.dxf")
ok = True
print("shows", " ".join(f"{kind} {len(items)}" for kind, items in theirs.items()))
for kind, items in theirs.items():
    left = list(ours[kind])
    for item in items:
        j = next((j for j, x in enumerate(left) if same(item, x)), None)
        if j is None:
            print("missing", kind, show(item))
            ok = False
        else:
            del left[j]
    for item in left:
        print("extra", kind, show(item))
        ok = False
if our_texts != their_texts:
    print("texts", our_texts, "instead of", their_texts)
    ok = False
if our_kinds != their_kinds:
    print("kinds", our_kinds, "instead of", their_kinds)
    ok = False
auditor = ours_doc.audit()
for error in auditor.errors:
    print("audit", error.message)
sys.exit(0 if ok and not auditor.has_errors else 1)
)";

struct Case {
  std::string name;
  std::string make;   // adds to the drawing
  int dimensions;     // as the drawing shows them, each placed copy counted
  std::string shows;  // what their drawn blocks hold, as the comparison counts it
  std::map<std::string, std::int64_t> dropped;
};

// Each kind as ezdxf draws it: arrowheads as arrow blocks (filled: a SOLID in the arrow
// block; open: a polyline) or as SOLIDs in the drawn block, an angular dimension's arcs,
// defining points, the measured text.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"rotated, SOLID arrowheads in its drawn block",
       R"(
d = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0), angle=30, override={"dimblk": ""})
d.render()
arrows_as_solids(d)
)",
       1,
       "LINE 3 ARC 0 SOLID 2 POINT 3",
       {}},
      {"aligned, filled arrow blocks",
       R"(
d = msp.add_aligned_dim(p1=(0, 0), p2=(100, 50), distance=10, override={"dimblk": ""})
d.render()
d.dimension.dxf.dimtype = 33
)",
       1,
       "LINE 3 ARC 0 SOLID 2 POINT 3",
       {}},
      {"angular by two lines, with its arc",
       R"(
msp.add_angular_dim_2l(base=(60, 60), line1=((0, 0), (100, 0)), line2=((0, 0), (100, 100)),
                       override={"dimblk": ""}).render()
)",
       1,
       "LINE 2 ARC 1 SOLID 2 POINT 5",
       {}},
      {"angular by three points",
       R"(
msp.add_angular_dim_3p(base=(60, 60), center=(0, 0), p1=(100, 0), p2=(0, 100)).render()
)",
       1,
       "LINE 2 ARC 1 SOLID 2 POINT 4",
       {}},
      {"diameter, its own text placed by the user",
       R"(
msp.add_diameter_dim(center=(0, 0), radius=50, angle=45, location=(80, 80),
                     text="PL-9 <>").render()
)",
       1,
       "LINE 4 ARC 0 SOLID 0 POINT 2",
       {}},
      {"radius",
       R"(
msp.add_radius_dim(center=(0, 0), radius=50, angle=30).render()
)",
       1,
       "LINE 4 ARC 0 SOLID 0 POINT 2",
       {}},
      {"ordinates along x and along y",
       R"(
msp.add_ordinate_x_dim(feature_location=(50, 20), offset=(10, 30)).render()
msp.add_ordinate_y_dim(feature_location=(50, 20), offset=(30, 10)).render()
)",
       2,
       "LINE 6 ARC 0 SOLID 0 POINT 6",
       {}},
      {"in a block its drawn block follows, placed mirrored",
       R"(
part = doc.blocks.new("PART")
d = part.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0), override={"dimblk": ""})
d.render()
drawn_after("PART", d)
msp.add_blockref("PART", (200, 100), dxfattribs={"xscale": -1})
)",
       1,
       "LINE 3 ARC 0 SOLID 2 POINT 3",
       {}},
      {"in nested blocks, turned and scaled",
       R"(
inner = doc.blocks.new("INNER")
d = inner.add_angular_dim_2l(base=(60, 60), line1=((0, 0), (100, 0)),
                             line2=((0, 0), (100, 100)), override={"dimblk": ""})
d.render()
drawn_after("INNER", d)
inner.add_radius_dim(center=(0, 0), radius=50, angle=30).render()
outer = doc.blocks.new("OUTER")
outer.add_blockref("INNER", (10, 5), dxfattribs={"rotation": 30})
msp.add_blockref("OUTER", (100, 50), dxfattribs={"rotation": 15, "xscale": 2, "yscale": 2})
msp.add_blockref("OUTER", (-300, 0))
)",
       4,
       "LINE 12 ARC 2 SOLID 4 POINT 14",
       {}},
      {"mirrored in its own plane (extrusion 0, 0, -1)",
       R"(
from ezdxf.math import Matrix44
d = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0), angle=30, override={"dimblk": ""})
d.render()
d.dimension.transform(Matrix44.scale(-1, 1, 1) @ Matrix44.translate(300, 100, 0))
)",
       1,
       "LINE 3 ARC 0 SOLID 2 POINT 3",
       {}},
      {"a hatch in its drawn block is left out and counted",
       R"(
d = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0), override={"dimblk": ""})
d.render()
hatch = doc.blocks[d.dimension.dxf.geometry].add_hatch()
hatch.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)])
)",
       1,
       "LINE 3 ARC 0 SOLID 2 POINT 3",
       {{"HATCH", 1}}},
  };
  return cases;
}

int CountDimensions(const EngineDocument& doc) {
  int count = 0;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const EngineElement* e = doc.PeekElement(id);
    if (e->Kind() != kKindDimension) continue;
    ++count;
    EXPECT_FALSE(e->Dimension()->parts.empty()) << "dimension " << id << " shows nothing";
  }
  return count;
}

TEST(DxfDimensions, EveryKindComesBackWithWhatItsDrawnBlockShows) {
  ZELVART_REQUIRE_EZDXF();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = iotest::EzdxfTempPath("zelvart-dim-", "drawing.dxf");
    const std::string ours = path + ".ours.dxf";
    EngineDocument doc;
    DxfReadReport report = iotest::ImportEzdxfDrawing(
        std::string(kMakeHead) + c.make + "doc.saveas(sys.argv[1])\n", path, doc);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.skipped_entities, 0);
    EXPECT_EQ(report.unsupported, c.dropped);
    EXPECT_EQ(CountDimensions(doc), c.dimensions);

    // The .zrw keeps all of it: the drawing read back saves the same DXF.
    const std::string dxf = WriteDxf(doc);
    EngineDocument kept;
    NativeReadReport native = ReadNative(WriteNative(doc), kept);
    ASSERT_TRUE(native.ok) << native.error;
    EXPECT_TRUE(native.warnings.empty());
    EXPECT_TRUE(WriteDxf(kept) == dxf) << "the drawing read back from its .zrw saves another DXF";

    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(ours, dxf));
    std::string output;
    EXPECT_EQ(RunPython(kCompare, path, &output), 0) << output;
    EXPECT_NE(output.find("shows " + c.shows + "\n"), std::string::npos) << output;
    platform::DeleteFile(path);
    platform::DeleteFile(ours);
  }
}

// The first dimension of a drawing.
const EngineDimensionData* FirstDimension(const EngineDocument& doc) {
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    if (const EngineDimensionData* d = doc.PeekElement(id)->Dimension()) return d;
  }
  return nullptr;
}

// Prints what ezdxf reads of the first dimension of argv[1]: its own text (group 1), its text's
// middle in the world and its kind; the file must pass ezdxf's auditor.
constexpr char kOwnText[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for error in auditor.errors:
    print("audit", error.message)
d = doc.modelspace().query("DIMENSION")[0]
middle = d.ocs().to_wcs(d.dxf.text_midpoint)
print("text [%s]" % d.dxf.text)
print("middle %.3f %.3f" % (middle.x, middle.y))
print("kind", d.dxf.dimtype, "angle %.3f" % d.dxf.get("angle", 0))
sys.exit(1 if auditor.has_errors else 0)
)";

std::string Ezdxf(const std::string& script, const std::string& path) {
  std::string output;
  EXPECT_EQ(RunPython(script, path, &output), 0) << output;
  return output;
}

// The drawn block's text with the measured value where the own text has "<>", as CAD programs
// draw it (ezdxf leaves the "<>").
constexpr char kMeasuredWords[] = R"(
for text in doc.blocks[d.dimension.dxf.geometry].query("MTEXT"):
    text.text = text.text.replace("<>", "120")
)";

// A dimension's own text with words around its "<>" is written back as read, with or without
// the measurement (group 42): the drawing shows and the tally reads the words its drawn block
// draws, and the DXF is a fixed point from its first save on, also through the .zrw.
TEST(DxfDimensions, OwnTextWithWordsAroundTheMeasurementIsWrittenBackAsRead) {
  ZELVART_REQUIRE_EZDXF();
  struct Row {
    std::string own;    // group 1
    std::string words;  // what the drawn block shows
  };
  const Row rows[] = {{"<> mm", "120 mm"},
                      {"L=<>", "L=120"},
                      {"<> x2", "120 x2"},
                      {"<> typ.\\PPL-9", "120 typ. PL-9"},
                      {" ", ""}};  // no text shown
  for (const Row& row : rows) {
    for (const bool measurement : {true, false}) {
      SCOPED_TRACE(row.own + (measurement ? " with" : " without") + " group 42");
      const std::string path = iotest::EzdxfTempPath("zelvart-dim-", "own.dxf");
      EngineDocument doc;
      const DxfReadReport report = iotest::ImportEzdxfDrawing(
          std::string(kMakeHead) + "d = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(120, 0), " +
              "text=\"" + row.own + "\")\nd.render()\n" + kMeasuredWords +
              (measurement ? "d.dimension.dxf.actual_measurement = 120\n"
                           : "d.dimension.dxf.discard('actual_measurement')\n") +
              "doc.saveas(sys.argv[1])\n",
          path, doc);
      ASSERT_TRUE(report.ok) << report.error;
      EXPECT_EQ(iotest::JoinWarnings(report), "");
      const EngineDimensionData* d = FirstDimension(doc);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->sub_kind, row.own == " " ? 1 : 2);
      EXPECT_EQ(d->text, row.words);

      // Three saves, each of the drawing the last one reads back.
      const std::string first = WriteDxf(doc);
      std::string last = first;
      for (int save = 2; save <= 3; ++save) {
        EngineDocument again;
        ASSERT_TRUE(ImportDxf(last, again).ok);
        last = WriteDxf(again);
        EXPECT_TRUE(last == first) << "save " << save << " differs from the first";
      }
      const std::string native = WriteNative(doc);
      EXPECT_EQ(native.substr(0, 6), "ZRW 3\n");  // the version that keeps an own text
      EngineDocument kept;
      ASSERT_TRUE(ReadNative(native, kept).ok);
      EXPECT_TRUE(WriteDxf(kept) == first) << "the .zrw loses the dimension's own text";

      ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, first));
      const std::string seen = Ezdxf(kOwnText, path);
      EXPECT_NE(seen.find("text [" + row.own + "]\n"), std::string::npos) << seen;
      platform::DeleteFile(path);
    }
  }
}

// The text's middle of a dimension in a plane of its own, mirrored or tilted, is read where it
// lies in the world, and a save keeps it there for a program that draws the dimension anew.
TEST(DxfDimensions, TextMiddleInItsOwnPlaneStaysWhereItWas) {
  ZELVART_REQUIRE_EZDXF();
  const std::string planes[] = {"Matrix44.scale(-1, 1, 1) @ Matrix44.translate(300, 100, 0)",
                                "Matrix44.x_rotate(0.6) @ Matrix44.z_rotate(0.3)",
                                "Matrix44.y_rotate(2.5) @ Matrix44.translate(-40, 10, 5)"};
  for (const std::string& plane : planes) {
    SCOPED_TRACE(plane);
    const std::string path = iotest::EzdxfTempPath("zelvart-dim-", "plane.dxf");
    EngineDocument doc;
    const DxfReadReport report = iotest::ImportEzdxfDrawing(
        std::string(kMakeHead) + "from ezdxf.math import Matrix44\n" +
            "d = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0), angle=30)\n" +
            "d.render()\nd.dimension.transform(" + plane + ")\n" +
            "assert d.dimension.dxf.extrusion.z < 0.99\ndoc.saveas(sys.argv[1])\n",
        path, doc);
    ASSERT_TRUE(report.ok) << report.error;
    const std::string theirs = Ezdxf(kOwnText, path);
    const std::size_t at = theirs.find("middle ");
    ASSERT_NE(at, std::string::npos) << theirs;
    const std::string middle = theirs.substr(at, theirs.find('\n', at) - at);
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(middle.c_str(), "middle %lf %lf", &x, &y), 2) << middle;
    const EngineDimensionData* d = FirstDimension(doc);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->text_point.x, x, 1e-3);
    EXPECT_NEAR(d->text_point.y, y, 1e-3);

    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, WriteDxf(doc)));
    const std::string ours = Ezdxf(kOwnText, path);
    EXPECT_NE(ours.find(middle + "\n"), std::string::npos) << ours << "instead of " << middle;
    platform::DeleteFile(path);
  }
}

// A dimension whose drawn block is missing or holds the dimension itself (directly or through
// an insert) is named at the opening, as an insert is, and kept with its kind and angle; a kind
// no file has is named and read as an aligned one.
TEST(DxfDimensions, OneThatCannotBeDrawnOrHasNoKindIsNamed) {
  using iotest::Pairs;
  const auto dimension = [](const std::string& block, const std::string& kind) {
    return Pairs({{0, "DIMENSION"},
                  {8, "0"},
                  {2, block},
                  {10, "0"},
                  {20, "20"},
                  {11, "50"},
                  {21, "25"},
                  {70, kind},
                  {1, "<> mm"},
                  {13, "0"},
                  {23, "0"},
                  {14, "100"},
                  {24, "0"},
                  {50, "30"}});
  };
  const auto block = [](const std::string& name, const std::string& body) {
    return Pairs({{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}}) + body + Pairs({{0, "ENDBLK"}});
  };
  const std::string line =
      Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}});
  struct Case {
    std::string name;
    std::string file;
    std::string warning;
    int type;  // as read and written back
  };
  const Case cases[] = {
      {"its drawn block missing", iotest::DxfFile(dimension("*D9", "0")),
       "行目: 定義のないﾌﾞﾛｯｸ \"*D9\" の DIMENSION を描けませんでした", 0},
      {"its drawn block holding it",
       iotest::DxfFile(dimension("*D1", "32"), block("*D1", line + dimension("*D1", "32"))),
       "行目: ﾌﾞﾛｯｸ \"*D1\" が自分自身を挿入しています (直接または他のﾌﾞﾛｯｸ経由)。その DIMENSION "
       "を描けませんでした",
       32},
      {"its drawn block holding it through an insert",
       iotest::DxfFile(
           dimension("*D1", "32"),
           block("*D1", line + Pairs({{0, "INSERT"}, {2, "INNER"}, {10, "0"}, {20, "0"}})) +
               block("INNER", dimension("*D1", "32"))),
       "行目: ﾌﾞﾛｯｸ \"*D1\" が自分自身を挿入しています (直接または他のﾌﾞﾛｯｸ経由)。その DIMENSION "
       "を描けませんでした",
       32},
      {"kind -1", iotest::DxfFile(dimension("", "-1")),
       "行目: DIMENSION の種類 -1 が範囲外のため、平行寸法として読み込みました", 33},
      {"kind 2^31", iotest::DxfFile(dimension("", "2147483648")),
       "行目: DIMENSION の種類 2147483648 が範囲外のため、平行寸法として読み込みました", 33},
      {"kind 7", iotest::DxfFile(dimension("", "39")),
       "行目: DIMENSION の種類 39 が範囲外のため、平行寸法として読み込みました", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineDocument doc;
    const DxfReadReport report = ImportDxf(c.file, doc);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.skipped_entities, 0);
    const std::string warnings = iotest::JoinWarnings(report);
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    const EngineDimensionData* d = FirstDimension(doc);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, c.type);
    EXPECT_NEAR(d->angle, 30 * std::numbers::pi / 180, 1e-12);
    // Written back with that kind and angle, and read so again.
    EngineDocument again;
    const DxfReadReport reread = ImportDxf(WriteDxf(doc), again);
    ASSERT_TRUE(reread.ok);
    const EngineDimensionData* back = FirstDimension(again);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, c.type);
    if ((c.type & 7) == 0) {
      EXPECT_NEAR(back->angle, d->angle, 1e-9);  // a rotated one's direction
    }
    EXPECT_EQ(back->own_text, "<> mm");
  }
}

}  // namespace
}  // namespace zelvart::engine::io
