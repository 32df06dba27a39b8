// DXF writer: files other programs accept (checked by ezdxf's auditor) and round trips through
// our reader and through ezdxf.
#include "engine/io/dxf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/io/drawing_builder.h"
#include "engine/io/dxf_import.h"
#include "engine/io/ezdxf_runner.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::RichDrawing;

using iotest::RunPython;

std::string TempPath(const std::string& name) {
  return iotest::EzdxfTempPath("zelvart-dxf-", name);
}

// What `script` prints about `dxf` under ezdxf, the file written as the temporary `name`; the
// test fails unless the script ends with exit code 0.
std::string EzdxfPrints(const std::string& dxf, const std::string& name,
                        const std::string& script) {
  const std::string path = TempPath(name);
  EXPECT_TRUE(platform::WriteFileKeepingOldBytes(path, dxf));
  std::string output;
  EXPECT_EQ(RunPython(script, path, &output), 0) << output;
  platform::DeleteFile(path);
  return output;
}

// Counts per entity type through our reader, as "LINE 3, ARC 1 ...".
std::map<int, int> KindCounts(const EngineDocument& doc) {
  std::map<int, int> counts;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    ++counts[doc.PeekElement(id)->Kind()];
  }
  return counts;
}

TEST(DxfWriter, OurReaderReadsBackEveryKindWithItsAttributes) {
  EngineDocument original = RichDrawing();
  std::string dxf = WriteDxf(original);
  EngineDocument loaded;
  DxfReadReport report = ImportDxf(dxf, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.skipped_entities, 0);
  EXPECT_TRUE(report.unsupported.empty());
  ASSERT_EQ(loaded.LiveElementCount(), original.LiveElementCount());
  EXPECT_EQ(KindCounts(loaded), KindCounts(original));
  // Live elements pair up in order.
  std::int32_t b = loaded.FirstElementId();
  for (std::int32_t a = original.FirstElementId(); a != 0; a = original.NextElementId(a)) {
    SCOPED_TRACE("element " + std::to_string(a));
    const EngineElement& ea = *original.PeekElement(a);
    const EngineElement& eb = *loaded.PeekElement(b);
    ASSERT_EQ(ea.Kind(), eb.Kind());
    EngineAttributes aa = *original.GetAttributes(a), ab = *loaded.GetAttributes(b);
    EXPECT_EQ(aa.Colour(), ab.Colour());
    EXPECT_EQ(aa.LineType(), ab.LineType());
    EXPECT_EQ(original.GetLayerName(aa.Layer()), loaded.GetLayerName(ab.Layer()));
    if (ea.Kind() == kKindText) {
      EXPECT_EQ(ea.TextString(), eb.TextString());
      const EngineTextAttributes &ta = ea.TextAttributes(), &tb = eb.TextAttributes();
      EXPECT_NEAR(ta.Height(), tb.Height(), 1e-9);
      EXPECT_NEAR(ta.Width(), tb.Width(), 1e-9);
      EXPECT_NEAR(ta.Angle(), tb.Angle(), 1e-9);
      EXPECT_EQ(ta.Format(), tb.Format());
      EXPECT_EQ(ea.FontIndex(), eb.FontIndex());
    } else if (ea.Kind() == kKindDimension) {
      EXPECT_EQ(ea.SubKind(), eb.SubKind());
      EXPECT_EQ(ea.TextString(), eb.TextString());
    }
    // Same drawn geometry: start, middle and end points agree.
    if (ea.Kind() != kKindText && ea.Kind() != kKindDimension) {
      for (double t : {0.0, 0.5, 1.0}) {
        EXPECT_NEAR(ea.Evaluate(t).x, eb.Evaluate(t).x, 1e-6) << t;
        EXPECT_NEAR(ea.Evaluate(t).y, eb.Evaluate(t).y, 1e-6) << t;
      }
    }
    // Group names come back whole, nesting kept, however long.
    EXPECT_EQ(loaded.GetElementGroupNames(b), original.GetElementGroupNames(a));
    b = loaded.NextElementId(b);
  }
  EXPECT_EQ(loaded.Info().at("INSUNITS"), "4");
}

// Group names of every kind a sheet run and a user make: plain ones, print areas and CSV tables
// far longer than a DXF string, and short ones a plain DXF string would change.
struct NamedGroup {
  std::string what;
  std::string name;
};

