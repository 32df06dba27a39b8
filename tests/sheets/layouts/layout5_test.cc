// The layout-5 table sheets as drawn: rows, gaps, notes, check marks, header and print area.
#include "sheets/layouts/layout5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "platform/text.h"
#include "sheets/frame/template_builder.h"
#include "sheets/page_count.h"
#include "sheets/sheets_fixture.h"
#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Texts = std::vector<std::string>;

// A sheet with 4 slots 10 high from y 250 down and column anchors 1..22 at x = 10 n; the
// anchor points lie at (10 n, 251.5).
std::vector<TemplateEntity> TableTemplate(const std::string& rows = "$行数=4") {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),  TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280), TemplateText(rows, 0, 275),
      TemplateText("$余白=10", 0, 270),   TemplateText("切板発注書", 150, 280),
      TemplateText("$ﾘｽﾄNo", 200, 280),   TemplateText("$発注日", 250, 280),
      TemplateText("$会社名", 300, 280),
  };
  for (int n = 1; n <= 22; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, n % 7 + 1));
  }
  return t;
}

class Layout5Test : public testing::SheetsTest {
 protected:
  Layout5Test() {
    settings.layout_number = 5;
    settings.layout_option = "2";
    settings.page_direction = "右";
    settings.list_number2 = " A-10 ";
    settings.sheet_date = "2024/3/5";
    settings.company_name = "鋼材店";
    settings.hole_keywords = {"孔"};
  }
  double RowY(int slot) const { return 251.5 - 10.0 * slot; }
  Texts TextsAt(std::int32_t after, double x, double y) const {
    Texts out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - x) < 1e-6 && std::fabs(ta.Y() - y) < 1e-6) {
        out.push_back(el->TextString());
      }
    }
    return out;
  }
  // The radii of the circles centred on (x, y).
  std::vector<double> CirclesAt(std::int32_t after, double x, double y) const {
    std::vector<double> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindArc) continue;
      if (std::fabs(el->X() - x) < 1e-6 && std::fabs(el->Y() - y) < 1e-6) {
        out.push_back(el->Radius());
      }
    }
    return out;
  }
  OrderSheetRun Run(double x = 0, double y = 0) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return OrderSheet_Layout5_Opt2(x, y, tally, settings, table);
  }
  std::vector<TemplateEntity> table = TableTemplate();
};

