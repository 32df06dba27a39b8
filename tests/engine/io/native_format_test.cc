// Native drawing format: lossless round trips, foreign and damaged files.
#include "engine/io/native_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/drawing_builder.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::ExpectSameDrawing;
using iotest::RichDrawing;

TEST(NativeFormat, RoundTripKeepsEverythingTheDrawingStores) {
  EngineDocument original = RichDrawing();
  std::string text = WriteNative(original);
  EngineDocument loaded;
  NativeReadReport report = ReadNative(text, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  ExpectSameDrawing(original, loaded);
  EXPECT_FALSE(loaded.IsModified());
  EXPECT_FALSE(loaded.CanUndo());
  // Writing the loaded drawing again gives the same text: nothing drifts.
  EXPECT_EQ(WriteNative(loaded), text);
}

TEST(NativeFormat, TrailingDeadIdsAndEmptyDrawingsSurvive) {
  EngineDocument doc;
  EngineElement e;
  e.Define(1.0, 2.0);
  doc.AddElement(e, EngineAttributes(1, 1, 1, 1));
  std::int32_t last = doc.AddElement(e, EngineAttributes(1, 2, 1, 1));
  doc.DeleteElement(last);
  EngineDocument loaded;
  ASSERT_TRUE(ReadNative(WriteNative(doc), loaded).ok);
  EXPECT_EQ(loaded.ElementCount(), 2);
  EXPECT_FALSE(loaded.IsElementAlive(2));

  EngineDocument empty, loaded_empty;
  ASSERT_TRUE(ReadNative(WriteNative(empty), loaded_empty).ok);
  ExpectSameDrawing(empty, loaded_empty);
}

TEST(NativeFormat, ForeignOrDamagedFilesFailWithAMessage) {
  struct Case {
    std::string bytes;
    std::string message_part;
  };
  const std::vector<Case> cases = {
      {"", "空です"},
      {std::string("\x00\x01\x02\x03ZRW", 7), "ではありません"},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "ではありません"},
      {"ZRW x\n", "版数"},
      {"ZRW 99\nend\n", "新しい版"},
      {"ZRW 1\ninfo \"a\" \"\xFF\xFE\"\nend\n", "UTF-8 の文字列ではありません"},
  };
  for (const Case& c : cases) {
    EngineDocument doc;
    NativeReadReport report = ReadNative(c.bytes, doc);
    EXPECT_FALSE(report.ok) << c.message_part;
    EXPECT_NE(report.error.find(c.message_part), std::string::npos) << report.error;
  }
}

TEST(NativeFormat, AMalformedRecordIsSkippedAndTheRestKept) {
  std::string text = WriteNative(RichDrawing());
  // Damage the record of id 2 (a line) and cut the file before its end.
  std::size_t at = text.find("\nL 2 ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at + 1, 5, "L 2 x");
  text.resize(text.rfind("\nend") + 1);
  EngineDocument doc;
  NativeReadReport report = ReadNative(text, doc);
  ASSERT_TRUE(report.ok) << report.error;
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.skipped, 1);
  EXPECT_NE(report.warnings[0].find("読めない"), std::string::npos);
  EXPECT_NE(report.warnings[1].find("途中で終わって"), std::string::npos);
  EXPECT_FALSE(doc.IsElementAlive(2));
  EXPECT_TRUE(doc.IsElementAlive(3));
}

