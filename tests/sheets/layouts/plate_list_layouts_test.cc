// Tests of the list order sheets of layouts 6, 8 and 9: header boxes, item rows, marks from the
// plates' texts, pages, the CSV table item and layout 8's page plate lists.
#include "sheets/layouts/plate_list_layouts.h"

#include <gtest/gtest.h>

#include "engine/font_table.h"
#include "panel/panel_request.h"
#include "platform/text.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

// A 420 x 297 sheet with rows 10 high from y 250 down, `rows` a page, a 30 x 8 figure cell at
// column anchor 12 and column anchors 1 to 22, anchor n at x = 10 n in colour n % 7 + 1.
std::vector<TemplateEntity> ListTemplate(const std::string& rows = "$行数=18") {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),        TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),       TemplateText(rows, 0, 275),
      TemplateText("$図形領域横幅=30", 0, 270), TemplateText("$図形領域縦幅=8", 0, 265),
      TemplateText("切板発注書", 150, 280),
  };
  for (int n = 1; n <= 22; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, n % 7 + 1));
  }
  return t;
}

// The lines of a CSV table item name, each split into its fields.
std::vector<std::vector<std::string>> CsvLines(const std::string& name) {
  std::vector<std::vector<std::string>> lines;
  const std::vector<std::string> parts = platform::Split(name, "$");
  for (std::size_t i = 1; i + 1 < parts.size(); ++i)
    lines.push_back(platform::Split(parts[i], ","));
  return lines;
}

class PlateListTest : public testing::SheetsTest {
 protected:
  // The texts drawn after `after` at column anchor n of row `row` (page 1).
  std::vector<std::string> At(std::int32_t after, int n, int row, double dx = 0) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - (10.0 * n + dx)) < 1e-6 &&
          std::fabs(ta.Y() - (251.5 - 10.0 * row)) < 1e-6) {
        out.push_back(el->TextString());
      }
    }
    return out;
  }
  void Recolour(std::int32_t id, int colour) {
    doc.ReplaceElement(id, *doc.GetElement(id), engine::MakeAttributes(0, colour, 1, 1));
  }
  OrderSheetRun Run(const OrderSheetStyle& style) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return RunOrderSheet(style, 0, 0, tally, settings, table, cells);
  }
  std::vector<TemplateEntity> table = ListTemplate();
  CellList cells;
};

using Strings = std::vector<std::string>;

TEST_F(PlateListTest, HeaderBoxesByLayout) {
  settings.job_number = " K-1 ";
  settings.structure_name = " B1 ";
  settings.sheet_date = " 2024/05/01 ";
  settings.list_number = "A-";
  settings.full_scale_by = "田中";
  settings.processing_team = "班3";
  settings.orderer = " 発注 ";
  settings.prime_contractor = "元請";
  settings.work_area = "3工区";
  struct Case {
    const OrderSheetStyle& style;
    const char* text;
    std::int32_t page;
    const char* shown;
  };
  const Case cases[] = {
      {Layout6Style(), "$工番", 0, "Ｋ－１"},
      {Layout6Style(), "作成日 $作成日", 0, "２０２４／０５／０１"},
      {Layout6Style(), "＄現寸", 0, "田中"},
      {Layout6Style(), "$現寸", 0, ""},
      {Layout6Style(), "$リストNo", 2, "Ａ－３"},
      {Layout6Style(), "$ﾘｽﾄNo", 0, ""},
      {Layout8Style(), "$ﾘｽﾄNo", 0, "Ａ－１"},
      {Layout8Style(), "$リストNo", 1, "Ａ－２"},
      {Layout8Style(), "$発注者", 0, ""},
      {Layout9Style(), "$工番", 0, "Ｂ１"},
      {Layout9Style(), "$作成日", 0, "　２０２４／０５／０１　"},
      {Layout9Style(), "$発注先", 0, "班３"},
      {Layout9Style(), "$発注者", 0, "発注"},
      {Layout9Style(), "$元請名", 0, "元請"},
      {Layout9Style(), "$工区名", 0, "３工区"},
      {Layout9Style(), "＄現寸", 0, ""},
      {Layout9Style(), "$ﾘｽﾄNo", 0, ""},
      {Layout9Style(), "切板発注書", 0, "切板発注書"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style.layout) + " " + c.text);
    EXPECT_EQ(FillHeaderPlaceholder(c.style, settings, c.text, c.page), c.shown);
  }
}