TEST_F(Layout5Test, Option2RowsGapsNotesAndMarks) {
  const auto p0 = AddRect(0, 0, 100, 50, {"PL-1", "SS400", 12, "PL12", 2});
  const auto p1 = AddRect(200, 0, 100, 50, {"PL-2", "SM490A", 9, "PL9", 1});
  const auto p2 = AddPolygon({{400, 0}, {500, 0}, {400, 80}}, {"PL-7", "SS400", 6, "", 3});
  const auto p3 = AddRect(600, 0, 100, 50, {"PL-8", "SS400", 0, "", 40000});
  GroupEach();
  AddInnerText(p0, {10, 10}, "φ22孔");
  AddInnerText(p1, {210, 10}, "R=500,L=1200");
  AddInnerText(p2, {410, 10}, "Ｒ＝500，Ｌ＝1200");
  AddInnerText(p2, {410, 30}, "長孔");
  const std::int32_t gone = AddInnerText(p3, {610, 10}, "φ22孔");
  ASSERT_TRUE(doc.DeleteElement(gone));  // a note deleted before the output is skipped
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run();
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(CountPartListPages(doc, tally, settings, 4), run.pages);  // the preview agrees
  EXPECT_EQ(run.print_area_name, "PArea,1 [A-10],410,287,0,0,420,0");

  // Slots 0, 1 and 3 (a gap before PL-7); PL-8 fills the last slot... of page 2, the first.
  EXPECT_EQ(TextsAt(before, 10, RowY(0)), (Texts{"PL-1"}));
  EXPECT_EQ(TextsAt(before, 10, RowY(1)), (Texts{"PL-2"}));
  EXPECT_EQ(TextsAt(before, 10, RowY(2)), (Texts{}));
  EXPECT_EQ(TextsAt(before, 10, RowY(3)), (Texts{"PL-7"}));
  EXPECT_EQ(TextsAt(before, 430, RowY(0)), (Texts{"PL-8"}));
  // Row PL-1: material, thickness prefix and number, the type, the size, the quantity.
  const double y0 = RowY(0);
  for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{{2, "SS400"},
                                                                        {4, "PL"},
                                                                        {5, "12"},
                                                                        {3, "型"},
                                                                        {12, "x"},
                                                                        {13, "50"},
                                                                        {14, "100"},
                                                                        {15, "2"}}) {
    EXPECT_EQ(TextsAt(before, 10.0 * n, y0), (Texts{text})) << n;
  }
  // A shaped plate has no size; a thickness of 0 no thickness; a label without prefix "PL-".
  EXPECT_EQ(TextsAt(before, 130, RowY(3)), (Texts{}));
  EXPECT_EQ(TextsAt(before, 40, RowY(3)), (Texts{"PL-"}));
  EXPECT_EQ(TextsAt(before, 420 + 50, RowY(0)), (Texts{}));
  EXPECT_EQ(TextsAt(before, 420 + 150, RowY(0)), (Texts{"40000"}));
  // The R/L note in two lines in place of the quantity, half or full width alike.
  for (int slot : {1, 3}) {
    const double y = RowY(slot);
    const Texts upper = TextsAt(before, 150, y + 0.6 * 3);
    const Texts lower = TextsAt(before, 150, y - 0.35 * 3);
    ASSERT_EQ(upper.size(), 1u) << slot;
    ASSERT_EQ(lower.size(), 1u) << slot;
    EXPECT_EQ(platform::ToHalfWidth(upper[0]), "R=500");
    EXPECT_EQ(platform::ToHalfWidth(lower[0]), "L=1200");
    EXPECT_TRUE(TextsAt(before, 150, y).empty());
  }
  // Marks: a plain hole at 18 (and nothing at 17); none of the note texts holds a keyword of
  // another column, so PL-2 gets the circle at 17; the slotted hole of PL-7 names itself there.
  EXPECT_EQ(CirclesAt(before, 180, y0), (std::vector<double>{2.5}));
  EXPECT_TRUE(CirclesAt(before, 170, y0).empty());
  EXPECT_EQ(CirclesAt(before, 170, RowY(1)), (std::vector<double>{2.5}));
  EXPECT_TRUE(CirclesAt(before, 180, RowY(3)).empty());
  EXPECT_EQ(TextsAt(before, 170, RowY(3)), (Texts{"抜孔"}));
  EXPECT_EQ(CirclesAt(before, 590, RowY(0)), (std::vector<double>{2.5}));
  // The header: the list number counted on per page, the date spelled out.
  EXPECT_EQ(TextsAt(before, 200, 280), (Texts{"A-10"}));
  EXPECT_EQ(TextsAt(before, 620, 280), (Texts{"A-11"}));
  EXPECT_EQ(TextsAt(before, 250, 280), (Texts{"2024年03月05日"}));
  EXPECT_EQ(TextsAt(before, 300, 280), (Texts{"鋼材店"}));
}

TEST_F(Layout5Test, Option2BadTemplatesAreRefusedAndTheEndMessageIsAlwaysTheSame) {
  AddRect(0, 0, 100, 50, {"PL-1"});
  GroupEach();
  for (const auto& [rows, refusal] :
       {std::pair{"$行数=0",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kRowsRange)},
        std::pair{"$行数=abc",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kNotNumber)},
        std::pair{"$縦幅=297",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kMissing)}}) {
    SCOPED_TRACE(rows);
    table = TableTemplate(rows);
    boxes.Expect("ｴﾗｰ", refusal, ui::Answer::kOk);
    const std::int32_t before = doc.ElementCount();
    double x = 0, y = 0;
    EXPECT_FALSE(OrderSheet_Layout5_Opt2(x, y, tally, settings, table).drawn);
    EXPECT_EQ(doc.ElementCount(), before);
  }
  table = TableTemplate();
  settings.output_target = "図面とｴｸｾﾙ";
  EXPECT_TRUE(Run().drawn);  // "作図完了!!", not the file message
}