// Each element record stands on its own: damage to one record, or to the records it refers to,
// costs that record at most, never the elements after it.
TEST(NativeFormat, DamageToOneRecordLosesNoOtherElement) {
  const std::string head = "ZRW 1\nlayer 1 1 \"0\"\nlayer 2 1 \"板\"\n";
  struct Case {
    std::string name;
    std::string body;
    std::vector<std::int32_t> alive;  // ids alive afterwards
    std::int32_t on_layer_0;          // how many live elements sit on layer "0"
    std::string warning;              // part of a warning ("" = none)
  };
  const std::vector<Case> cases = {
      {"in order", "P 1 2 1 1 1 0 0 0\nP 2 2 1 1 1 0 1 1\nP 3 2 1 1 1 0 2 2\n", {1, 2, 3}, 0, ""},
      {"one id ahead of the rest",
       "P 1 2 1 1 1 0 0 0\nP 9 2 1 1 1 0 1 1\nP 2 2 1 1 1 0 2 2\nP 3 2 1 1 1 0 3 3\n",
       {1, 2, 3, 9},
       0,
       ""},
      {"ids in reverse",
       "P 3 2 1 1 1 0 0 0\nP 2 2 1 1 1 0 1 1\nP 1 2 1 1 1 0 2 2\n",
       {1, 2, 3},
       0,
       ""},
      {"an id twice",
       "P 1 2 1 1 1 0 0 0\nP 2 2 1 1 1 0 1 1\nP 2 2 1 1 1 0 2 2\n",
       {1, 2, 3},
       0,
       "重複"},
      {"a layer the file does not define",
       "P 1 2 1 1 1 0 0 0\nP 2 7 1 1 1 0 1 1\nP 3 2 1 1 1 0 2 2\n",
       {1, 2, 3},
       1,
       "画層 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineDocument doc;
    NativeReadReport report = ReadNative(head + c.body + "end\n", doc);
    ASSERT_TRUE(report.ok) << report.error;
    std::vector<std::int32_t> alive;
    std::int32_t on_layer_0 = 0;
    for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
      alive.push_back(id);
      on_layer_0 += doc.GetAttributes(id)->Layer() == 1;
    }
    EXPECT_EQ(alive, c.alive);
    EXPECT_EQ(on_layer_0, c.on_layer_0);
    EXPECT_EQ(report.skipped, 0);
    std::string all;
    for (const std::string& w : report.warnings) all += w + "\n";
    if (c.warning.empty()) {
      EXPECT_TRUE(report.warnings.empty()) << all;
    } else {
      EXPECT_NE(all.find(c.warning), std::string::npos) << all;
    }
  }
  // A second record of an id comes last: it takes no id that a later record holds.
  EngineDocument twice;
  ASSERT_TRUE(ReadNative(head + "P 1 2 1 1 1 0 0 0\nP 2 2 1 1 1 0 1 1\nP 2 2 1 1 1 0 2 2\n"
                                "P 3 2 1 1 1 0 3 3\nend\n",
                         twice)
                  .ok);
  ASSERT_EQ(twice.LiveElementCount(), 4);
  EXPECT_EQ(twice.PeekElement(2)->X(), 1);
  EXPECT_EQ(twice.PeekElement(3)->X(), 3);
  EXPECT_EQ(twice.PeekElement(4)->X(), 2);

  // Without any layer records every element still arrives, on layer "0".
  EngineDocument bare;
  NativeReadReport report =
      ReadNative("ZRW 1\nP 1 2 1 1 1 0 0 0\nL 2 3 1 1 1 0 0 0 1 1\nend\n", bare);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(bare.LiveElementCount(), 2);
}