std::vector<NamedGroup> GroupNamesOfEveryKind() {
  std::string print_area = "PArea,1 [D-1,$&2],420,297";  // the pages of a 1 400-page sheet
  for (int page = 0; page < 1400; ++page) {
    print_area += "," + std::to_string(1000 + 430 * page) + ".5,-307.1";
  }
  std::string csv = "CArea1$3階 梁継手,東$２０２０／０４／０５$No,部材名,材質,板厚,数量$";
  for (int row = 0; row < 21000; ++row) {
    csv += std::to_string(row + 1) + ",G" + std::to_string(row) + ",SS400,PL-12,3$";
  }
  std::string fits(255, 'x');
  std::string one_over = std::string(253, 'x') + "板";  // 255 bytes in CP932 with the kanji
  return {
      {"plain", "Action,1"},
      {"plain Japanese", "ﾌﾟﾚｰﾄ 板-1"},
      {"255 bytes", fits},
      {"256 bytes", fits + "y"},
      {"255 CP932 bytes", one_over},
      {"print area of 1 400 pages", print_area},
      {"CSV table of 21 000 rows", csv},
      {"escape starters", "50%%d \\U+0041 C:\\work 100%"},
      {"blanks at the ends", " A-1 "},
      {"control characters", "line\tone\nline two"},
      {"no CP932 form", "café 😀 Ω"},
      {"same name but for case", "action,1"},
  };
}

EngineDocument DrawingWithGroups(const std::vector<NamedGroup>& groups) {
  EngineDocument doc;
  EngineElement point;
  // Everything inside an output block, each name on its own point.
  doc.BeginGroup("Action,9");
  for (std::size_t i = 0; i < groups.size(); ++i) {
    doc.BeginGroup(groups[i].name);
    point.Define(static_cast<double>(i), 0.0);
    doc.AddElement(point, EngineAttributes(1, 3, 1, 1));
    doc.EndGroup(groups[i].name);
  }
  doc.EndGroup("Action,9");
  return doc;
}

TEST(DxfWriter, GroupNamesOfAnyLengthAndAnyCharacterComeBackWhole) {
  const std::vector<NamedGroup> groups = GroupNamesOfEveryKind();
  const EngineDocument original = DrawingWithGroups(groups);
  EngineDocument loaded;
  DxfReadReport report = ImportDxf(WriteDxf(original), loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.warnings.empty());
  ASSERT_EQ(loaded.ElementCount(), static_cast<std::int32_t>(groups.size()));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(groups[i].what);
    const auto id = static_cast<std::int32_t>(i + 1);
    EXPECT_EQ(loaded.GetElementGroupNames(id),
              (std::vector<std::string>{groups[i].name, "Action,9"}));
  }

  // A drawing of plain names is written as before: nothing but the groups.
  const std::string plain = WriteDxf(DrawingWithGroups({groups[0], groups[1]}));
  EXPECT_EQ(plain.find("XRECORD"), std::string::npos);
}

// Other programs see ordinary groups and keep the whole names with them: ezdxf audits the file
// clean, finds the names in the groups' extension dictionaries, and a file it saves again reads
// back with every name whole.
TEST(DxfWriter, EzdxfSeesOrdinaryGroupsAndKeepsTheirWholeNames) {
  ZELVART_REQUIRE_EZDXF();
  const std::vector<NamedGroup> groups = GroupNamesOfEveryKind();
  const EngineDocument original = DrawingWithGroups(groups);
  const std::string path = TempPath("group-names.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, WriteDxf(original)));
  std::string output;
  int rc = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors: print("ERROR", e.message)
whole = []
for name, group in doc.groups:
    assert group.dxftype() == "GROUP"
    if group.has_extension_dict:
        record = group.get_extension_dict()["ZELVART_GROUP_NAME"]
        assert record.dxftype() == "XRECORD"
        whole.append(b"".join(tag.value for tag in record.tags if tag.code == 310).decode("utf-8"))
print("groups", len(doc.groups), "sizes", sorted(set(len(g) for name, g in doc.groups)))
print("whole", len(whole), max(len(n) for n in whole))
doc.saveas(sys.argv[1])
sys.exit(1 if auditor.has_errors else 0)
)",
                     path, &output);
  ASSERT_EQ(rc, 0) << output;
  EXPECT_NE(output.find("groups " + std::to_string(groups.size() + 1) + " sizes [1, " +
                        std::to_string(groups.size()) + "]"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("whole 0"), std::string::npos) << output;

  std::optional<std::string> saved_by_ezdxf = platform::ReadFile(path);
  ASSERT_TRUE(saved_by_ezdxf);
  EngineDocument loaded;
  DxfReadReport report = ImportDxf(*saved_by_ezdxf, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE(groups[i].what);
    EXPECT_EQ(loaded.GetElementGroupName(static_cast<std::int32_t>(i + 1), 0), groups[i].name);
  }
  platform::DeleteFile(path);
}