// None of the three sheets adds anything up: a template that has a "$11" (the other layouts'
// weight column) shows no page total ("0.0") one page of rows below it.
TEST_F(Layout5Test, NoOptionDrawsAPageTotal) {
  AddRect(0, 0, 100, 50, {"PL-1", "SS400", 12, "PL12", 2});
  AddRect(200, 0, 100, 50, {"PL-2", "SM490A", 9, "PL9", 1});
  GroupEach();
  using Sheet =
      OrderSheetRun (*)(double&, double&, TallyResult&, const SheetSettings&, const SheetTemplate&);
  for (const auto& [option, sheet] :
       std::vector<std::pair<std::string, Sheet>>{{"1", OrderSheet_Layout5_Opt1},
                                                  {"2", OrderSheet_Layout5_Opt2},
                                                  {"3", OrderSheet_Layout5_Opt3}}) {
    SCOPED_TRACE(option);
    settings.layout_option = option;
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    const std::int32_t before = doc.ElementCount();
    double x = 0, y = 0;
    const OrderSheetRun run = sheet(x, y, tally, settings, table);
    ASSERT_TRUE(run.drawn);
    ASSERT_GT(run.pages, 0);
    for (int page = 0; page < run.pages; ++page) {
      EXPECT_EQ(TextsAt(before, 420.0 * page + 110, RowY(4)), (Texts{})) << page;
    }
  }
}

// Option "3": four slots a page, pages by plating kind.
class Layout5Option3Test : public Layout5Test {
 protected:
  Layout5Option3Test() {
    settings.layout_option = "3";
    settings.project_name = "東京都中央区新橋一丁目計画新築工事棟";  // 18 characters
    for (int n = 23; n <= 24; ++n) {
      table.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, 7));
    }
    table.push_back(TemplateText("$メッキ名称", 200, 270));
    table.push_back(TemplateText("$工事名", 300, 270, 0, 0, 7, 40));
    table.push_back(TemplateText("工事名:$工事名", 350, 270));
    table.push_back(TemplateText("$作成日", 100, 270));
  }
  OrderSheetRun Run() {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    double x = 0, y = 0;
    return OrderSheet_Layout5_Opt3(x, y, tally, settings, table);
  }
  const engine::EngineElement* TextAt(std::int32_t after, double x, double y) const {
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - x) < 1e-6 && std::fabs(ta.Y() - y) < 1e-6) return el;
    }
    return nullptr;
  }
};

TEST_F(Layout5Option3Test, PagesByKindRowNumbersNotesAndSizes) {
  const auto a1 = AddRect(0, 0, 1200, 150, {"A1", "SS490", 9, "PL-9", 2});
  const auto b1 = AddRect(0, 400, 100, 50, {"B1", "SM490A", 12, "PL12", 1});
  const auto b2 = AddRect(0, 800, 12000, 50, {"B2", "SS400", 12, "", 0});
  const auto c1 = AddPolygon({{0, 1200}, {100, 1200}, {0, 1300}}, {"C1", "SN400A", 6, "", 1});
  GroupEach();
  AddInnerText(a1, {10, 10}, "R=500 L=1200");
  AddInnerText(a1, {10, 30}, "先孔");
  AddInnerText(a1, {10, 50}, "曲げ");
  AddInnerText(b1, {10, 410}, "組立メッキ R=1 L=2");
  AddInnerText(b1, {10, 430}, "φ22孔");
  AddInnerText(b2, {10, 810}, "組立メッキ");
  AddInnerText(c1, {10, 1210}, "現場メッキ");
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run();
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 3);  // kinds 0, 1 and 3 each on their own page
  EXPECT_EQ(CountPartListPages(doc, tally, settings, 4), run.pages);

  // Row numbers down every slot of every page, counted over the pages.
  for (int page = 0; page < 3; ++page) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(TextsAt(before, 420.0 * page + 230, RowY(k)),
                (Texts{std::to_string(4 * page + k + 1)}));
    }
  }
  EXPECT_EQ(TextsAt(before, 10, RowY(0)), (Texts{"A1"}));
  EXPECT_EQ(TextsAt(before, 430, RowY(1)), (Texts{"B2"}));
  // The page's kind, with a circle of 35 near its digit; none on the page of kind 0.
  EXPECT_TRUE(TextsAt(before, 200, 270).empty());
  EXPECT_EQ(TextsAt(before, 620, 270), (Texts{"1 組立メッキ"}));
  EXPECT_EQ(TextsAt(before, 1040, 270), (Texts{"3 現場メッキ"}));
  int kind_circles = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindArc && el->Radius() == 35) ++kind_circles;
  }
  EXPECT_EQ(kind_circles, 2);
  // The exact "$工事名" is fitted into 680; inside a longer text it keeps its width.
  const engine::EngineElement* name = TextAt(before, 300, 270);
  ASSERT_NE(name, nullptr);
  EXPECT_NEAR(name->TextAttributes().Width(), 680.0 / 18 / 40, 1e-9);
  const engine::EngineElement* name2 = TextAt(before, 350, 270);
  ASSERT_NE(name2, nullptr);
  EXPECT_EQ(name2->TextAttributes().Width(), 1);
  EXPECT_EQ(TextsAt(before, 100, 270), (Texts{"作成   2024年 03月 05日"}));
  // Row A1: prefix cut before "-", the remark above the note line, the padded size text.
  EXPECT_EQ(TextsAt(before, 40, RowY(0)), (Texts{"PL"}));
  EXPECT_EQ(TextsAt(before, 220, RowY(0) + 2.1), (Texts{"※SS490"}));
  EXPECT_EQ(TextsAt(before, 220, RowY(0) - 1.4), (Texts{"R=500 L=1200 先孔 曲げPL"}));
  EXPECT_EQ(TextsAt(before, 60, RowY(0)), (Texts{" 9x 150x1200"}));
  EXPECT_EQ(CirclesAt(before, 180, RowY(0)), (std::vector<double>{25}));  // fills its rectangle
  // Row B1: a plating text is no note; its hole keyword gives the circle at 19.
  EXPECT_TRUE(TextsAt(before, 420 + 220, RowY(0)).empty());
  EXPECT_EQ(CirclesAt(before, 420 + 190, RowY(0)), (std::vector<double>{25}));
  // Row B2: a side of 12000 is shown whole; quantity 0 shows nothing.
  EXPECT_EQ(TextsAt(before, 420 + 60, RowY(1)), (Texts{"12x  50x12000"}));
  EXPECT_TRUE(TextsAt(before, 420 + 150, RowY(1)).empty());
  // Row C1: SN400A has no symbol there: "※" at the symbol and the remark; a shape's circle at 17.
  EXPECT_EQ(TextsAt(before, 840 + 220, RowY(0)), (Texts{"※SN400A"}));
  EXPECT_EQ(CirclesAt(before, 840 + 170, RowY(0)), (std::vector<double>{25}));
}

