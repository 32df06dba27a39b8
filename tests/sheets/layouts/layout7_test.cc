// The sketch sheet of layout 7 as drawn: rows in two sheet columns, the print area, the sketch on
// its template line, the material remark and legend, the plating note, marker and labels.
#include "sheets/layouts/layout7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

using Texts = std::vector<std::string>;

// A sheet of 3 rows 10 high a sheet column, the second column 200 to the right; anchors n at
// (10 n, 250); $90 at (95, 245), with a sketch line through its row point on `sketch_rows` rows
// of each column.
std::vector<TemplateEntity> SketchTemplate(int sketch_rows = 3, const std::string& rows = "$行数=3",
                                           bool plating_text = true) {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),    TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),   TemplateText(rows, 0, 275),
      TemplateText("$余白=10", 0, 270),     TemplateText("$列幅=200", 0, 265),
      TemplateText("切板発注書", 150, 280), TemplateText("$工事名 様", 200, 280),
  };
  if (plating_text) t.push_back(TemplateText("$ﾒｯｷ2", 300, 280));
  for (int n = 1; n <= 36; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, n >= 30 ? 20 : 250, 0, 0, 7));
  }
  t.push_back(TemplateText("$90", 95, 245, 0, 0, 7));
  for (int k = 0; k < sketch_rows; ++k) {
    t.push_back(TemplateLine(80, 245 - 10.0 * k, 120, 245 - 10.0 * k));
    t.push_back(TemplateLine(280, 245 - 10.0 * k, 320, 245 - 10.0 * k));
  }
  return t;
}

class Layout7Test : public testing::SheetsTest {
 protected:
  Layout7Test() {
    settings.layout_number = 7;
    settings.page_direction = "右";
    settings.head_symbol = "G";
    settings.order_sheet_number = "12";
    settings.project_name = "新館";
    settings.hole_keywords = {"孔"};
    settings.bevel_keywords = {"開先", "A"};
    settings.plating_keywords = {"ﾒｯｷ"};
  }
  // Where the texts reading `text` were drawn after `after`.
  std::vector<engine::Vec2> Where(std::int32_t after, const std::string& text) const {
    std::vector<engine::Vec2> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText || el->TextString() != text) continue;
      out.push_back({el->TextAttributes().X(), el->TextAttributes().Y()});
    }
    return out;
  }
  OrderSheetRun Run(double x = 0, double y = 0) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return OrderSheet_Layout7(x, y, tally, settings, table);
  }
  // Anchor n's row point on `slot` of sheet column `column` of page `page` (direction "右").
  engine::Vec2 Point(int n, int slot, int column = 0, int page = 0) const {
    const ColumnAnchor a = Params().Anchors[static_cast<std::size_t>(n)];
    return {a.X + 200.0 * column + 420.0 * page, a.Y - 10.0 * slot};
  }
  TemplateParameters Params() const { return ReadTemplateParameters(table, 1, ParameterGateOf(7)); }
  std::vector<TemplateEntity> table = SketchTemplate();
};

TEST_F(Layout7Test, RowsFillTwoSheetColumnsThenAPageAndThePrintAreaNamesThePages) {
  for (const char* name : {"G1", "G2", "G4", "G5", "G6", "G7", "G8"}) {
    AddRect(tally.PlateCount() * 200.0, 0, 100, 50, {name});
  }
  GroupEach();
  Globals().OutputBlockCounter = 3;
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run();
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(run.print_area_name, "PArea,3 [G-12],410,287,0,0,420,0");
  // Marks 1, 2, a gap, then the second column 4, 5, 6; 7 and 8 on page 2.
  const std::vector<std::tuple<std::string, int, int, int>> places = {
      {"1", 0, 0, 0}, {"2", 1, 0, 0}, {"4", 0, 1, 0}, {"5", 1, 1, 0},
      {"6", 2, 1, 0}, {"7", 0, 0, 1}, {"8", 1, 0, 1}};
  for (const auto& [mark, slot, column, page] : places) {
    const engine::Vec2 p = Point(1, slot, column, page);
    EXPECT_EQ(TextsNear(before, p.x, p.y), (Texts{mark})) << mark;
  }
  EXPECT_EQ(TextsNear(before, Point(1, 2).x, Point(1, 2).y), (Texts{}));
  // A rectangle without the sketch mark shows its sides; the header drops what follows its key.
  EXPECT_EQ(TextsNear(before, Point(7, 0).x, Point(7, 0).y), (Texts{"50"}));
  EXPECT_EQ(TextsNear(before, Point(9, 0).x, Point(9, 0).y), (Texts{"100"}));
  EXPECT_EQ(Where(before, "新館").size(), 2u);
  EXPECT_TRUE(Where(before, "$ﾒｯｷ2").empty());
  // The print area's point is in colour 5.
  int colour5_points = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el != nullptr && el->Kind() == engine::kKindPoint && doc.GetAttributes(id)->Colour() == 5)
      ++colour5_points;
  }
  EXPECT_EQ(colour5_points, 1);
}

