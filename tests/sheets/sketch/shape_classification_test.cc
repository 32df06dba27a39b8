// Plate shape classification: case tables of plates built in code, each with the kind, corner
// codes, size text, notes, marks, rotation, labels and flange widths it must give.
#include "sheets/sketch/shape_classification.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using testing::PlateSpec;
using testing::Vec2;

constexpr PlateShapeKind kRect = PlateShapeKind::kRectangle;
constexpr PlateShapeKind kCat = PlateShapeKind::kCatalogue;
constexpr PlateShapeKind kDisc = PlateShapeKind::kDisc;
constexpr PlateShapeKind kFree = PlateShapeKind::kFreeSketch;

using Codes = std::array<std::string, 4>;
const Codes kNoCodes{};
const Codes kSquare{"90:0", "90:0", "90:0", "90:0"};

std::vector<Vec2> Turned(std::vector<Vec2> pts, double deg) {
  const double a = deg * engine::kPi / 180;
  for (Vec2& p : pts)
    p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
  return pts;
}

class ClassifyTest : public testing::SketchTest {
 protected:
  PlateShape Classify(std::int32_t plate, int layout = 5) {
    settings.layout_number = layout;
    return ClassifyPlateShape(doc, Plate(plate), settings);
  }
  // A plate of one arc (a disc when it is a full turn).
  std::int32_t AddArcPlate(double sweep_deg) {
    PlateRecord r;
    engine::EngineElement e;
    e.Define(0, 0, 50, 0, sweep_deg * engine::kPi / 180);
    r.Elements.Add(e);
    return AddRecord(std::move(r), {});
  }
  // A plate whose outline is given element by element (lines and arcs).
  std::int32_t AddOutline(const std::vector<engine::EngineElement>& elements) {
    PlateRecord r;
    for (const engine::EngineElement& e : elements) r.Elements.Add(e);
    return AddRecord(std::move(r), {});
  }
  // A 200 x 100 plate with a 10 x 10 chamfer at its top-right corner: a catalogue shape whose
  // base line is its bottom side, from left to right.
  std::int32_t AddChamfered(const PlateSpec& spec = {}) {
    return AddPolygon({{0, 0}, {200, 0}, {200, 90}, {190, 100}, {0, 100}}, spec);
  }
  // An arrow whose tip is at `tip`, its shaft `shaft` long running back from the tip at
  // `back_deg`, with barbs 3 long at 30 degrees either side (one barb when `barbs` is 1).
  void AddArrow(std::int32_t plate, Vec2 tip, double back_deg, double shaft = 30, int barbs = 2) {
    AddInnerLine(plate, testing::From(tip, back_deg, shaft), tip);
    AddInnerLine(plate, tip, testing::From(tip, back_deg + 30, 3));
    if (barbs == 2) AddInnerLine(plate, tip, testing::From(tip, back_deg - 30, 3));
  }
};

struct ShapeCase {
  const char* caption;
  std::function<std::int32_t()> build;
  int layout;
  PlateShapeKind kind;
  Codes codes;
  std::string size_text;
};