// Texts of height 0 are fitted by no width (the engine refuses them whatever their width); the
// run draws the rest of the sheet.
TEST_F(Layout5Option3Test, ZeroHeightTextsLeaveTheRestOfTheSheet) {
  AddRect(0, 0, 100, 50, {"A1", "ＳＳ４９０ＸＸＸＸＸＸＸＸＸＸＸＸＸ", 9, "PL9", 1});
  GroupEach();
  // The exact project name and column 22 (the long remark) have height 0.
  for (TemplateEntity& e : table) {
    if (e.Text == "$22" || e.Text == "$工事名") e.TextHeight = 0;
  }
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  EXPECT_EQ(TextsAt(before, 10, RowY(0)), (Texts{"A1"}));
  EXPECT_EQ(TextsAt(before, 350, 270), (Texts{"東京都中央区新橋一丁目計画新築工事棟"}));
}

// Option "1": two columns of 4 slots 10 high, the second 300 to the right; pages 1000 apart;
// row anchors 1..28 at (10 n, 251.5), legend anchors 30 and 31 at (20, 31.5) and (20, 26.5).
class Layout5Option1Test : public Layout5Test {
 protected:
  Layout5Option1Test() {
    settings.layout_option = "1";
    settings.head_symbol = " ";
    settings.order_sheet_number = " A-10 ";
    settings.plating_keywords = {"メッキ"};
    settings.bevel_keywords = {"開先", "Ａ"};
    table = Option1Template();
  }
  static std::vector<TemplateEntity> Option1Template(bool plating_text = true) {
    std::vector<TemplateEntity> t = {
        TemplateText("$縦幅=297", 0, 290),     TemplateText("$横幅=1000", 0, 285),
        TemplateText("$行高さ=10", 0, 280),    TemplateText("$行数=4", 0, 275),
        TemplateText("$列幅=300", 0, 270),     TemplateText("$倍率=1", 0, 265),
        TemplateText("$発注書番号", 200, 280), TemplateText("$ﾒｯｷ2", 300, 280),
    };
    if (plating_text) t.push_back(TemplateText("$ﾒｯｷ", 250, 280));
    for (int n = 1; n <= 28; ++n) {
      t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, n % 7 + 1));
    }
    t.push_back(TemplateText("$30", 20, 30, 0, 1));
    t.push_back(TemplateText("$31", 20, 25, 0, 1));
    return t;
  }
  OrderSheetRun Run() {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    double x = 0, y = 0;
    return OrderSheet_Layout5_Opt1(x, y, tally, settings, table);
  }
  // The texts of the whole run that read `text`.
  int Count(std::int32_t after, const std::string& text) const {
    int n = 0;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el != nullptr && el->Kind() == engine::kKindText && el->TextString() == text) ++n;
    }
    return n;
  }
};