// Layout 6: long side first, shape marks 18/19, counts and weights, colour-2 notes, marks in the
// run's outline colour, and a CSV line of six fields for every row, a count of 0 included.
TEST_F(PlateListTest, Layout6RowsMarksAndCsv) {
  AddRect(0, 0, 300, 200, {"G1", "SS400", 12, "PL12", 2});
  AddPolygon({{400, 0}, {700, 0}, {700, 180}, {680, 200}, {400, 200}},
             {"G2", "SS400", 9, "PL9", 0});
  Recolour(AddInnerText(0, {20, 20}, "SOP"), 2);
  Recolour(AddInnerText(0, {20, 60}, " 開先 "), 4);
  GroupEach();
  settings.bevel_keywords = {"開先"};
  settings.project_name = " A,B&C ";
  settings.sheet_date = "2024/05/01";
  settings.outline_colour = 5;
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Layout6Style());
  ASSERT_TRUE(run.drawn);
  // Rows by material rank: the 9 mm plate first.
  EXPECT_EQ(At(before, 5, 0), (Strings{"ＰＬ　９ｘ　３００　ｘ　２００"}));
  EXPECT_EQ(At(before, 5, 1), (Strings{"ＰＬ１２ｘ　３００　ｘ　２００"}));
  EXPECT_EQ(At(before, 18, 0), (Strings{"○"}));  // cut corner
  EXPECT_EQ(At(before, 19, 0), (Strings{}));
  EXPECT_EQ(At(before, 19, 1), (Strings{"○"}));
  EXPECT_EQ(At(before, 15, 0), (Strings{}));
  EXPECT_EQ(At(before, 15, 1), (Strings{"　２枚"}));
  EXPECT_EQ(At(before, 11, 1), (Strings{"１１．３"}));
  EXPECT_EQ(At(before, 9, 1), (Strings{"SOP"}));  // the note, not a keyword check
  EXPECT_EQ(At(before, 16, 1), (Strings{"○"}));
  EXPECT_EQ(At(before, 17, 0), (Strings{"○"}));
  // The outline takes the run's colour.
  int outline_lines = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindLine && doc.GetAttributes(id)->Colour() == 5) ++outline_lines;
  }
  EXPECT_EQ(outline_lines, 4 + 5);
  const auto lines = CsvLines(run.csv_table_name);
  EXPECT_EQ(run.csv_table_name.rfind("CArea1$", 0), 0u);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (Strings{"A，B&C"}));  // its "," made safe, "&" as typed, trimmed
  EXPECT_EQ(lines[1], (Strings{"2024/05/01"}));
  EXPECT_EQ(lines[2], (Strings{"ﾏｰｸ", "材質", "板厚", "横x縦", "枚数", "重量"}));
  EXPECT_EQ(lines[3], (Strings{"Ｇ２", "ＳＳ４００", "9", "300 x 200", "", ""}));
  EXPECT_EQ(lines[4], (Strings{"Ｇ１", "ＳＳ４００", "12", "300 x 200", "　２枚", "１１．３"}));
  EXPECT_EQ(lines[5], (Strings{"", "", "", "", "", "１１．３"}));
  EXPECT_EQ(run.print_area_name, "PArea,1 [],420,297,0,0");
}

// Sizes of 10 000 and more, counts of 100 and more and past 32 767: padded, never cut.
TEST_F(PlateListTest, LargeSizesAndCountsAreWhole) {
  AddRect(0, 0, 12000, 150, {"G1", "SS400", 100, "PL100", 40000});
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  Run(Layout6Style());
  EXPECT_EQ(At(before, 5, 0), (Strings{"ＰＬ１００ｘ１２０００　ｘ　１５０"}));
  EXPECT_EQ(At(before, 15, 0, -3), (Strings{"４００００枚"}));
}

// Layout 8: pages by material and thickness, the plate's colour for the outline, no mark for a
// cut plate, every text through the keyword checks with the hole text itself, and the page
// plate lists.
TEST_F(PlateListTest, Layout8PagesMarksAndPagePlateLists) {
  AddRect(0, 0, 300, 200, {"G1", "SS400", 9, "PL9", 1});
  AddPolygon({{400, 0}, {700, 0}, {700, 180}, {680, 200}, {400, 200}},
             {"G2", "SS400", 9, "PL9", 1});
  AddRect(0, 400, 300, 200, {"G3", "SS400", 12, "PL12", 1});
  Recolour(AddInnerText(1, {420, 20}, " 4-φ22 "), 2);  // no note route: a keyword text
  Recolour(AddInnerText(1, {420, 60}, "ｼｬｰ"), 4);
  GroupEach();
  settings.hole_keywords = {"φ"};
  settings.shear_keywords = {"シャー"};
  settings.page_direction = "右";
  PanelRequest().PagePlateLists = "3,,x$$7";  // an earlier run's value
  double x = 0, y = 0;
  boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = OrderSheet_Layout8(x, y, tally, settings, table);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(PanelRequest().PagePlateLists, "0,1$2");
  EXPECT_EQ(At(before, 20, 1), (Strings{"4-φ22"}));
  EXPECT_EQ(At(before, 18, 1), (Strings{"○"}));  // shear, not a shape mark
  EXPECT_EQ(At(before, 18, 0), (Strings{}));
  EXPECT_EQ(At(before, 19, 0), (Strings{"○"}));
  EXPECT_EQ(At(before, 9, 1), (Strings{}));
  EXPECT_EQ(At(before, 5, 1), (Strings{"ＰＬ　９ｘ　３００　ｘ　２００"}));
  int plate_coloured = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindLine &&
        doc.GetAttributes(id)->Colour() == tally_testing::kOutline)
      ++plate_coloured;
  }
  EXPECT_EQ(plate_coloured, 4 + 5 + 4);
  const auto lines = CsvLines(run.csv_table_name);
  ASSERT_EQ(lines.size(), 3u + 2 + 1 + 1 + 1);  // head, 2 rows, total, 1 row, total
  EXPECT_EQ(lines[5].back(), "８．４");
  EXPECT_EQ(lines[7].back(), "５．７");
}