TEST_F(ClassifyTest, ShapesCornerCodesAndSizes) {
  const std::vector<Vec2> rect{{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  engine::EngineElement bottom, arc, top, left;
  bottom.Define(0, 0, 100, 0);
  arc.Define(100, 25, 25, -engine::kPi / 2, engine::kPi);
  top.Define(100, 50, 0, 50);
  left.Define(0, 50, 0, 0);
  std::vector<Vec2> nine;
  for (int k = 0; k < 9; ++k) {
    nine.push_back(
        {100 * std::cos(k * 2 * engine::kPi / 9), 100 * std::sin(k * 2 * engine::kPi / 9)});
  }
  const std::vector<ShapeCase> cases = {
      {"100x50 rectangle", [&] { return AddPolygon(rect); }, 5, kRect, kNoCodes, ""},
      {"100x50 rectangle turned 30 degrees", [&] { return AddPolygon(Turned(rect, 30)); }, 5, kRect,
       kNoCodes, ""},
      {"rectangle on layout 7 runs the corner stages and stays a rectangle",
       [&] { return AddPolygon(rect); }, 7, kRect, kSquare, "100,50"},
      {"chamfer 10x10 at the top-right corner",
       [&] {
         return AddPolygon({{0, 0}, {100, 0}, {100, 40}, {90, 50}, {0, 50}});
       },
       5,
       kCat,
       {"90:0", "10,10", "90:0", "90:0"},
       "100,50"},
      {"cut 20 along, 10 across at the bottom-left: the longer top side is the base line",
       [&] {
         return AddPolygon({{20, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 10}});
       },
       5,
       kCat,
       {"90:0", "20,10", "90:0", "90:0"},
       "100,50"},
      {"legs 12.5 and 7.49 round to 13 and 7",
       [&] {
         return AddPolygon({{0, 0}, {100, 0}, {100, 42.51}, {87.5, 50}, {0, 50}});
       },
       5,
       kCat,
       {"90:0", "13,7", "90:0", "90:0"},
       "100,50"},
      {"two cut corners turned 30 degrees",
       [&] {
         return AddPolygon(Turned({{5, 0}, {200, 0}, {200, 90}, {180, 100}, {0, 100}, {0, 5}}, 30));
       },
       5,
       kCat,
       {"90:0", "20,10", "90:0", "5,5"},
       "200,100"},
      {"L-shape has no base line",
       [&] {
         return AddPolygon({{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 80}, {0, 80}});
       },
       5, kFree, kNoCodes, ""},
      {"inward notch fails the side test",
       [&] {
         return AddPolygon({{0, 0}, {100, 0}, {100, 40}, {90, 35}, {80, 50}, {0, 50}});
       },
       5, kFree, kNoCodes, "100,50"},
      {"9-gon", [&] { return AddPolygon(nine); }, 5, kFree, kNoCodes, ""},
      {"arc edge",
       [&] {
         return AddOutline({bottom, arc, top, left});
       },
       5, kFree, kNoCodes, ""},
      {"disc of 2 pi", [&] { return AddArcPlate(360); }, 5, kDisc, kNoCodes, ""},
      {"disc of -2 pi", [&] { return AddArcPlate(-360); }, 5, kDisc, kNoCodes, ""},
      {"arc of 359.9996 degrees is a disc", [&] { return AddArcPlate(359.9996); }, 5, kDisc,
       kNoCodes, ""},
      {"arc of 359.9994 degrees is not", [&] { return AddArcPlate(359.9994); }, 5, kFree, kNoCodes,
       ""},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const PlateShape shape = Classify(c.build(), c.layout);
    EXPECT_EQ(shape.kind, c.kind);
    EXPECT_EQ(shape.corner_codes, c.codes);
    EXPECT_EQ(shape.size_text, c.size_text);
    EXPECT_FALSE(shape.rotation_angle.has_value());
  }
}

TEST_F(ClassifyTest, MarkedRectangleGivesItsLongerSideFirst) {
  // First outline line is the short side.
  const std::int32_t p = AddPolygon({{300, 0}, {300, 100}, {0, 100}, {0, 0}});
  AddInnerText(p, {50, 50}, "ｽｹｯﾁ");
  const PlateShape shape = Classify(p);
  EXPECT_EQ(shape.kind, kRect);
  EXPECT_TRUE(shape.sketch_marked);
  EXPECT_EQ(shape.size_text, "300,100");
}

struct NoteCase {
  const char* caption;
  std::string material;
  std::vector<std::pair<double, std::string>> below;  // (distance below, text)
  int layout;
  std::string note1, note2;
};

TEST_F(ClassifyTest, MaterialNotes) {
  const std::vector<NoteCase> cases = {
      {"bracketed note then a second one",
       "Ｍ：SS400",
       {{3, "（メッキ）"}, {5, "孔明け"}},
       5,
       "メッキ",
       "孔明け"},
      {"half-width prefix and brackets",
       "M:SS400",
       {{5, "孔明け"}, {3, "(ﾒｯｷ)"}},
       5,
       "ﾒｯｷ",
       "孔明け"},
      {"bare plating note skipped on layout 5",
       "Ｍ：SS400",
       {{3, "メッキ"}, {5, "孔明け"}},
       5,
       "孔明け",
       ""},
      {"bare plating note taken on layout 7", "Ｍ：SS400", {{3, "ﾒｯｷ"}}, 7, "ﾒｯｷ", ""},
      {"no note marker in the material", "SS400", {{3, "孔明け"}}, 5, "", ""},
      {"a text above the material text", "Ｍ：SS400", {{-8, "孔明け"}}, 5, "", ""},
      {"exactly 2.5 text heights below", "Ｍ：SS400", {{12.5, "孔明け"}}, 5, "孔明け", ""},
      {"a little farther", "Ｍ：SS400", {{12.6, "孔明け"}}, 5, "", ""},
      {"two texts at one distance: the first",
       "Ｍ：SS400",
       {{4, "一"}, {4.005, "二"}},
       5,
       "一",
       ""},
      {"a note holding separators", "Ｍ：SS400", {{3, "a,b$c&d!"}}, 5, "a,b$c&d!", ""},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = AddRect(0, 0, 400, 300);
    AddMaterialText(p, {50, 200}, c.material);
    for (const auto& [below, text] : c.below) AddInnerText(p, {60, 200 - below}, text);
    const PlateShape shape = Classify(p, c.layout);
    EXPECT_EQ(shape.material_note1, c.note1);
    EXPECT_EQ(shape.material_note2, c.note2);
  }
}

TEST_F(ClassifyTest, TiltedTextFillsBothNotes) {
  const std::int32_t p = AddRect(0, 0, 400, 300);
  AddMaterialText(p, {50, 200}, "Ｍ：SS400");
  AddTurnedInnerText(p, {55, 197}, "ｶﾞｽ", -20);
  const PlateShape shape = Classify(p);
  EXPECT_EQ(shape.material_note1, "ｶﾞｽ");
  EXPECT_EQ(shape.material_note2, "ｶﾞｽ");
}

struct MarkCase {
  const char* caption;
  std::vector<std::string> texts;
  bool catalogue;  // a five-line plate, else a rectangle (stopped by the line-count gate)
  int bend_kind;
  bool sketch_marked;
};

TEST_F(ClassifyTest, BendAndSketchMarks) {
  const std::vector<MarkCase> cases = {
      {"90-degree bend note", {"曲げ９０°"}, true, 2, false},
      {"half-width digits", {"曲げ90°"}, true, 2, false},
      {"bend without 90", {"曲げ有り"}, true, 1, false},
      {"the last bend note decides", {"曲げ90°", "曲げ"}, true, 1, false},
      {"sketch mark in half-width katakana", {"ｽｹｯﾁ"}, true, 0, true},
      {"a bend note with a sketch mark is no sketch mark", {"曲スケッチ"}, true, 1, false},
      {"a plate stopped by the line-count gate reads no bend", {"曲げ90°"}, false, 0, false},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = c.catalogue ? AddChamfered() : AddRect(0, 0, 200, 100);
    double y = 20;
    for (const std::string& t : c.texts) AddInnerText(p, {20, y += 10}, t);
    const PlateShape shape = Classify(p);
    EXPECT_EQ(shape.bend_kind, c.bend_kind);
    EXPECT_EQ(shape.sketch_marked, c.sketch_marked);
  }
}

struct RotationCase {
  const char* caption;
  double text_angle;
  std::optional<double> rotation;
};

TEST_F(ClassifyTest, RotationFromTheTopMark) {
  const std::vector<RotationCase> cases = {
      {"upright", 0, 90},
      {"upside down", 180, -90},
      {"upward edge along the base line", -90, 0},
      {"upward edge against the base line", 90, 180},
      {"turned 30 degrees", -30, 60},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = AddChamfered();
    AddTurnedInnerText(p, {50, 50}, "天", c.text_angle);
    EXPECT_EQ(Classify(p).rotation_angle, c.rotation);
  }
  // No mark, and a mark on a plate that never reaches the corner stage.
  EXPECT_EQ(Classify(AddChamfered()).rotation_angle, std::nullopt);
  const std::int32_t l = AddPolygon({{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 80}, {0, 80}});
  AddInnerText(l, {5, 5}, "天");
  EXPECT_EQ(Classify(l).rotation_angle, std::nullopt);
}

TEST_F(ClassifyTest, LabelsBesideArrows) {
  settings.bevel_keywords = {"開先", "B"};
  const std::int32_t p = AddChamfered();
  // Down onto the bottom side at x = 50; the letter 5 right of the shaft.
  AddArrow(p, {50, 10}, 90);
  AddInnerText(p, {54, 23}, "A", 4);
  // Left onto the left side at y = 60; a bevel keyword above the shaft.
  AddArrow(p, {10, 60}, 0);
  AddInnerText(p, {18, 62}, "レ形開先", 2);
  // A single "B" entry among the keywords only matches the letter itself.
  AddInnerText(p, {150, 40}, "BB", 2);
  // Right onto the chamfer at 45 degrees: an arrow note that is no keyword.
  AddArrow(p, {195, 95}, 225);
  AddInnerText(p, {180, 84}, "裏ﾊﾂﾘ", 2);
  // A letter that is no side letter.
  AddInnerText(p, {56, 30}, "J", 4);
  const PlateShape shape = Classify(p);
  ASSERT_EQ(shape.kind, kCat);
  const std::vector<PlateLabel> expected = {
      {"A", 0.75, 0.1, 270},
      {"レ形開先", 0.95, 0.6, 180},
      {"裏ハツリ", 0.025, 0.95, 45},
  };
  EXPECT_EQ(shape.labels, expected);
}

struct LabelPickCase {
  const char* caption;
  std::vector<std::pair<std::string, double>> texts;  // text, distance of its middle right of
                                                      // the shaft (beyond its end when < 0)
  std::vector<std::string> taken;
};

TEST_F(ClassifyTest, WhichLabelsAnArrowTakes) {
  settings.bevel_keywords = {"開先"};
  const std::vector<LabelPickCase> cases = {
      {"3 then 3.5: both", {{"開先1", 3}, {"開先2", 3.5}}, {"開先１", "開先２"}},
      {"3.5 then 3: both", {{"開先1", 3.5}, {"開先2", 3}}, {"開先１", "開先２"}},
      {"3 then 5: the first", {{"開先1", 3}, {"開先2", 5}}, {"開先１"}},
      {"letters within 10 of the best", {{"A", 1}, {"B", 9.995}, {"C", 10.01}}, {"A", "B"}},
      {"a middle beyond the shaft's end", {{"開先1", -3}}, {}},
  };
  for (const LabelPickCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = AddChamfered();
    AddArrow(p, {50, 10}, 90);  // shaft from (50, 40) down to (50, 10)
    for (const auto& [text, d] : c.texts) {
      // Placed so that the text's middle lies d right of the shaft at y = 25 (or 3 right of it,
      // 5 above the shaft's upper end).
      const Vec2 middle = d >= 0 ? Vec2{50 + d, 25} : Vec2{53, 45};
      const engine::EngineElement* probe = doc.PeekElement(builder.Text({0, 0}, text, 2, 2));
      const Vec2 offset{probe->Vertex(4).X(), probe->Vertex(4).Y()};
      AddInnerText(p, {middle.x - offset.x, middle.y - offset.y}, text, 2);
    }
    std::vector<std::string> taken;
    for (const PlateLabel& l : Classify(p).labels) taken.push_back(l.text);
    EXPECT_EQ(taken, c.taken);
  }
}

struct FlangeCase {
  const char* caption;
  std::vector<std::pair<Vec2, Vec2>> lines;  // bend line first, then the marks' strokes
  double thickness;
  double leg1, leg2, base;
};

std::vector<std::pair<Vec2, Vec2>> CrossAt(Vec2 c) {
  return {{{c.x - 3, c.y - 3}, {c.x + 3, c.y + 3}}, {{c.x - 3, c.y + 3}, {c.x + 3, c.y - 3}}};
}

TEST_F(ClassifyTest, FlangeWidths) {
  auto with_marks = [](std::pair<Vec2, Vec2> bend, Vec2 m1, Vec2 m2) {
    std::vector<std::pair<Vec2, Vec2>> v{bend};
    for (const auto& s : CrossAt(m1)) v.push_back(s);
    for (const auto& s : CrossAt(m2)) v.push_back(s);
    return v;
  };
  const auto along = with_marks({{5, 40}, {195, 40}}, {20, 40}, {180, 40});
  const auto across = with_marks({{120, 5}, {120, 95}}, {120, 20}, {120, 80});
  const std::vector<FlangeCase> cases = {
      {"bend along the base line: widths from the bottom, the base from the chamfer", along, 12, 48,
       68, 68},
      {"no thickness: only rounded", along, 0, 40, 60, 60},
      {"bend across the base line: the farthest vertex on each side", across, 12, 128, 88, 128},
      {"one mark only: no bend line",
       {{{5, 40}, {195, 40}}, CrossAt({20, 40})[0], CrossAt({20, 40})[1]},
       12,
       0,
       0,
       0},
      {"an X alone is no mark", {CrossAt({50, 50})[0], CrossAt({50, 50})[1]}, 12, 0, 0, 0},
  };
  for (const FlangeCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = AddChamfered(PlateSpec{"G1", "SS400", c.thickness});
    AddInnerText(p, {30, 70}, "曲げ90°");
    for (const auto& [a, b] : c.lines) AddInnerLine(p, a, b);
    const PlateShape shape = Classify(p);
    EXPECT_EQ(shape.kind, kCat);
    EXPECT_EQ(shape.bend_kind, 2);
    EXPECT_EQ(shape.leg_length1, c.leg1);
    EXPECT_EQ(shape.leg_length2, c.leg2);
    EXPECT_EQ(shape.base_length, c.base);
  }
}

TEST_F(ClassifyTest, SlottedHoleNotesStopTheCatalogueShape) {
  settings.hole_keywords = {"孔"};
  const std::vector<std::pair<std::string, PlateShapeKind>> cases = {
      {"長孔 22x40", kFree}, {"ﾙｰｽﾞ孔", kFree}, {"孔 φ22", kCat}, {"長い", kCat}};
  for (const auto& [text, kind] : cases) {
    SCOPED_TRACE(text);
    const std::int32_t p = AddChamfered();
    AddInnerText(p, {30, 30}, text);
    const PlateShape shape = Classify(p);
    EXPECT_EQ(shape.kind, kind);
    EXPECT_EQ(shape.corner_codes[0].empty(), kind == kFree);
  }
}

TEST_F(ClassifyTest, Layout7KeepsTheKindOfFourElementPlates) {
  // A four-line trapezoid: no rectangle, no base line; stays a free sketch.
  EXPECT_EQ(Classify(AddPolygon({{0, 0}, {100, 0}, {80, 50}, {20, 50}}), 7).kind, kFree);
  // A five-line catalogue shape becomes one on layout 7 too.
  EXPECT_EQ(Classify(AddChamfered(), 7).kind, kCat);
}

// Plates without a base line: one stopped by the line-count gate is measured against no base
// line (a four-line rectangle whose area does not match stays a free sketch, it does not take
// its first line as base), and a bent one is measured across its bend line.
TEST_F(ClassifyTest, PlatesWithoutABaseLine) {
  const std::int32_t off = AddRect(0, 0, 200, 100);
  Plate(off).Area += 1;
  const PlateShape rect = Classify(off);
  EXPECT_EQ(rect.kind, kFree);
  EXPECT_EQ(rect.corner_codes, kNoCodes);

  const std::int32_t l =
      AddPolygon({{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 250}, {0, 250}});
  AddInnerText(l, {150, 50}, "曲げ90°");
  AddInnerLine(l, {50, 10}, {50, 240});
  for (const double y : {25.0, 225.0}) {
    AddInnerLine(l, {47, y - 3}, {53, y + 3});
    AddInnerLine(l, {47, y + 3}, {53, y - 3});
  }
  const PlateShape bent = Classify(l);
  EXPECT_EQ(bent.kind, kFree);
  EXPECT_EQ(bent.bend_kind, 2);
  EXPECT_EQ(bent.leg_length1, 58);   // 50 to the left of the bend line, plus 8
  EXPECT_EQ(bent.leg_length2, 258);  // 250 to its right, plus 8
  EXPECT_EQ(bent.base_length, 258);
}

// Each result of one call is its own: a plate read after a marked, rotated, bent one shows none
// of it.
TEST_F(ClassifyTest, NothingCarriesOverFromThePreviousPlate) {
  const std::int32_t first = AddChamfered();
  AddInnerText(first, {30, 30}, "天");
  AddInnerText(first, {30, 60}, "曲げ90°");
  const std::int32_t second =
      AddPolygon({{0, 0}, {100, 0}, {100, 40}, {90, 35}, {80, 50}, {0, 50}});
  ASSERT_TRUE(Classify(first).rotation_angle.has_value());
  const PlateShape shape = Classify(second);
  EXPECT_EQ(shape.kind, kFree);
  EXPECT_FALSE(shape.rotation_angle.has_value());
  EXPECT_EQ(shape.bend_kind, 0);
}

// Malformed outlines and texts give a defined result: a free sketch (or what the outline plainly
// is), square corners, widths 0, and never a value that is not a number.
TEST_F(ClassifyTest, BadInput) {
  engine::EngineElement a, b, c, zero, half, right, top, left;
  a.Define(0, 0, 100, 0);
  right.Define(100, 0, 100, 50);
  top.Define(100, 50, 0, 50);
  left.Define(0, 50, 0, 0);
  b.Define(100, 0, 0, 0);
  c.Define(0, 0, 50, 0);
  zero.Define(5, 5, 5, 5);
  half.Define(0, 0, 50, 0, engine::kPi);
  struct BadCase {
    const char* caption;
    std::function<std::int32_t()> build;
    PlateShapeKind kind;
  };
  const std::vector<BadCase> cases = {
      {"empty outline", [&] { return AddOutline({}); }, kFree},
      {"single line", [&] { return AddOutline({a}); }, kFree},
      {"two lines back and forth",
       [&] {
         return AddOutline({a, b});
       },
       kFree},
      {"three collinear lines",
       [&] {
         return AddOutline({a, c, b});
       },
       kFree},
      {"a half circle", [&] { return AddOutline({half}); }, kFree},
      {"zero-length lines in a five-line loop",
       [&] {
         return AddOutline({a, zero, zero, zero, b});
       },
       kFree},
      {"duplicate edge",
       [&] {
         return AddOutline({a, a, right, top, left});
       },
       kFree},
      {"four line ends at one point and texts with separators",
       [&] {
         const std::int32_t p = AddChamfered(PlateSpec{"G", "SS400", 0});
         for (double deg : {0, 90, 180, 270}) {
           AddInnerLine(p, {100, 50},
                        {100 + 10 * std::cos(deg * engine::kPi / 180),
                         50 + 10 * std::sin(deg * engine::kPi / 180)});
         }
         for (const char* t : {",", "$", "&", "!", "", "   ", "曲げ90°"})
           AddInnerText(p, {20, 20}, t);
         return p;
       },
       kCat},
      {"ids deleted since the tally",
       [&] {
         const std::int32_t p = AddChamfered();
         AddInnerText(p, {30, 30}, "天");
         const std::int32_t gone = AddInnerLine(p, {20, 20}, {40, 40});
         doc.DeleteElement(gone);
         doc.DeleteElement(Plate(p).InnerElementIds[0]);
         return p;
       },
       kCat},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const PlateShape shape = Classify(c.build());
    EXPECT_EQ(shape.kind, c.kind);
    for (double v : {shape.leg_length1, shape.leg_length2, shape.base_length}) {
      EXPECT_EQ(v, 0);
    }
    for (const std::string& code : shape.corner_codes) {
      EXPECT_EQ(code.find("NaN"), std::string::npos);
    }
    EXPECT_EQ(shape.size_text.find("NaN"), std::string::npos);
    EXPECT_FALSE(shape.rotation_angle.has_value());
  }
}

}  // namespace
}  // namespace zelvart