TEST_F(Layout5Option1Test, SlotsColumnsPagesAndLegends) {
  for (const auto& [name, material] :
       std::vector<std::pair<std::string, std::string>>{{"G1-1", "SS400"},
                                                        {"G1-2", "SM490A"},
                                                        {"G1-5", "SM490A"},
                                                        {"G1-6", "SS400"},
                                                        {"G1-7", "SS400"},
                                                        {"G1-8", "SS400"},
                                                        {"G1-9", "SS400"},
                                                        {"G1-10", "SN490B"}}) {
    AddRect(0, 100.0 * tally.PlateCount(), 100, 50, {name, material});
  }
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run();
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(CountPartListPages(doc, tally, settings, 4), run.pages);  // the preview agrees
  // Page 1: slots 0, 1 and 3 (a gap before G1-5), then the second column; G1-10 begins page 2.
  const std::vector<std::tuple<double, int, std::string>> marks = {
      {0, 0, "G1-1"},   {0, 1, "G1-2"},   {0, 2, ""},       {0, 3, "G1-5"},    {300, 0, "G1-6"},
      {300, 1, "G1-7"}, {300, 2, "G1-8"}, {300, 3, "G1-9"}, {1000, 0, "G1-10"}};
  for (const auto& [dx, slot, mark] : marks) {
    const Texts at = TextsAt(before, dx + 10, RowY(slot));
    EXPECT_EQ(at, mark.empty() ? Texts{} : Texts{mark}) << dx << " " << slot;
  }
  // The size of the second column's rows, shorter side first.
  EXPECT_EQ(TextsAt(before, 370, RowY(0)), (Texts{"50"}));
  EXPECT_EQ(TextsAt(before, 380, RowY(0)), (Texts{"x"}));
  EXPECT_EQ(TextsAt(before, 390, RowY(0)), (Texts{"100"}));
  // Each page's legend at its own origin, each grade once in order of first use; the last page's
  // legend is drawn at the close.
  EXPECT_EQ(TextsAt(before, 20, 31.5), (Texts{"無印-SS400"}));
  EXPECT_EQ(TextsAt(before, 20, 26.5), (Texts{"○印-SM490A"}));
  EXPECT_EQ(TextsAt(before, 1020, 31.5), (Texts{"□印-SN490B"}));
  EXPECT_EQ(TextsAt(before, 1020, 26.5), (Texts{}));
  // The sheet number counted on per page; the print area names the head symbol and number.
  EXPECT_EQ(TextsAt(before, 200, 280), (Texts{"A-10"}));
  EXPECT_EQ(TextsAt(before, 1200, 280), (Texts{"A-11"}));
  EXPECT_EQ(Count(before, "$ﾒｯｷ2") + Count(before, "$ﾒｯｷ"), 0);
  EXPECT_EQ(run.print_area_name.rfind("PArea,1 [-A-10],", 0), 0u) << run.print_area_name;
}

