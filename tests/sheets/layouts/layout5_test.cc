// The layout-5 table sheets as drawn: rows, gaps, notes, check marks, header and print area.
#include "sheets/layouts/layout5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/element.h"
#include "platform/text.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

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
  for (const char* rows : {"$行数=0", "$行数=abc", "$縦幅=297"}) {
    SCOPED_TRACE(rows);
    table = TableTemplate(rows);
    boxes.Expect("ｴﾗｰ", kRowsPerPageMissingMessage, ui::Answer::kOk);
    const std::int32_t before = doc.ElementCount();
    double x = 0, y = 0;
    EXPECT_FALSE(OrderSheet_Layout5_Opt2(x, y, tally, settings, table).drawn);
    EXPECT_EQ(doc.ElementCount(), before);
  }
  table = TableTemplate();
  settings.output_target = "図面とｴｸｾﾙ";
  EXPECT_TRUE(Run().drawn);  // "作図完了!!", not the file message
}

}  // namespace
}  // namespace zelvart