TEST_F(Layout7Test, SeparatorsInTheHeaderDoNotBreakThePrintAreaName) {
  AddRect(0, 0, 100, 50, {"G,$&1"});
  GroupEach();
  settings.head_symbol = "G,$&";
  settings.order_sheet_number = "1&2";
  const OrderSheetRun run = Run();
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.print_area_name, "PArea,1 [G，$&-1&2],410,287,0,0");
}

TEST_F(Layout7Test, TheSketchTakesItsRowsLineAndARowWithoutOneGetsNoMarkerOrLabels) {
  table = SketchTemplate(1);  // a sketch line on the first row of each column only
  for (const char* name : {"G1", "G2"}) {
    const auto p = AddPolygon({{tally.PlateCount() * 600.0, 0},
                               {tally.PlateCount() * 600.0 + 400, 0},
                               {tally.PlateCount() * 600.0 + 400, 170},
                               {tally.PlateCount() * 600.0 + 370, 200},
                               {tally.PlateCount() * 600.0, 200}},
                              {name});
    const double x0 = p * 600.0;
    AddInnerText(p, {x0 + 300, 40}, "天");
    AddInnerText(p, {x0 + 100, 100}, "ｽｹｯﾁ");
  }
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  // One marker, beside the first row's sketch (centred at $8, half a row above the line).
  const engine::Vec2 b{Point(8, 0).x, 245 + 5};
  const auto markers = Where(before, "天");
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_GT(std::fabs(markers[0].x - b.x), 19);
  EXPECT_NEAR(std::fabs(markers[0].y - b.y), 6.265, 1e-9);
  // No sizes for a sketched catalogue shape; the second row has no sketch and no "型" either.
  for (int slot : {0, 1}) {
    EXPECT_EQ(TextsNear(before, Point(7, slot).x, Point(7, slot).y), (Texts{})) << slot;
    EXPECT_EQ(TextsNear(before, Point(4, slot).x, Point(4, slot).y), (Texts{})) << slot;
  }
}