TEST_F(Layout5Option1Test, RowItemsNotesAndThePlatingMarkOncePerPage) {
  const auto p0 = AddRect(0, 0, 100, 50, {"P1", "SS490", 12, "PL12", 3});
  const auto p1 = AddCircle({300, 0}, 25, {"P2", "SM490A", 4.5, "PL4.5", 1});
  const auto p2 = AddRect(600, 0, 100, 50, {"P3", "", 0, "", 0});
  GroupEach();
  tally.PlateTable[static_cast<std::size_t>(p0)].ThicknessText = "PL-12（SS）";
  AddInnerText(p0, {10, 10}, "φ22孔");
  AddInnerText(p0, {10, 20}, "開先");
  AddInnerText(p0, {10, 30}, "メッキ");
  AddInnerText(p1, {300, 0}, "メッキ");
  AddInnerText(p1, {300, 10}, "Ｍ：孔");  // a material text is no hole
  AddInnerText(p2, {610, 10}, "長孔 φ22孔");
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  const auto at = [&](int n, int slot) { return TextsAt(before, 10.0 * n, RowY(slot)); };
  // P1: SS490 has no symbol: "※" above the mark and the remarks.
  EXPECT_EQ(at(1, 0), (Texts{"P1"}));
  EXPECT_EQ(TextsAt(before, 10, RowY(0) + 3.5), (Texts{"※"}));
  EXPECT_EQ(at(26, 0), (Texts{"※SS490"}));
  EXPECT_EQ(at(15, 0), (Texts{"3"}));
  EXPECT_EQ(at(3, 0), (Texts{"SS"}));
  EXPECT_EQ(at(5, 0), (Texts{"12"}));
  EXPECT_EQ(at(7, 0), (Texts{"50"}));
  EXPECT_EQ(at(9, 0), (Texts{"100"}));
  EXPECT_EQ(at(4, 0), (Texts{}));  // a rectangle has no "型"
  EXPECT_EQ(CirclesAt(before, 120, RowY(0)), (std::vector<double>{0.87}));
  EXPECT_EQ(at(28, 0), (Texts{"開先有り"}));
  // P2: a disc shows its diameter only; SM490A a circle round the mark and no remarks.
  EXPECT_EQ(at(8, 1), (Texts{"φ50"}));
  EXPECT_EQ(at(7, 1), (Texts{}));
  EXPECT_EQ(at(5, 1), (Texts{"4.5"}));
  EXPECT_EQ(at(26, 1), (Texts{}));
  EXPECT_EQ(CirclesAt(before, 120, RowY(1)), (std::vector<double>{}));
  EXPECT_EQ(CirclesAt(before, 10, RowY(1)).size(), 1u);
  // P3 follows the plated rows on a page of its own: no quantity, no thickness; the slotted hole
  // gives its note and no hole mark; a blank material gives "※" and no legend line.
  EXPECT_EQ(TextsAt(before, 1010, RowY(0)), (Texts{"P3"}));
  EXPECT_EQ(TextsAt(before, 1150, RowY(0)), (Texts{}));
  EXPECT_EQ(TextsAt(before, 1050, RowY(0)), (Texts{}));
  EXPECT_EQ(TextsAt(before, 1270, RowY(0)), (Texts{"ﾙｰｽﾞ孔有り"}));
  EXPECT_EQ(CirclesAt(before, 1120, RowY(0)), (std::vector<double>{}));
  EXPECT_EQ(TextsAt(before, 1260, RowY(0)), (Texts{"※"}));
  EXPECT_EQ(TextsAt(before, 1020, 31.5), (Texts{}));
  EXPECT_EQ(TextsAt(before, 20, 31.5), (Texts{"※印-備考欄による"}));
  EXPECT_EQ(TextsAt(before, 20, 26.5), (Texts{"○印-SM490A"}));
  // Two plated rows on page 1 draw one plating mark.
  EXPECT_EQ(Count(before, "ﾒｯｷ"), 1);
}

// A row's material mark agrees with the page legend: SS400 (無印) has neither "※" nor remarks;
// SN400A, which the legend sends to the remarks as any material without a symbol, has both.
TEST_F(Layout5Option1Test, EachRowsMaterialMarkAgreesWithTheLegend) {
  const struct {
    const char* material;
    Texts star, remarks;
  } cases[] = {
      {"SS400", {}, {}},
      {"SN400A", {"※"}, {"※SN400A"}},
      {"材質：SN400A", {"※"}, {"※SN400A"}},
      {"SS490", {"※"}, {"※SS490"}},
  };
  for (const auto& c : cases) {
    const std::string name = "R" + std::to_string(tally.PlateCount() + 1);
    AddRect(0, 100.0 * tally.PlateCount(), 100, 50, {name, c.material});
  }
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  for (int slot = 0; slot < 4; ++slot) {
    const auto& c = cases[slot];
    SCOPED_TRACE(c.material);
    EXPECT_EQ(TextsAt(before, 10, RowY(slot) + 3.5), c.star);
    EXPECT_EQ(TextsAt(before, 260, RowY(slot)), c.remarks);
  }
  EXPECT_EQ(TextsAt(before, 20, 31.5), (Texts{"無印-SS400"}));
  EXPECT_EQ(TextsAt(before, 20, 26.5), (Texts{"※印-備考欄による"}));
}