// A dimension keeps its kind, its defining values and all its drawn block shows (a text in a font
// of its own, an arc running clockwise, a point, a filled area). A drawing without dimensions is
// still written as version 1, which older programs open.
TEST(NativeFormat, ADimensionKeepsItsKindAndItsDrawnParts) {
  EngineDimensionData d;
  d.sub_kind = 2;
  d.type = 2 | 32 | 128;
  d.text = "PL-9 \"45°\"";
  d.text_point = {50, 60};
  d.text_height = 3.5;
  d.text_angle = 0.25;
  d.points = {{0, 0}, {10, 0}, {0, 10}, {5, 5}, {20, 20}};
  d.angle = 0.5;
  d.leader_length = 12.5;
  d.measurement = 45.25;
  d.parts.resize(4);
  d.parts[0].Define(0.0, 0.0, 30.0, 0.0);
  d.parts[1].Define(0.0, 0.0, 30.0, 0.0, -0.75);
  EngineTextAttributes t;
  t.SetX(50);
  t.SetY(60);
  t.SetHeight(3.5);
  t.SetAngle(0.25);
  t.SetFormat(MakeTextFormat(1, 1, 0));
  d.parts[2].Define(t, "45°", AddFont("ＭＳ 明朝"));
  d.parts[3].Define(5.0, 5.0);
  d.solids = {{{{{30, 0}, {27, 1}, {27, -1}, {27, -1}}}}};
  EngineElement dim;
  ASSERT_TRUE(dim.DefineDimension(d));
  EngineDocument doc;
  doc.AddElement(dim, EngineAttributes(1, 3, 2, 1));
  const std::string text = WriteNative(doc);
  EXPECT_EQ(text.substr(0, 6), "ZRW 2\n");
  EngineDocument loaded;
  NativeReadReport report = ReadNative(text, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  ExpectSameDrawing(doc, loaded);
  EXPECT_EQ(WriteNative(loaded), text);

  EngineDocument plain;
  plain.AddElement(d.parts[0], EngineAttributes(1, 1, 1, 1));
  EXPECT_EQ(WriteNative(plain).substr(0, 6), "ZRW 1\n");
}

// A version-1 dimension kept its drawn lines as pairs of ends: they become its line parts, and it
// is an aligned one. A record that cannot be read as its file's version is skipped.
TEST(NativeFormat, DimensionRecordsOfEachVersion) {
  struct Case {
    std::string name;
    std::string file;
    bool kept;
  };
  const std::string head = "layer 1 1 \"0\"\n";
  const std::vector<Case> cases = {
      {"version 1", "ZRW 1\n" + head + "D 1 1 1 1 1 0 2 5 -3 2.5 0 \"10\" 1 0 -2 2 0 -2 10 -2\n",
       true},
      {"version 1, a last end without its pair",
       "ZRW 1\n" + head + "D 1 1 1 1 1 0 2 5 -3 2.5 0 \"10\" 1 0 -2 3 0 -2 10 -2 7 7\n", true},
      {"version 2 fields in a version 1 file",
       "ZRW 1\n" + head + "D 1 1 1 1 1 0 2 33 5 -3 2.5 0 \"10\" 0 0 0 0 1 L 0 -2 10 -2 0\n", false},
      {"version 2",
       "ZRW 2\n" + head + "D 1 1 1 1 1 0 2 33 5 -3 2.5 0 \"10\" 0 0 0 0 1 L 0 -2 10 -2 0\n", true},
      {"a dimension as a part",
       "ZRW 2\n" + head +
           "D 1 1 1 1 1 0 2 33 5 -3 2.5 0 \"10\" 0 0 0 0 1 D 1 33 0 0 1 0 \"\" 0 0 0 0 0 0\n",
       false},
      {"a part of no kind",
       "ZRW 2\n" + head + "D 1 1 1 1 1 0 2 33 5 -3 2.5 0 \"10\" 0 0 0 0 1 X 0 0 0\n", false},
      {"a filled area short of a corner",
       "ZRW 2\n" + head + "D 1 1 1 1 1 0 2 33 5 -3 2.5 0 \"10\" 0 0 0 0 0 1 0 0 1 0 1 1 0\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineDocument doc;
    NativeReadReport report = ReadNative(c.file + "end\n", doc);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(doc.IsElementAlive(1), c.kept);
    EXPECT_EQ(report.skipped, c.kept ? 0 : 1);
    if (!c.kept) continue;
    const EngineDimensionData& d = *doc.PeekElement(1)->Dimension();
    EXPECT_EQ(d.type, 33);
    ASSERT_EQ(d.parts.size(), 1u);
    EngineElement line;
    line.Define(0.0, -2.0, 10.0, -2.0);
    EXPECT_TRUE(d.parts[0] == line);
    EXPECT_EQ(doc.PeekElement(1)->TextString(), "10");
  }
}

// Coordinates and sizes beyond what the DXF reader accepts are refused element by element: the
// element is skipped and said, its neighbours kept.
TEST(NativeFormat, ElementsOutOfTheCoordinateRangeAreSkippedOneByOne) {
  const std::string head = "ZRW 1\nlayer 1 1 \"0\"\nP 1 1 1 1 1 0 0 0\n";
  const std::string tail = "P 3 1 1 1 1 0 5 5\nend\n";
  struct Case {
    std::string name;
    std::string record;  // id 2
    bool kept;
  };
  const std::vector<Case> cases = {
      {"point at 1e308", "P 2 1 1 1 1 0 1e308 0", false},
      {"line end beyond 1e15", "L 2 1 1 1 1 0 0 0 0 -1.5e15", false},
      {"arc radius", "A 2 1 1 1 1 0 0 0 1e300 0 1", false},
      {"ellipse axis", "E 2 1 1 1 1 0 0 0 1e16 1 0 0 1", false},
      {"spline control point", "S 2 1 1 1 1 0 1 0 2 0 0 1e200 1 0 0 0", false},
      {"text height", "T 2 1 1 1 1 0 0 0 1e20 1 0 0 0 1 0 1 \"A\"", false},
      {"dimension outline", "D 2 1 1 1 1 0 1 0 0 2.5 0 \"\" 0 2 0 0 1e18 0", false},
      {"at the limit", "L 2 1 1 1 1 0 -1e15 0 1e15 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineDocument doc;
    NativeReadReport report = ReadNative(head + c.record + "\n" + tail, doc);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(doc.IsElementAlive(1));
    EXPECT_EQ(doc.IsElementAlive(2), c.kept);
    EXPECT_TRUE(doc.IsElementAlive(3));
    EXPECT_EQ(report.skipped, c.kept ? 0 : 1);
    if (!c.kept) {
      ASSERT_EQ(report.warnings.size(), 1u);
      EXPECT_EQ(report.warnings[0], "4行目: 座標が範囲外の要素を飛ばしました");
    }
  }
}

// A free curve stored with fit points alone (as older files hold one) reads as the cubic through
// them, not as their zigzag, and saves and reads back as the same curve.
TEST(NativeFormat, AFreeCurveOfFitPointsAloneReadsAsTheCubicThroughThem) {
  EngineDocument doc;
  NativeReadReport report =
      ReadNative("ZRW 1\nlayer 1 1 \"0\"\nS 1 1 1 1 1 0 1 0 0 0 0 3 0 0 50 40 100 0\nend\n", doc);
  ASSERT_TRUE(report.ok) << report.error;
  ASSERT_TRUE(doc.IsElementAlive(1));
  const EngineElement curve = *doc.PeekElement(1);
  // Through the middle fit point, and well off the chord (0,0)-(50,40) a quarter of the way.
  EXPECT_LT(Distance(curve.Evaluate(0.5), Vec2{50, 40}), 0.5);
  const Vec2 quarter = curve.Evaluate(0.25);
  EXPECT_GT(std::fabs(Cross(quarter, Vec2{50, 40})) / Norm(Vec2{50, 40}), 5.0);

  EngineDocument again;
  ASSERT_TRUE(ReadNative(WriteNative(doc), again).ok);
  ASSERT_TRUE(again.IsElementAlive(1));
  for (double t : {0.1, 0.25, 0.5, 0.8}) {
    EXPECT_LT(Distance(again.PeekElement(1)->Evaluate(t), curve.Evaluate(t)), 1e-9) << t;
  }
}

TEST(NativeFormat, AByteOrderMarkIsIgnored) {
  std::string text = WriteNative(RichDrawing());
  EngineDocument doc;
  NativeReadReport report = ReadNative("\xEF\xBB\xBF" + text, doc);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  EXPECT_EQ(WriteNative(doc), text);
}

// Whatever a damaged file yields must save and read back unchanged (an escape once produced a
// name that was not UTF-8, so the saved drawing could not be opened again).
TEST(NativeFormat, WhatADamagedFileYieldsSavesAndReadsBackUnchanged) {
  for (const char* name : {"zrw/rich_v1.zrw", "zrw/fuzz_escape_not_utf8.zrw"}) {
    SCOPED_TRACE(name);
    std::optional<std::string> bytes =
        platform::ReadFile(std::string(ZELVART_TEST_DATA) + "/" + name);
    ASSERT_TRUE(bytes);
    EngineDocument first;
    ASSERT_TRUE(ReadNative(*bytes, first).ok);
    std::string text = WriteNative(first);
    EngineDocument second;
    NativeReadReport report = ReadNative(text, second);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(WriteNative(second), text);
  }
}

}  // namespace
}  // namespace zelvart::engine::io