TEST_F(Layout7Test, MaterialsTheSymbolDoesNotKnowGetARemarkAndTheLegendFollowsTheSymbol) {
  struct Case {
    std::string material;
    bool remark;           // "※" above the mark
    std::string column26;  // the remark text
    std::string legend;    // the page's legend line
  };
  const std::vector<Case> cases = {
      {"SS490", true, "※SS490", "※印-備考欄による"},
      {"M:SS490", true, "※SS490", "※印-備考欄による"},
      {"Ｍ：SS490", true, "※SS490", "※印-備考欄による"},
      {"ｸﾞﾚｰﾄﾞ:SM490A", false, "", "　印-SM490A"},
      {"ＳＭ４９０Ａ", false, "", "　印-SM490A"},
      {"SN490B-X", true, "※SN490B-X", "※印-備考欄による"},
      {"SS400", false, "", "無印-SS400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    tally = {};
    AddRect(0, 0, 100, 50, {"G1", c.material});
    GroupEach();
    const std::int32_t before = doc.ElementCount();
    ASSERT_TRUE(Run().drawn);
    const engine::Vec2 mark = Point(1, 0);
    EXPECT_EQ(TextsNear(before, mark.x, mark.y + 4.5).size(), c.remark ? 1u : 0u);
    EXPECT_EQ(TextsNear(before, Point(26, 0).x, Point(26, 0).y),
              c.column26.empty() ? Texts{} : Texts{c.column26});
    EXPECT_EQ(TextsNear(before, Point(30, 0).x, Point(30, 0).y), (Texts{c.legend}));
  }
}

TEST_F(Layout7Test, ThePlatingNoteGoesToItsPlaceOncePerPageAndNowhereWithoutIt) {
  for (bool with_place : {true, false}) {
    SCOPED_TRACE(with_place);
    table = SketchTemplate(3, "$行数=3", with_place);
    tally = {};
    for (const char* name : {"G1", "G2"}) {
      const auto p = AddRect(tally.PlateCount() * 200.0, 0, 100, 50, {name});
      AddInnerText(p, {p * 200.0 + 10, 10}, "ﾒｯｷ 指示");
    }
    GroupEach();
    const std::int32_t before = doc.ElementCount();
    ASSERT_TRUE(Run().drawn);
    EXPECT_EQ(Where(before, "ﾒｯｷ 指示").size(), with_place ? 1u : 0u);
  }
}

TEST_F(Layout7Test, NotesGiveTheProcessingTextTheHoleCircleAndTheSlottedHoleText) {
  const auto p = AddRect(0, 0, 300, 100, {"G1"});
  AddInnerText(p, {10, 10}, "A");
  AddInnerText(p, {10, 30}, "P:開先 孔");  // a field text counts for nothing
  AddInnerText(p, {10, 50}, "φ22孔");
  AddInnerText(p, {10, 70}, "長孔");
  const auto gone = AddInnerText(p, {10, 90}, "開先");
  ASSERT_TRUE(doc.DeleteElement(gone));  // deleted since the tally: skipped
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  EXPECT_EQ(TextsNear(before, Point(28, 0).x, Point(28, 0).y), (Texts{"開先有り"}));
  EXPECT_EQ(TextsNear(before, Point(27, 0).x, Point(27, 0).y), (Texts{"ﾙｰｽﾞ孔有り"}));
  int circles = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el != nullptr && el->Kind() == engine::kKindArc &&
        std::fabs(el->X() - Point(12, 0).x) < 1e-9 && std::fabs(el->Y() - Point(12, 0).y) < 1e-9)
      ++circles;
  }
  EXPECT_EQ(circles, 1);
}

TEST_F(Layout7Test, TemplatesWithoutUsableRowsAreRefused) {
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  for (const auto& [rows, refusal] :
       {std::pair{"$行数=0",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kRowsRange)},
        std::pair{"$行数=abc",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kNotNumber)},
        std::pair{"$縦幅=297",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kMissing)}}) {
    SCOPED_TRACE(rows);
    table = SketchTemplate(3, rows);
    boxes.Expect("ｴﾗｰ", refusal, ui::Answer::kOk);
    const std::int32_t before = doc.ElementCount();
    const std::int32_t counter = Globals().OutputBlockCounter;
    double x = 0, y = 0;
    EXPECT_FALSE(OrderSheet_Layout7(x, y, tally, settings, table).drawn);
    EXPECT_EQ(doc.ElementCount(), before);
    EXPECT_EQ(Globals().OutputBlockCounter, counter);
  }
}

// The lines drawn after `after`, as their end points.
struct Segment {
  engine::Vec2 a, b;
};

class SketchDecorationTest : public testing::SheetsTest {
 protected:
  std::vector<Segment> LinesAfter(std::int32_t after) const {
    std::vector<Segment> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el != nullptr && el->Kind() == engine::kKindLine)
        out.push_back({el->StartPoint(), el->EndPoint()});
    }
    return out;
  }
  const engine::EngineElement* LastText() const {
    for (std::int32_t id = doc.ElementCount(); id > 0; --id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el != nullptr && el->Kind() == engine::kKindText) return el;
    }
    return nullptr;
  }
};