TEST_F(Layout5Option1Test, APageWithoutItsPlatingTextGetsNoPlatingMark) {
  const auto p0 = AddRect(0, 0, 100, 50, {"P1"});
  GroupEach();
  AddInnerText(p0, {10, 30}, "メッキ");
  table = Option1Template(false);
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  EXPECT_EQ(TextsAt(before, 10, RowY(0)), (Texts{"P1"}));
  EXPECT_EQ(Count(before, "ﾒｯｷ"), 0);
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    EXPECT_FALSE(el != nullptr && el->Kind() == engine::kKindArc) << id;  // no capsule anywhere
  }
}

// An empty keyword in a list matches no text: a plate with an ordinary text gets no hole mark, no
// bevel note and no plating mark.
TEST_F(Layout5Option1Test, AnEmptyKeywordMarksNothing) {
  for (auto list : {&SheetSettings::hole_keywords, &SheetSettings::bevel_keywords,
                    &SheetSettings::plating_keywords}) {
    settings.*list = {"", "該当なし"};
  }
  const auto p0 = AddRect(0, 0, 100, 50, {"P1"});
  GroupEach();
  AddInnerText(p0, {10, 10}, "PL-9");
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  EXPECT_EQ(TextsAt(before, 10, RowY(0)), (Texts{"P1"}));
  EXPECT_EQ(CirclesAt(before, 120, RowY(0)), (std::vector<double>{}));
  EXPECT_EQ(TextsAt(before, 280, RowY(0)), (Texts{}));
  EXPECT_EQ(Count(before, "ﾒｯｷ"), 0);
}

// The capsule frames "ﾒｯｷ" as drawn, for any alignment of the "$ﾒｯｷ" text: its two ends centred
// level with the text's middle, either side of it, its sides r above and below.
TEST_F(Layout5Option1Test, ThePlatingCapsuleFramesItsText) {
  const auto p0 = AddRect(0, 0, 100, 50, {"P1"});
  GroupEach();
  AddInnerText(p0, {10, 30}, "メッキ");
  for (const auto& [h, v] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {2, 2}}) {
    SCOPED_TRACE("alignment " + std::to_string(h) + "," + std::to_string(v));
    table = Option1Template(false);
    table.push_back(TemplateText("$ﾒｯｷ", 250, 280, h, v));
    const std::int32_t before = doc.ElementCount();
    ASSERT_TRUE(Run().drawn);
    const engine::EngineElement* text = nullptr;
    std::vector<const engine::EngineElement*> arcs, lines;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr) continue;
      if (el->Kind() == engine::kKindText && el->TextString() == "ﾒｯｷ") text = el;
      if (el->Kind() == engine::kKindArc && std::fabs(el->Radius() - 2.1) < 1e-9)
        arcs.push_back(el);
      if (el->Kind() == engine::kKindLine && el->StartY() > 270) lines.push_back(el);
    }
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(arcs.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    const engine::EngineElement middle = text->Vertex(4);
    const double left = std::min(arcs[0]->X(), arcs[1]->X());
    const double right = std::max(arcs[0]->X(), arcs[1]->X());
    EXPECT_NEAR((left + right) / 2, middle.X(), 1e-9);
    EXPECT_NEAR(right - left, 6.7333, 1e-9);
    for (const engine::EngineElement* arc : arcs) EXPECT_NEAR(arc->Y(), middle.Y(), 1e-9);
    EXPECT_NEAR(std::min(lines[0]->StartY(), lines[1]->StartY()), middle.Y() - 2.1, 1e-9);
    EXPECT_NEAR(std::max(lines[0]->StartY(), lines[1]->StartY()), middle.Y() + 2.1, 1e-9);
    EXPECT_LT(left - 2.1, text->Vertex(0).X());
    EXPECT_GT(right + 2.1, text->Vertex(2).X());
  }
}