TEST(DxfWriter, EzdxfLoadsTheFileAndItsAuditorFindsNoError) {
  ZELVART_REQUIRE_EZDXF();
  std::string path = TempPath("rich.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, WriteDxf(RichDrawing())));
  std::string output;
  int rc = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors: print("ERROR", e.message)
msp = doc.modelspace()
counts = {}
for e in msp: counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
print(sorted(counts.items()))
print("groups", sorted(len(g) for name, g in doc.groups))
sys.exit(1 if auditor.has_errors else 0)
)",
                     path, &output);
  EXPECT_EQ(rc, 0) << output;
  EXPECT_NE(output.find("('LINE', 3)"), std::string::npos) << output;
  EXPECT_NE(output.find("('TEXT', 3)"), std::string::npos) << output;
  EXPECT_NE(output.find("('DIMENSION', 1)"), std::string::npos) << output;
  EXPECT_NE(output.find("groups [1, 1, 3]"), std::string::npos) << output;
  platform::DeleteFile(path);
}

TEST(DxfWriter, ADrawingSavedByEzdxfReadsBackTheSame) {
  ZELVART_REQUIRE_EZDXF();
  EngineDocument original = RichDrawing();
  std::string path = TempPath("through-ezdxf.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, WriteDxf(original)));
  EngineDocument loaded;
  DxfReadReport report = iotest::ImportEzdxfDrawing(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
doc.saveas(sys.argv[1])
)",
                                                    path, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(KindCounts(loaded), KindCounts(original));
  std::int32_t b = loaded.FirstElementId();
  for (std::int32_t a = original.FirstElementId(); a != 0; a = original.NextElementId(a)) {
    const EngineElement& ea = *original.PeekElement(a);
    const EngineElement& eb = *loaded.PeekElement(b);
    EXPECT_EQ(ea.Kind(), eb.Kind());
    EXPECT_EQ(original.GetAttributes(a)->Colour(), loaded.GetAttributes(b)->Colour());
    if (ea.Kind() == kKindText) {
      EXPECT_EQ(ea.TextString(), eb.TextString());
    }
    b = loaded.NextElementId(b);
  }
  platform::DeleteFile(path);
}

// A drawing written by another program (ezdxf, R2018: UTF-8, classes, objects, layouts) with the
// kinds we explode.
TEST(DxfWriter, ADrawingMadeByEzdxfReads) {
  ZELVART_REQUIRE_EZDXF();
  std::string path = TempPath("made-by-ezdxf.dxf");
  EngineDocument doc;
  DxfReadReport report = iotest::ImportEzdxfDrawing(R"(
import sys, ezdxf
doc = ezdxf.new("R2018")
doc.layers.add("板", color=1)
blk = doc.blocks.new("BOLT")
blk.add_circle((0, 0), 11, dxfattribs={"layer": "0", "color": 0})
blk.add_attdef("NO", (0, 15), dxfattribs={"height": 5})
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 0), (100, 0, 1), (100, 50, 0), (0, 50, 0)], format="xyb",
                   close=True, dxfattribs={"layer": "板"})
ref = msp.add_blockref("BOLT", (20, 20), dxfattribs={"color": 5, "xscale": -1})
ref.add_attrib("NO", "B-1", (20, 35), dxfattribs={"height": 5})
msp.add_blockref("BOLT", (80, 20)).grid(size=(2, 3), spacing=(10, 20))
msp.add_mtext("部材名\\PSS400", dxfattribs={"char_height": 4, "insert": (0, 80)})
msp.add_text("PL-12", dxfattribs={"height": 5, "rotation": 90}).set_placement(
    (120, 0), align=ezdxf.enums.TextEntityAlignment.BOTTOM_RIGHT)