TEST_F(SketchDecorationTest, TheTopMarkerStandsOnTheSideItsDirectionClassSelects) {
  struct Case {
    double angle;
    double tx, ty;          // text point from B
    double px, py, qx, qy;  // shaft from B
  };
  // B = (100, 50), s = 2.
  const std::vector<Case> cases = {
      {0, -19.505, 6.265, -17.92, 4.605, -23.732, 4.605},     // west (5)
      {270, 19.505, 6.265, 21.09, 2.73, 21.09, 8.542},        // north (3)
      {180, 19.505, 6.265, 17.92, 4.605, 23.732, 4.605},      // east (1)
      {225, 19.505, 6.265, 17.92, 4.605, 23.732, 4.605},      // north-east (2)
      {315, -19.505, 6.265, -17.92, 4.605, -23.732, 4.605},   // north-west (4)
      {90, -19.505, -6.265, -21.09, -2.73, -21.09, -8.542},   // south (7)
      {45, -19.505, -6.265, -21.09, -2.73, -21.09, -8.542},   // south-west (6)
      {135, -19.505, -6.265, -21.09, -2.73, -21.09, -8.542},  // south-east (8)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const std::int32_t before = doc.ElementCount();
    DrawTopMarker(100, 50, 2, c.angle);
    const engine::EngineElement* text = LastText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->TextString(), "天");
    EXPECT_NEAR(text->TextAttributes().X(), 100 + 2 * c.tx, 1e-9);
    EXPECT_NEAR(text->TextAttributes().Y(), 50 + 2 * c.ty, 1e-9);
    const auto lines = LinesAfter(before);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].a.x, 100 + 2 * c.px, 1e-9);
    EXPECT_NEAR(lines[0].a.y, 50 + 2 * c.py, 1e-9);
    EXPECT_NEAR(lines[0].b.x, 100 + 2 * c.qx, 1e-9);
    EXPECT_NEAR(lines[0].b.y, 50 + 2 * c.qy, 1e-9);
    // The barb leaves the tip at 21.18 degrees to the shaft, 1.819 × s long.
    const engine::Vec2 shaft{lines[0].b.x - lines[0].a.x, lines[0].b.y - lines[0].a.y};
    const engine::Vec2 barb{lines[1].b.x - lines[1].a.x, lines[1].b.y - lines[1].a.y};
    EXPECT_NEAR(std::hypot(barb.x, barb.y), 2 * 1.819, 1e-9);
    const double cosine =
        -(shaft.x * barb.x + shaft.y * barb.y) / std::hypot(shaft.x, shaft.y) / (2 * 1.819);
    EXPECT_NEAR(std::acos(cosine) * 180 / M_PI, 21.18, 1e-6);
  }
}

TEST_F(SketchDecorationTest, LabelsStandBesideTheirLeadersLettersWithBarbs) {
  struct Case {
    PlateLabel label;
    std::size_t lines;
    double mx, my, angle;  // text point from the box's upper-left corner (s = 1), its angle
  };
  const std::vector<Case> cases = {
      // ψ = 270 degrees, d = 7: the letter left of its leader, the text at 450 degrees.
      {{"Ａ", 0, 0, 90}, 2, -1.5625, 4.291 - 1.8747, 450},
      {{"A", 0, 0, 90}, 2, -1.5625, 4.291 - 1.8747, 450},
      {{"Ｃ", 0, 0, 90}, 3, -1.5625, 4.291 - 1.8747, 450},
      // Any other label: no lines, on the other side of the leader.
      {{"開先", 0, 0, 90}, 0, 1.5625, 4.291 - 1.8747, 450},
      // ψ = 360 degrees, d = 1 (leader to the west, back east): the letter above it.
      {{"Ｈ", 1, 0.5, 180}, 2, 25 - 4.291 + 1.8747, -4 + 1.5625, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.text);
    const std::int32_t before = doc.ElementCount();
    DrawSketchLabels(112.5, 46, 1, {c.label});  // the box's upper-left corner at (100, 50)
    EXPECT_EQ(LinesAfter(before).size(), c.lines);
    const engine::EngineElement* text = LastText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->TextString(), c.label.text);
    EXPECT_NEAR(text->TextAttributes().X(), 100 + c.mx, 1e-9);
    EXPECT_NEAR(text->TextAttributes().Y(), 50 + c.my, 1e-9);
    EXPECT_NEAR(text->TextAttributes().Angle() * 180 / M_PI, c.angle, 1e-9);
  }
}

}  // namespace
}  // namespace zelvart