// Notes that arrows attach to a plate: each drawn above the size with a dimension arrow whose
// barbs follow the arrows at the note (a digit per arrow: 1 two lines, 2 three lines).
TEST_F(Layout5Option1Test, SideNotesCarryTheirArrowsBarbs) {
  struct ArrowCase {
    std::vector<int> arrows;  // barbs of each arrow at the note
    std::size_t lines;        // lines of the dimension arrow drawn
  };
  const std::vector<ArrowCase> cases = {
      {{2}, 3}, {{1}, 2}, {{1, 1}, 3}, {{2, 1}, 4}, {{2, 2}, 5}, {{2, 2, 2}, 2},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const double y0 = 1000.0 * static_cast<double>(i + 1);
    const auto p = AddRect(0, y0, 400, 200, {"A" + std::to_string(i + 1)});
    const std::int32_t text = AddInnerText(p, {92, y0 + 98}, "NOTE", 2);
    ASSERT_GT(text, 0);
    for (std::size_t k = 0; k < cases[i].arrows.size(); ++k) {
      const testing::Vec2 head{100, y0 + 100 - 2.0 * static_cast<double>(k)};
      AddInnerLine(p, testing::From(head, 0, 20), head);
      AddInnerLine(p, head, testing::From(head, 30, 3));
      if (cases[i].arrows[k] == 2) AddInnerLine(p, head, testing::From(head, -30, 3));
    }
  }
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(Run().drawn);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto slot = static_cast<int>(i % 4);
    const double dx = i < 4 ? 0 : 300;
    // The note lies along the plate's longer side: anchor 9, raised by twice its height.
    EXPECT_EQ(TextsAt(before, dx + 90, RowY(slot) + 6), (Texts{"NOTE"}));
    EXPECT_EQ(TextsAt(before, dx + 70, RowY(slot) + 6), (Texts{}));
    std::size_t lines = 0;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindLine) continue;
      const double y = el->StartPoint().y;
      if (std::fabs(y - (RowY(slot) + 6 - 1.2)) < 1e-6 &&
          std::fabs(el->StartPoint().x - dx - 90) < 5)
        ++lines;
    }
    EXPECT_EQ(lines, cases[i].lines);
    // A text an arrow points at counts as a bevel.
    EXPECT_EQ(TextsAt(before, dx + 280, RowY(slot)), (Texts{"開先有り"}));
  }
}

// A catalogue plate bent at 90 degrees takes two slots and never starts on a column's last one;
// its processing note and bend diagram stay on the slot it starts on, also when a column has
// one slot only and there is no second slot.
TEST_F(Layout5Option1Test, BentPlatesTakeTwoSlots) {
  struct SlotCase {
    const char* rows;
    double bent_x;  // where the bent plate's row lands
    int bent_slot;
    double next_x;
    int next_slot;
  };
  const std::vector<SlotCase> cases = {
      {"$行数=4", 300, 0, 300, 2},
      {"$行数=1", 1300, 0, 2000, 0},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.rows);
    tally = TallyResult{};
    for (const char* name : {"B1", "B2", "B3"}) {
      AddRect(0, 1000.0 * tally.PlateCount(), 200, 100, {name});
    }
    const double y0 = 1000.0 * tally.PlateCount();
    const auto bent =
        AddPolygon({{0, y0}, {200, y0}, {200, y0 + 90}, {190, y0 + 100}, {0, y0 + 100}}, {"B4"});
    AddInnerText(bent, {20, y0 + 30}, "曲げ90°");
    AddRect(0, 1000.0 * tally.PlateCount(), 200, 100, {"B5"});
    GroupEach();
    table = Option1Template();
    table[3] = TemplateText(c.rows, 0, 275);
    const std::int32_t before = doc.ElementCount();
    ASSERT_TRUE(Run().drawn);
    EXPECT_EQ(TextsAt(before, c.bent_x + 10, RowY(c.bent_slot)), (Texts{"B4"}));
    EXPECT_EQ(TextsAt(before, c.bent_x + 40, RowY(c.bent_slot)), (Texts{"型"}));
    EXPECT_EQ(TextsAt(before, c.bent_x + 280, RowY(c.bent_slot)), (Texts{"曲げ90°"}));
    EXPECT_EQ(TextsAt(before, c.bent_x + 280, RowY(c.bent_slot - 1)), (Texts{}));
    EXPECT_EQ(TextsAt(before, c.next_x + 10, RowY(c.next_slot)), (Texts{"B5"}));
  }
}

}  // namespace
}  // namespace zelvart