// The column-17 mark: in layout 8 the weight's font after a weight, else the name's font (it
// sets no row font); in layout 6 the row font, weight or not.
TEST_F(PlateListTest, ColumnSeventeenMarkFont) {
  AddRect(0, 0, 300, 200, {"G1", "SS400", 9, "PL9", 2});
  AddRect(0, 400, 300, 200, {"G2", "SS400", 9, "PL9", 0});
  GroupEach();
  const auto font_at = [&](std::int32_t after, int n, int row) {
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (el->Kind() == engine::kKindText && std::fabs(ta.X() - 10.0 * n) < 1e-6 &&
          std::fabs(ta.Y() - (251.5 - 10.0 * row)) < 1e-6) {
        return engine::SharedFontTable().FontName(el->FontIndex());
      }
    }
    ADD_FAILURE() << "no text at anchor " << n << " of row " << row;
    return std::string();
  };
  std::int32_t before = doc.ElementCount();
  double x = 0, y = 0;
  boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
  ASSERT_TRUE(OrderSheet_Layout8(x, y, tally, settings, table).drawn);
  EXPECT_EQ(font_at(before, 17, 0), font_at(before, 11, 0));
  EXPECT_EQ(font_at(before, 11, 0), kSecondStandardFontName);
  EXPECT_EQ(font_at(before, 17, 1), font_at(before, 1, 1));
  EXPECT_NE(font_at(before, 17, 1), kSecondStandardFontName);
  before = doc.ElementCount();
  Run(Layout6Style());
  for (int row : {0, 1}) EXPECT_EQ(font_at(before, 17, row), kGothicFontName) << row;
}

// A refused layout-8 run leaves no page plate lists for the placement.
TEST_F(PlateListTest, Layout8RefusedRunEmptiesThePagePlateLists) {
  AddRect(0, 0, 300, 200, {"G1"});
  GroupEach();
  PanelRequest().PagePlateLists = "4,5";
  boxes.Expect("ｴﾗｰ", "切板発注書のﾃﾝﾌﾟﾚｰﾄに行数($行数=)がありません!!", ui::Answer::kOk);
  double x = 0, y = 0;
  EXPECT_FALSE(OrderSheet_Layout8(x, y, tally, settings, ListTemplate("行数")).drawn);
  EXPECT_EQ(PanelRequest().PagePlateLists, "");
}

// Part groups that give no row draw nothing: no stray total, no items without pages.
TEST_F(PlateListTest, NoRowsDrawNothing) {
  tally.PartGroups.push_back({});
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("警告", "作図対象のｶﾞｾｯﾄが存在しません!!", ui::Answer::kOk);
  const OrderSheetRun run = RunOrderSheet(Layout6Style(), 0, 0, tally, settings, table, cells);
  EXPECT_FALSE(run.drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
}

// Layout 9: its own keyword lists, pages by material.
TEST_F(PlateListTest, Layout9KeywordListsAndMaterialPages) {
  AddRect(0, 0, 300, 200, {"G1", "SS400", 9, "PL9", 1});
  AddRect(0, 400, 300, 200, {"G2", "SS400", 12, "PL12", 1});
  AddRect(0, 800, 300, 200, {"G3", "SM490A", 12, "PL12", 1});
  Recolour(AddInnerText(0, {20, 20}, "ｹｶﾞｷ ｷﾘ孔 開先"), 4);
  GroupEach();
  settings.scribe_keywords = {"ケガキ"};
  settings.drill_keywords = {"キリ孔"};
  settings.bevel_keywords = {"開先"};
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Layout9Style());
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(At(before, 16, 0), (Strings{"○"}));
  EXPECT_EQ(At(before, 21, 0), (Strings{"○"}));
  EXPECT_EQ(At(before, 22, 0), (Strings{}));
}

}  // namespace
}  // namespace zelvart