msp.add_ellipse((200, 0), major_axis=(20, 0), ratio=0.5, start_param=0, end_param=3.14159)
msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
msp.add_solid([(0, 0), (1, 0), (1, 1)])
doc.groups.new("Action,1").extend(list(msp)[:2])
doc.saveas(sys.argv[1])
)",
                                                    path, doc);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.skipped_entities, 0);
  EXPECT_EQ(report.unsupported.at("SOLID"), 1);
  std::map<int, int> counts = KindCounts(doc);
  EXPECT_EQ(counts[kKindLine], 3);          // the polyline's straight sides
  EXPECT_EQ(counts[kKindArc], 1 + 1 + 6);   // its bulge and the bolt circles (one + 2 x 3 grid)
  EXPECT_EQ(counts[kKindText], 1 + 2 + 1);  // the attribute, two MTEXT lines, the text
  EXPECT_EQ(counts[kKindEllipse], 1);
  EXPECT_EQ(counts[kKindSpline], 1);
  std::vector<std::string> texts;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const EngineElement& e = *doc.PeekElement(id);
    if (e.Kind() == kKindText) texts.push_back(e.TextString());
    if (e.Kind() == kKindArc && std::abs(e.Radius() - 11) < 1e-9 && e.X() < 50) {
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 5);  // by block: the reference's blue
      EXPECT_NEAR(e.X(), 20, 1e-9);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"B-1", "部材名", "SS400", "PL-12"}));
  EXPECT_EQ(doc.GetLayerName(doc.GetAttributes(1)->Layer()), "板");
  EXPECT_EQ(doc.GetElementGroupName(1, 0), "Action,1");
  platform::DeleteFile(path);
}

// An "@" font is the same face written downwards: its text style carries the vertical flag (4)
// for other readers, the plain face's style does not, and our reader gets the font back.
TEST(DxfWriter, AnAtFontIsAVerticalTextStyle) {
  EngineDocument doc("vertical.zrw");
  const int upright = AddFont("ＭＳ ゴシック");
  const int downwards = AddFont("@ＭＳ ゴシック");
  doc.AddElement(iotest::Text(0, 0, 5, "タナカ", 0, 0, 0, 1, downwards),
                 EngineAttributes(1, 7, 1, downwards));
  doc.AddElement(iotest::Text(0, 20, 5, "担当", 0, 0, 0, 1, upright),
                 EngineAttributes(1, 7, 1, upright));
  const std::string dxf = WriteDxf(doc);
  EngineDocument loaded;
  ASSERT_TRUE(ImportDxf(dxf, loaded).ok);
  std::vector<std::string> fonts;
  for (std::int32_t id = loaded.FirstElementId(); id != 0; id = loaded.NextElementId(id)) {
    fonts.push_back(SharedFontTable().FontName(loaded.PeekElement(id)->FontIndex()));
  }
  EXPECT_EQ(fonts, (std::vector<std::string>{"@ＭＳ ゴシック", "ＭＳ ゴシック"}));
  ZELVART_REQUIRE_EZDXF();
  EXPECT_EQ(EzdxfPrints(dxf, "vertical.dxf", R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
if doc.audit().has_errors: sys.exit("audit errors")
for t in doc.modelspace().query("TEXT"):
    print(t.dxf.text, doc.styles.get(t.dxf.style).dxf.flags & 4)
)"),
            "タナカ 4\n担当 0\n");
}

// Layer names keep their CP932 characters, those whose second byte is "\" or "|" too; what a
// table name may not hold becomes "_", and a character without a CP932 form "_U+XXXX". Our
// reader and ezdxf (its auditor clean) read the same names.
TEST(DxfWriter, LayerNamesKeepEveryCp932Character) {
  struct Case {
    std::string name, written;
  };
  const Case cases[] = {
      {"構造", "構造"},  // 8D 5C 91 A2
      {"鋼板", "鋼板"},  // 8D 7C 94 C2
      {"ソ`", "ソ_"},    // 83 5C, then a character no name holds
      {"A/B|C", "A_B_C"}, {"钢板", "_U+94A2板"},
  };
  EngineDocument doc("layers.zrw");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    doc.AddElement(iotest::Text(0, 10.0 * static_cast<double>(i), 5, "x", 0, 0, 0, 1, 1),
                   EngineAttributes(doc.AddLayer(cases[i].name), 7, 1, 1));
  }
  const std::string dxf = WriteDxf(doc);
  EngineDocument loaded;
  ASSERT_TRUE(ImportDxf(dxf, loaded).ok);
  std::string want, ours;
  for (const Case& c : cases) want += c.written + "\n";
  for (std::int32_t id = loaded.FirstElementId(); id != 0; id = loaded.NextElementId(id)) {
    ours += loaded.GetLayerName(loaded.GetAttributes(id)->Layer()) + "\n";
  }
  EXPECT_EQ(ours, want);
  ZELVART_REQUIRE_EZDXF();
  EXPECT_EQ(EzdxfPrints(dxf, "layers.dxf", R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors: print("ERROR", e.message)
for t in doc.modelspace().query("TEXT"): print(t.dxf.layer)
sys.exit(1 if auditor.has_errors else 0)
)"),
            want);
}

}  // namespace
}  // namespace zelvart::engine::io
