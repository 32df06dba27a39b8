// Tests of the numbered layout-4 order sheets: numbering and its write-back, header keys, item
// rows and cells, processing marks, the row cell copy and the era date.
#include "sheets/layouts/layout4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/constants.h"
#include "engine/font_table.h"
#include "engine/text_format.h"
#include "host/output_target.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "sheets/frame/template_builder.h"
#include "sheets/output_dispatcher.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

constexpr double kRowTop = 250;  // the anchors' baseline on the page, rows 10 apart

// A sheet 420 x 297 less a margin of 10, 3 rows a page 10 high, a figure cell 6 x 8, the header
// keys of every option and column anchors 1 to 22 at x = 10 n, each in colour n % 7 + 1.
std::vector<TemplateEntity> Layout4Template(int rows = 3) {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),
      TemplateText("$横幅=420", 0, 285),
      TemplateText("$余白=10", 0, 280),
      TemplateText("$行高さ=10", 0, 275),
      TemplateText("$行数=" + std::to_string(rows), 0, 270),
      TemplateText("$図形領域横幅=6", 0, 265),
      TemplateText("$図形領域縦幅=8", 0, 260),
      TemplateText("切板発注書", 150, 290),
  };
  for (int n = 1; n <= 22; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, kRowTop, 0, 0, n % 7 + 1));
  }
  return t;
}

class Layout4Test : public testing::SheetsTest {
 protected:
  Layout4Test() {
    settings.layout_number = 4;
    settings.output_target = "図面";
    platform::SetClock(clock);
  }
  ~Layout4Test() override { platform::SetClock(nullptr); }

  OrderSheetRun Run(const std::string& option) {
    if (option == "7") return RunLayout4Option7(0, 0, tally, settings, table);
    return RunOrderSheet(*Layout4Style(option), 0, 0, tally, settings, table, cells);
  }
  void ExpectDone() { boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk); }
  // Texts added after `after`: position rounded to 0.01 -> texts there.
  std::vector<std::string> TextsAt(std::int32_t after, double x, double y) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - x) < 1e-6 && std::fabs(ta.Y() - y) < 1e-6)
        out.push_back(el->TextString());
    }
    return out;
  }
  // Texts at column anchor n of row r of the first page.
  std::vector<std::string> Column(std::int32_t after, int n, int r = 0) {
    return TextsAt(after, 10.0 * n, kRowTop - 10.0 * r);
  }
  // How many of the texts drawn after `after` read `text`.
  std::ptrdiff_t CountOf(std::int32_t after, const std::string& text) {
    const std::vector<std::string> texts = AllTexts(after);
    return std::count(texts.begin(), texts.end(), text);
  }
  std::vector<std::string> AllTexts(std::int32_t after) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindText) out.push_back(el->TextString());
    }
    return out;
  }
  // The anchors whose row-r position holds the centre of a circle drawn after `after`.
  std::vector<int> CircleAnchors(std::int32_t after, int r = 0) {
    std::vector<int> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindArc) continue;
      EXPECT_DOUBLE_EQ(el->Radius(), 3);
      for (int n = 1; n <= 22; ++n) {
        if (std::fabs(el->X() - 10.0 * n) < 1e-6 &&
            std::fabs(el->Y() - (kRowTop - 10.0 * r)) < 1e-6)
          out.push_back(n);
      }
    }
    return out;
  }
  std::map<int, std::string> CellRow(int row) {
    std::map<int, std::string> out;
    for (const Cell& c : cells.Cells()) {
      if (c.row == row) out[c.column] = c.text;
    }
    return out;
  }

  std::shared_ptr<platform::FixedClock> clock =
      std::make_shared<platform::FixedClock>(platform::LocalDateTime{2024, 5, 1});
  std::vector<TemplateEntity> table = Layout4Template();
  CellList cells;
};

using Strings = std::vector<std::string>;

// Option "2" end to end: pages numbered on from the running number, header keys, rows sorted by
// name with their columns in the anchors' colours, cells in page blocks, the print area less the
// margin.
TEST_F(Layout4Test, Option2SheetNumbersPagesFillsHeadersRowsAndCells) {
  AddRect(0, 0, 1200, 300, {"B2", "SS400", 9, "PL9", 2});
  AddPolygon({{2000, 0}, {2100, 0}, {2000, 100}}, {"A1", "SM490A", 0, "", 1});
  AddRect(3000, 0, 100, 50, {"C3", "SS400", 12, "PL12", 0});
  AddRect(4000, 0, 100, 50, {"D4", "SS400", 12, "PL12", 1});
  GroupEach();
  for (const char* key : {"$会社名称", "工事名：$工事名", "$作成日", "$作成者", "$明細番号",
                          "$工事番号", "$区分2", "$区分", "$年", "$月", "$日", "$ロット", "$品名"})
    table.push_back(TemplateText(key, 300, 200));
  settings.page_direction = "右";
  settings.running_number = "7";
  settings.detail_number = " A-12 ";
  settings.supplier = " 鋼材店 ";
  settings.project_name = "工事A";
  settings.sheet_date = " 2023/06/09";
  settings.author = "山田";
  settings.project_number = "P-1";
  settings.classification = "区分一";
  settings.classification2 = "区分二";
  settings.lot = "L9";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = Run("2");
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(run.next_sheet_number, 9);
  EXPECT_EQ(run.print_area_name, "PArea,1 [A-12],410,287,0,0,420,0");
  EXPECT_EQ(Globals().OutputBlockCounter, 2);

  const Strings texts = AllTexts(before);
  const auto count = [&](const std::string& t) {
    return std::count(texts.begin(), texts.end(), t);
  };
  EXPECT_EQ(count("A-12-7"), 1);
  EXPECT_EQ(count("A-12-8"), 1);
  EXPECT_EQ(count(" 2023/06/09"), 2);  // as typed
  for (const char* t :
       {"鋼材店", "工事A", "山田", "P-1", "区分一", "区分二", "2023", "6", "切板発注書"})
    EXPECT_EQ(count(t), 2) << t;
  EXPECT_EQ(count("L9"), 0);  // "$ロット" is no key of option "2"
  EXPECT_EQ(count("$1"), 0);
  EXPECT_EQ(count("$行数=3"), 0);

  // Rows by part name: A1 (a triangle, no thickness), B2 (a rectangle), C3 (no count); D4 on
  // page 2 at the same place.
  EXPECT_EQ(Column(before, 1, 0), Strings{"A1"});
  EXPECT_EQ(Column(before, 2, 0), Strings{"SM490A"});
  EXPECT_EQ(Column(before, 5, 0), Strings{});
  EXPECT_EQ(Column(before, 16, 0), Strings{"型"});
  EXPECT_EQ(Column(before, 1, 1), Strings{"B2"});
  EXPECT_EQ(Column(before, 5, 1), Strings{"9"});
  EXPECT_EQ(Column(before, 13, 1), Strings{"P"});
  EXPECT_EQ(Column(before, 14, 1), Strings{"L-"});
  EXPECT_EQ(Column(before, 16, 1), Strings{"型 300x1200"});
  EXPECT_EQ(Column(before, 15, 1), Strings{"2"});
  EXPECT_EQ(Column(before, 15, 2), Strings{});
  EXPECT_EQ(TextsAt(before, 420 + 10, kRowTop), Strings{"D4"});
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindText && el->TextString() == "B2") {
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 2);  // anchor 1's colour
    }
  }

  const std::vector<Cell>& c = cells.Cells();
  ASSERT_GE(c.size(), 7u);
  EXPECT_EQ(c[0], (Cell{4, 3, "鋼材店"}));
  EXPECT_EQ(c[1], (Cell{6, 3, "工事A"}));
  EXPECT_EQ(c[2], (Cell{25, 2, "工事A"}));
  EXPECT_EQ(c[3], (Cell{25, 10, " A-12 "}));
  EXPECT_EQ(c[4], (Cell{26, 13, "2023/06/09"}));
  EXPECT_EQ(c[5], (Cell{26, 16, "山田"}));
  EXPECT_EQ(c[6], (Cell{47, 9, "鋼材店"}));
  EXPECT_EQ(CellRow(29),
            (std::map<int, std::string>{{1, "A1"}, {2, "SM490A"}, {10, "1"}, {12, "0.0"}}));
  // 300 x 1200 x 9 mm, two plates: 50.868 kg.
  EXPECT_EQ(CellRow(30), (std::map<int, std::string>{
                             {1, "B2"}, {2, "SS400"}, {5, "9"}, {10, "2"}, {12, "50.9"}}));
  EXPECT_EQ(CellRow(31), (std::map<int, std::string>{{1, "C3"}, {2, "SS400"}, {5, "12"}}));
  EXPECT_EQ(CellRow(49)[2], "工事A");
  EXPECT_EQ(CellRow(53)[1], "D4");
}

// Separators typed into the boxes stay inside their value: the print area label is made safe,
// the header texts and cells keep the text whole.
TEST_F(Layout4Test, SeparatorsInTheBoxesStayInTheirValues) {
  AddRect(0, 0, 100, 50, {"G"});
  GroupEach();
  table.push_back(TemplateText("$明細番号", 300, 200));
  table.push_back(TemplateText("$会社名称", 300, 190));
  settings.detail_number = "D,$&1";
  settings.supplier = "鋼,材$&";
  settings.project_name = "工,事";
  const struct {
    const char* option;
    const char* sheet_number;
  } kCases[] = {{"2", "D,$&1-1"}, {"5", "D,$&1-1"}, {"6", "D,$&1－１"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.option);
    Globals().OutputBlockCounter = 1;
    const std::int32_t before = doc.ElementCount();
    ExpectDone();
    const OrderSheetRun run = Run(c.option);
    EXPECT_EQ(run.print_area_name, "PArea,1 [D，$&1],410,287,0,0");
    EXPECT_EQ(TextsAt(before, 300, 200), Strings{c.sheet_number});
    EXPECT_EQ(TextsAt(before, 300, 190), Strings{"鋼,材$&"});
    EXPECT_EQ(cells.Cells()[0], (Cell{4, 3, "鋼,材$&"}));
    EXPECT_EQ(cells.Cells()[3], (Cell{25, 10, "D,$&1"}));
    EXPECT_EQ(cells.Lines()[3], "25,10,D，$＆1");
  }
}

// The running number: empty or not a number starts at 1; a number is rounded; a negative one,
// or one whose pages cannot be counted in 32 bits, is refused before anything is drawn.
TEST_F(Layout4Test, RunningNumberStartsCountsOnOrIsRefused) {
  for (int i = 0; i < 4; ++i) AddRect(200.0 * i, 0, 100, 50, {"P" + std::to_string(i)});
  GroupEach();
  table.push_back(TemplateText("$明細番号", 300, 200));
  struct Case {
    const char* text;
    std::optional<std::int32_t> next;  // none: refused
    const char* first_page;
  } const kCases[] = {
      {"", 3, "-1"},
      {"abc", 3, "-1"},
      {"12", 14, "-12"},
      {" 2.5 ", 4, "-2"},
      {"-3", std::nullopt, ""},
      {"99999999999", std::nullopt, ""},
      {"2147483646", std::nullopt, ""},
      {"2147483645", 2147483647, "-2147483645"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    settings.running_number = c.text;
    const std::int32_t before = doc.ElementCount();
    const std::int32_t block = Globals().OutputBlockCounter;
    if (c.next) {
      ExpectDone();
    } else {
      boxes.Expect("警告", kRunningNumberMessage, ui::Answer::kOk);
    }
    const OrderSheetRun run = Run("2");
    EXPECT_EQ(run.next_sheet_number, c.next);
    if (c.next) {
      EXPECT_EQ(TextsAt(before, 300, 200).front(), c.first_page);
    } else {
      EXPECT_FALSE(run.drawn);
      EXPECT_EQ(doc.ElementCount(), before);
      EXPECT_EQ(Globals().OutputBlockCounter, block);
    }
  }
}

// Option "2" marks: circles at fixed anchors, holes judged by the number next to the first hole
// keyword a text holds (69 and more is no hole mark), the last hole text deciding.
TEST_F(Layout4Test, Option2CirclesFollowTheHoleNumberRule) {
  settings.hole_keywords = {"キリ", "孔"};
  settings.bevel_keywords = {"開先"};
  settings.plating_keywords = {"メッキ"};
  settings.white_keywords = {"白"};
  settings.bend90_keywords = {"90曲"};
  settings.bend_keywords = {"曲げ"};
  struct Case {
    Strings texts;
    std::vector<int> anchors;
  } const kCases[] = {
      {{"22キリ"}, {18}},
      {{"キリ69"}, {17}},
      {{"ｷﾘ"}, {18}},  // half-width text, widened; no number: a hole mark
      {{"キリ70"}, {17}},
      {{"キリ68.5"}, {18}},
      {{"キリ．"}, {18}},
      {{"22キリ", "キリ70"}, {17}},
      {{"キリ70", "22キリ"}, {18}},
      {{"22キリ孔70"}, {18}},  // only the first keyword of the list is read
      {{"孔22キリ70"}, {17}},  // "キリ" comes first in the list: 70 after it decides
      {{"22キリ", "90曲"}, {18, 20, 17}},
      {{"開先 ﾒｯｷ 白"}, {19, 21, 22, 17}},
      {{"曲げ"}, {20, 17}},
      {{"note"}, {17}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.texts.front());
    tally = {};
    const std::int32_t plate = AddRect(0, 0, 100, 50, {"G"});
    for (const std::string& t : c.texts) AddInnerText(plate, {10, 10}, t);
    GroupEach();
    const std::int32_t before = doc.ElementCount();
    ExpectDone();
    Run("2");
    EXPECT_EQ(CircleAnchors(before), c.anchors);
  }
}

// No inner elements: no mark, not even the anchor-17 circle. A template without the figure
// cell, which sizes the circles, is refused before anything is drawn.
TEST_F(Layout4Test, Option2DrawsNoCircleWithoutInnerElementsAndNeedsTheFigureCell) {
  const std::int32_t plate = AddRect(0, 0, 100, 50, {"G"});
  AddRect(200, 0, 100, 50, {"H"});
  AddInnerText(plate, {10, 10}, "22キリ");
  settings.hole_keywords = {"キリ"};
  GroupEach();
  std::int32_t before = doc.ElementCount();
  ExpectDone();
  Run("2");
  EXPECT_EQ(CircleAnchors(before, 0), (std::vector<int>{18}));
  EXPECT_EQ(CircleAnchors(before, 1), (std::vector<int>{}));
  table.erase(std::remove_if(table.begin(), table.end(),
                             [](const TemplateEntity& e) {
                               return e.Text == "$図形領域横幅=6" || e.Text == "$図形領域縦幅=8";
                             }),
              table.end());
  before = doc.ElementCount();
  boxes.Expect("ｴﾗｰ", "切板発注書のﾃﾝﾌﾟﾚｰﾄに図形領域横幅($図形領域横幅=)がありません!!",
               ui::Answer::kOk);
  EXPECT_FALSE(Run("2").drawn);
  EXPECT_EQ(doc.ElementCount(), before);
}

// Marks of the run that fall on one rounded position are drawn once; different positions whose
// written forms merely begin alike are not confused.
TEST_F(Layout4Test, MarkPositionsAreAnExactSet) {
  TemplateParameters params = ReadTemplateParameters({TemplateText("$行高さ=10", 0, 0)}, 1);
  params.Anchors[17].X = 5;
  params.Anchors[17].Y = 123;
  params.Anchors[18].X = 5;
  params.Anchors[18].Y = 12.4;
  std::set<std::pair<double, double>> marks;
  const std::string block = "Action,1";
  const std::int32_t plate = AddRect(0, 0, 10, 10);
  ItemRow row{Plate(plate), 0,        1,     0,   0,     29,    0,    0, 1,
              params,       settings, tally, doc, cells, block, marks};
  EXPECT_TRUE(TakeMarkPosition(row, 17));   // X5Y123
  EXPECT_TRUE(TakeMarkPosition(row, 18));   // X5Y12: begins like the one before, still free
  EXPECT_FALSE(TakeMarkPosition(row, 18));  // taken
  row.row_on_page = 1;
  EXPECT_TRUE(TakeMarkPosition(row, 18));  // the next row
}

// Option "4": material split, thickness prefix, sizes, texts as marks with the slot and plating
// sharing anchor 11, and only the name and material cells.
TEST_F(Layout4Test, Option4RowsAndTextMarks) {
  const std::int32_t a = AddRect(0, 0, 1200, 300, {"A", "SS400", 12, "PL-12", 3});
  const std::int32_t b = AddPolygon({{2000, 0}, {2100, 0}, {2000, 100}}, {"B", "400", 0, "PL12"});
  const std::int32_t c = AddRect(3000, 0, 100, 50, {"C", "SM490A", 9, "P9"});
  AddInnerText(a, {10, 10}, "長孔 20");
  AddInnerText(a, {20, 10}, "ﾒｯｷ");
  AddInnerText(a, {30, 10}, "開先");
  AddInnerText(b, {2010, 10}, " メッキ ");
  AddInnerText(c, {3010, 10}, "先ﾒｯｷ 曲げ ｹｶﾞｷ ｷﾘ");
  GroupEach();
  settings.hole_keywords = {"キリ"};
  settings.plating_keywords = {"メッキ"};
  settings.bevel_keywords = {"開先"};
  settings.bend_keywords = {"曲げ"};
  settings.scribe_keywords = {"ケガキ"};
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  Run("4");
  struct Expect {
    int anchor, row;
    Strings texts;
  } const kExpected[] = {
      {3, 0, {"SS"}},          {4, 0, {"400"}},       {5, 0, {"PL"}}, {8, 0, {"300"}},
      {9, 0, {"1200"}},        {6, 0, {"12"}},        {7, 0, {"×"}},  {15, 0, {"3"}},
      {11, 0, {"抜き孔あり"}}, {18, 0, {"○"}},        {17, 0, {}},    {3, 1, {""}},
      {4, 1, {"400"}},         {5, 1, {"P"}},         {8, 1, {"型"}}, {9, 1, {"(100×100)"}},
      {6, 1, {"0"}},           {11, 1, {"メッキ"}},   {3, 2, {"SM"}}, {4, 2, {"490A"}},
      {5, 2, {"P"}},           {11, 2, {"先メッキ"}}, {16, 2, {"○"}}, {17, 2, {"○"}},
      {19, 2, {"○"}},
  };
  for (const Expect& e : kExpected) {
    EXPECT_EQ(Column(before, e.anchor, e.row), e.texts) << e.anchor << " row " << e.row;
  }
  EXPECT_EQ(CellRow(29), (std::map<int, std::string>{{1, "A"}, {2, "SS400"}}));
  EXPECT_EQ(CellRow(30), (std::map<int, std::string>{{1, "B"}, {2, "400"}}));
}

TEST_F(Layout4Test, Option4HeaderKeys) {
  AddRect(0, 0, 100, 50, {"G"});
  GroupEach();
  const std::pair<const char*, const char*> kKeys[] = {
      {"$作成日", "2024/5/1"}, {"$ロット", "L9"}, {"$略号", "備考"}, {"略号", "略号"},
      {"$品名", "品"},         {"$区分2", "二"},  {"$納入先", ""},
  };
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    table.push_back(TemplateText(kKeys[i].first, 300, 100.0 + 10 * i));
  settings.sheet_date = " 2024/5/1 ";
  settings.lot = " L9";
  settings.remarks = "備考";
  settings.product_name = "品";
  settings.classification2 = "二";
  settings.delivery_place = "納";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  Run("4");
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const std::string want = kKeys[i].second;
    EXPECT_EQ(TextsAt(before, 300, 100.0 + 10 * i), want.empty() ? Strings{} : Strings{want})
        << kKeys[i].first;
  }
}

TEST(Layout4PiecesTest, ThicknessPrefixAndMaterialSplit) {
  const std::pair<const char*, const char*> kPrefixes[] = {
      {"PL-12", "PL"}, {"PL12", "P"}, {"P12", "P"}, {"12", ""}, {"ＰＬ１２", "Ｐ"}};
  for (const auto& [label, prefix] : kPrefixes) EXPECT_EQ(ThicknessPrefix(label), prefix) << label;
  struct Case {
    const char* material;
    const char* letters;
    const char* number;
  } const kMaterials[] = {{"SS400", "SS", "400"},
                          {"SM490A", "SM", "490A"},
                          {"400", "", "400"},
                          {"ABC", "ABC", ""},
                          {"ＳＳ４００", "ＳＳ", "４００"}};
  for (const Case& c : kMaterials) {
    const MaterialParts p = SplitMaterial(c.material);
    EXPECT_EQ(p.letters, c.letters) << c.material;
    EXPECT_EQ(p.number, c.number) << c.material;
  }
}

// Era dates: a typed 2019 follows the typed day (before May: "31"), later years become two-digit
// era years, others pass as typed; without three digit runs, today with two-digit month and day.
TEST(Layout4PiecesTest, EraDateTable) {
  struct Case {
    const char* typed;
    platform::LocalDateTime today;
    const char* era;
  } const kCases[] = {
      {"2019/04/15", {2019, 4, 20}, "31.04.15"},
      {"2019/04/15", {2019, 6, 1}, "31.04.15"},  // the typed day decides, not the run's
      {"2019/04/30", {2024, 1, 1}, "31.04.30"},
      {"2019/05/01", {2019, 4, 1}, "01.05.01"},
      {"2024/5/1", {2019, 1, 1}, "06.5.1"},
      {"2021/1/9", {2024, 1, 1}, "03.1.9"},
      {"H30/12/1", {2024, 1, 1}, "30.12.1"},
      {"R6.5.1", {2024, 1, 1}, "6.5.1"},
      {"2018/12/31", {2024, 1, 1}, "2018.12.31"},
      {"123456/1/1", {2024, 1, 1}, "123456.1.1"},  // more than four digits: as typed
      {"令和6年5月1日", {2024, 1, 1}, "6.5.1"},
      {"", {2024, 5, 1}, "06.05.01"},
      {"", {2019, 4, 30}, "31.04.30"},
      {"", {2019, 5, 1}, "01.05.01"},
  };
  for (const Case& c : kCases) {
    const platform::FixedClock clock(c.today);
    EXPECT_EQ(EraDate(c.typed, clock), c.era) << c.typed;
  }
}

TEST(Layout4PiecesTest, SheetDayFromTheDateOrToday) {
  const platform::FixedClock clock({2024, 7, 8});
  const std::pair<const char*, std::array<std::int64_t, 3>> kCases[] = {
      {" 2023/06/09 ", {2023, 6, 9}}, {"2019/04/30", {2019, 4, 30}}, {"", {2024, 7, 8}},
      {"令和6年5月1日", {6, 5, 1}},   {"2023/06", {2024, 7, 8}},     {"abc", {2024, 7, 8}}};
  for (const auto& [typed, want] : kCases) {
    SheetSettings s;
    s.sheet_date = typed;
    const SheetDay d = SheetDayOf(s, clock);
    EXPECT_EQ((std::array<std::int64_t, 3>{d.year, d.month, d.day}), want) << typed;
  }
}

// Option "1": its header keys, the row columns and cells, the texts at anchor 17 for each
// matching text and the extra "○".
TEST_F(Layout4Test, Option1HeaderRowsAndMarks) {
  const std::pair<const char*, const char*> kKeys[] = {
      {"$作成日和名", "2024/05/01"},
      {"$作成日", "06.05.01"},
      {"$明細番号", "A-12－８"},
      {"$区分2", "一"},
      {"$加工グループ", "G2"},
      {"$加工グル", ""},
      {"$納入先", "納"},
      {"$ロット", "L"},
      {"$年", ""},
  };
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    table.push_back(TemplateText(kKeys[i].first, 300, 100.0 + 10 * i));
  AddRect(0, 0, 1200, 300, {"A", "SS400", 12, "12", 2});
  const std::int32_t b = AddPolygon({{2000, 0}, {2100, 0}, {2000, 100}}, {"B", "SS400", 9, "FB9"});
  const std::int32_t c = AddRect(3000, 0, 100, 50, {"C"});
  AddInnerText(b, {2010, 10}, "R曲げ");
  AddInnerText(b, {2010, 20}, "R曲げ ﾒｯｷ");
  AddInnerText(c, {3010, 10}, "ﾄﾞﾌﾞ ﾒｯｷ");
  GroupEach();
  settings.running_number = "8";
  settings.detail_number = "A-12";
  settings.sheet_date = "2024/05/01";
  settings.classification = "一";
  settings.processing_group = "G2";
  settings.delivery_place = "納";
  settings.lot = "L";
  settings.roll_bend_keywords = {"R曲げ"};
  settings.dip_plating_keywords = {"ドブ"};
  settings.plating_keywords = {"メッキ"};
  settings.layout4_extra_item = true;
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = Run("1");
  EXPECT_EQ(run.next_sheet_number, 9);
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const std::string want = kKeys[i].second;
    EXPECT_EQ(TextsAt(before, 300, 100.0 + 10 * i), want.empty() ? Strings{} : Strings{want})
        << kKeys[i].first;
  }
  EXPECT_EQ(Column(before, 5, 0), Strings{"PL-12"});
  EXPECT_EQ(Column(before, 5, 1), Strings{"FB9"});
  EXPECT_EQ(Column(before, 16, 2), Strings{"/"});
  EXPECT_EQ(Column(before, 17, 1), (Strings{"R曲げ", "R曲げ", "メッキ"}));
  EXPECT_EQ(Column(before, 17, 2), Strings{"ﾄﾞﾌﾞﾒｯｷ"});
  EXPECT_EQ(Column(before, 9, 1), Strings{"○"});
  EXPECT_EQ(Column(before, 9, 0), Strings{});  // no inner elements: no extra mark
  EXPECT_EQ(CellRow(26)[13], "2024/05/01");
  EXPECT_EQ(CellRow(29),
            (std::map<int, std::string>{
                {1, "A"}, {2, "SS400"}, {5, "PL-12"}, {4, "○"}, {10, "2"}, {12, "67.8"}}));
  EXPECT_EQ(CellRow(30)[3], "○");
  EXPECT_EQ(CellRow(30).count(4), 0u);
}

// Option "1" copies what the run drew around anchors 18 to 20 of a page's first row into each
// later row, never the user's own elements there, and nothing without the drawing target.
TEST_F(Layout4Test, Option1RowCellCopyTakesOnlyTheRunsElements) {
  table.push_back(TemplateLine(178, kRowTop - 1, 182, kRowTop + 1));  // inside anchor 18's cell
  for (int i = 0; i < 2; ++i) AddRect(1000.0 * i, 1000, 100, 50, {"P" + std::to_string(i)});
  GroupEach();
  builder.Line({189, kRowTop}, {191, kRowTop}, 7);  // the user's own, inside anchor 19's cell
  const auto lines_near = [&](std::int32_t after, double y) {
    int n = 0;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindLine && std::fabs(el->StartY() - y) < 1.5) ++n;
    }
    return n;
  };
  std::int32_t before = doc.ElementCount();
  ExpectDone();
  Run("1");
  EXPECT_EQ(lines_near(before, kRowTop), 1);       // the template's line on the first row
  EXPECT_EQ(lines_near(before, kRowTop - 10), 1);  // its copy in the second; not the user's line

  settings.output_target = "ｴｸｾﾙ";
  SetOutputTargetSource([] { return std::string("ｴｸｾﾙ"); });
  before = doc.ElementCount();
  boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
  Run("1");
  SetOutputTargetSource({});
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_FALSE(cells.Empty());
}

// A run for the spreadsheet warns when a page holds more rows than a block's 20.
// Option "5": the material code, the thickness and sizes, the cut kind, "Ｚ＝"/"Ｙ＝" notes cut
// from the trimmed text, "○" marks under the shot rule, only the name in the cells, and its own
// header keys.
TEST_F(Layout4Test, Option5RowsNotesMarksCellsAndHeaderKeys) {
  const std::int32_t a = AddRect(0, 0, 100, 200, {"A", "SS400", 12, "PL-12", 2});
  const std::int32_t b =
      AddPolygon({{2000, 0}, {2100, 0}, {2000, 200}}, {"B", "SN490B", 0, "PL12", 0});
  const std::int32_t c = AddRect(3000, 0, 100, 50, {"C", "ss400", 9, "P9"});
  AddInnerText(a, {10, 10}, " Ｚ＝120 ");
  AddInnerText(a, {20, 10}, "Y=80");
  AddInnerText(a, {30, 10}, "ｷﾘ");
  AddInnerText(b, {2010, 10}, "Ｚ＝");
  AddInnerText(b, {2020, 10}, "z=12");
  AddInnerText(b, {2030, 10}, "ｷﾘ ｼｮｯﾄ 開先");
  AddInnerText(c, {3010, 10}, "Ｚ＝1");
  AddInnerText(c, {3020, 10}, "Ｚ＝2");
  GroupEach();
  settings.hole_keywords = {"キリ"};
  settings.shot_keywords = {"ショット"};
  settings.bevel_keywords = {"開先"};
  for (const char* key :
       {"$工事番号", "$部位", "$略号", "略号", "$備考", "$区分2", "$明細番号", "$作成日"})
    table.push_back(TemplateText(key, 300, 200));
  settings.project_number = " P-1 ";
  settings.member_position = "柱";
  settings.remarks = "BJ";
  settings.classification2 = "二";
  settings.sheet_date = " 2024/05/01 ";
  settings.running_number = "5";
  settings.detail_number = "A12";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = Run("5");
  EXPECT_EQ(run.next_sheet_number, 6);
  struct Expect {
    int anchor, row;
    Strings texts;
  } const kExpected[] = {
      {1, 0, {"A"}},    {2, 0, {"0"}},   {5, 0, {"PL"}},  {3, 0, {"12"}}, {6, 0, {"×"}},
      {7, 0, {"100"}},  {8, 0, {"×"}},   {9, 0, {"200"}}, {4, 0, {"寸"}}, {15, 0, {"2"}},
      {10, 0, {"120"}}, {14, 0, {"80"}}, {13, 0, {"○"}},  {11, 0, {"○"}}, {12, 0, {}},
      {2, 1, {"4"}},    {5, 1, {"P"}},   {3, 1, {}},      {7, 1, {}},     {4, 1, {"カ"}},
      {15, 1, {}},      {10, 1, {}},     {14, 1, {}},     {13, 1, {}},    {11, 1, {"○"}},
      {12, 1, {"○"}},   {2, 2, {"7"}},   {10, 2, {"2"}},
  };
  for (const Expect& e : kExpected) {
    EXPECT_EQ(Column(before, e.anchor, e.row), e.texts) << e.anchor << " row " << e.row;
  }
  EXPECT_EQ(CellRow(29), (std::map<int, std::string>{{1, "A"}}));
  EXPECT_EQ(CellRow(30), (std::map<int, std::string>{{1, "B"}}));
  EXPECT_EQ(CellRow(26)[13], "2024/05/01");
  for (const char* t : {"(P-1)", "柱", "二", "略号", "A12-5", "2024/05/01"})
    EXPECT_EQ(CountOf(before, t), 1) << t;
  EXPECT_EQ(CountOf(before, "BJ"), 1);  // "$略号" only; the plain "略号" stays
  EXPECT_EQ(CountOf(before, "$備考"), 0);
}

// Option "6" end to end: the project number spelled into nine exact boxes, full-width sheet
// numbers, the template font but for the exact title, a flagged text drawn in place, rows with
// the cut kind and padded sizes, the weight only in the cells and a "○" per matching text.
TEST_F(Layout4Test, Option6BoxesFontsRowsMarksAndCells) {
  const std::int32_t a = AddRect(0, 0, 300, 100, {"A", "SS400", 12, "PL12", 2});
  AddPolygon({{2000, 0}, {3200, 0}, {3200, 85}, {2100, 85}, {2100, 40}, {2000, 40}},
             {"B", "SM490A", 0, "", 1});
  AddRect(4000, 0, 100, 50, {"C", "SS400", 9, "PL9", 0});
  AddRect(5000, 0, 100, 50, {"D", "SS400", 9, "PL9", 1});
  AddInnerText(a, {10, 10}, "ｷﾘ 22");
  AddInnerText(a, {20, 10}, " キリ ");
  AddInnerText(a, {30, 10}, "開先");
  GroupEach();
  settings.hole_keywords = {"キリ"};
  settings.bevel_keywords = {"レ開先", "開先"};
  settings.bend_keywords = {"曲げ"};
  // The boxes "$I" .. "$A" left to right at x = 200 .. 280, and texts that only look like one.
  const char* kBoxes[] = {"$I", "$H", "$G", "$F", "$E", "$D", "$C", "$B", "$A"};
  for (int i = 0; i < 9; ++i) table.push_back(TemplateText(kBoxes[i], 200 + 10.0 * i, 150));
  for (const char* t : {"$A ", " $A", "$AB"}) table.push_back(TemplateText(t, 300, 140));
  for (const char* key : {"$作成日和名", "$作成日", "$明細番号", "$HEAD", "$部位", "$二次注文",
                          "$現寸", "切板発注書 "})
    table.push_back(TemplateText(key, 300, 200));
  TemplateEntity flagged = TemplateText("注記", 320, 130);
  flagged.TextFormat = static_cast<std::int16_t>(engine::MakeTextFormat(0, 0, -1));
  table.push_back(flagged);
  settings.page_direction = "右";
  settings.running_number = "5";
  settings.detail_number = "K";
  settings.project_number = " 2024-015 ";
  settings.sheet_date = " R6.5.1";
  settings.head_symbol = "H";
  settings.member_position = "柱";
  settings.structure_name2 = "二次";
  settings.full_scale_by = "現寸係";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = Run("6");
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.next_sheet_number, 7);

  const Strings kSpelled = {" ", "2", "0", "2", "4", "-", "0", "1", "5"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(TextsAt(before, 200 + 10.0 * i, 150), Strings{kSpelled[i]}) << kBoxes[i];
  }
  EXPECT_EQ(TextsAt(before, 300, 140), Strings{});
  EXPECT_EQ(CountOf(before, "K－５"), 1);
  EXPECT_EQ(CountOf(before, "K－６"), 1);
  EXPECT_EQ(CountOf(before, " R6.5.1"), 4);  // both date keys, as typed
  for (const char* t : {"H", "柱", "二次", "現寸係"}) EXPECT_EQ(CountOf(before, t), 2) << t;

  // Fonts and the flag: the exact title in the first font, every other template text in the
  // sheet font, row texts in the first font; the flagged text stays where it stands.
  const auto font_of = [&](const std::string& text) {
    std::set<std::string> fonts;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindText && el->TextString() == text)
        fonts.insert(engine::SharedFontTable().FontName(el->FontIndex()));
    }
    return fonts;
  };
  using Fonts = std::set<std::string>;
  EXPECT_EQ(font_of("切板発注書"), (Fonts{"標準ﾌｫﾝﾄ"}));
  EXPECT_EQ(font_of("切板発注書 "), (Fonts{"ＭＳ 明朝"}));
  EXPECT_EQ(font_of("柱"), (Fonts{"ＭＳ 明朝"}));
  EXPECT_EQ(font_of("A"), (Fonts{"標準ﾌｫﾝﾄ"}));
  EXPECT_EQ(TextsAt(before, 320, 130), Strings{"注記"});
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText) {
      const bool flag = engine::ConstantsObject().FormatFlag(el->TextAttributes().Format());
      EXPECT_EQ(flag, el->TextString() == "注記") << el->TextString();
    }
  }
  EXPECT_EQ(Globals().SheetFontName, "");
  EXPECT_EQ(Globals().TextStyleFlag, 0);

  // Rows by name: A (a 300 x 100 rectangle, two "○" for two hole texts), B (an L, no thickness),
  // C (no count); D on the second page.
  struct Expect {
    int anchor, row;
    Strings texts;
  } const kExpected[] = {
      {1, 0, {"A"}},  {2, 0, {"SS400"}},     {3, 0, {"12"}}, {5, 0, {"寸"}}, {4, 0, {"300*100"}},
      {15, 0, {"2"}}, {18, 0, {"○", "○"}},   {16, 0, {"○"}}, {17, 0, {}},    {3, 1, {}},
      {5, 1, {"型"}}, {4, 1, {"1200*  85"}}, {15, 1, {"1"}}, {15, 2, {}},    {12, 0, {}},
  };
  for (const Expect& e : kExpected) {
    EXPECT_EQ(Column(before, e.anchor, e.row), e.texts) << e.anchor << " row " << e.row;
  }
  EXPECT_EQ(TextsAt(before, 420 + 10, kRowTop), Strings{"D"});
  using Row = std::map<int, std::string>;
  // 300 x 100 x 12 mm, two plates: 5.652 kg.
  EXPECT_EQ(CellRow(29),
            (Row{{1, "A"}, {2, "SS400"}, {4, "○"}, {5, "12"}, {10, "2"}, {12, "5.7"}}));
  EXPECT_EQ(CellRow(30), (Row{{1, "B"}, {2, "SM490A"}, {3, "○"}, {10, "1"}, {12, "0.0"}}));
  EXPECT_EQ(CellRow(31), (Row{{1, "C"}, {2, "SS400"}, {4, "○"}, {5, "9"}}));
  EXPECT_EQ(CellRow(53)[1], "D");
}

// Option "7"'s sheet: the test sheet with anchor 24 on the first row and the page's totals at
// anchors 25 (count), 26 (weight) and 27 (the run's weight total) on the line y = 100.
std::vector<TemplateEntity> Option7Template(int rows) {
  std::vector<TemplateEntity> t = Layout4Template(rows);
  t.push_back(TemplateText("$24", 240, kRowTop, 0, 0, 4));
  for (int n : {25, 26, 27}) t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 100));
  return t;
}

// Option "7" end to end: pages by material and by rows numbered on from the running number, the
// twelve header keys in both dollar forms, rows with fixed-width numbers, the count shift and
// the marks of the plate's texts, each page's totals at 25 and 26 and the run's weight total at 27
// of every page, the print area without the margin and the CSV table; no cells.
TEST_F(Layout4Test, Option7PagesRowsTotalsAndCsvTable) {
  const std::int32_t a = AddRect(0, 0, 200, 100, {"<B12>", "SS400", 12, "PL12", 3});
  AddRect(1000, 0, 200, 95.5, {"<ｶ1>", "SS400", 4.5, "PL4.5", 120});
  AddPolygon({{2000, 0}, {2300, 0}, {2300, 80}, {2100, 80}, {2100, 40}, {2000, 40}},
             {"<C3>", "SS400", 9, "PL9", 0});
  AddRect(4000, 0, 12000, 2500, {"<D4>", "SN490B", 12, "PL12", 5});
  AddInnerText(a, {10, 10}, " Z=120 ");
  AddInnerText(a, {20, 10}, "z=12");
  AddInnerText(a, {30, 10}, "孔 22");
  AddInnerText(a, {40, 10}, "孔 18 ｷﾘ");
  AddInnerText(a, {50, 10}, " ドブメッキ ");
  AddInnerText(a, {60, 10}, "ﾄﾞﾘﾙ");
  AddInnerText(a, {70, 10}, "曲げ");
  GroupEach();
  settings.hole_keywords = {"孔", "ｷﾘ"};
  settings.drill_keywords = {"ドリル"};
  settings.dip_plating_keywords = {"ドブ"};
  settings.bend_keywords = {"", "曲げ"};
  settings.shot_keywords = {};
  settings.name_in_brackets = true;
  settings.name_brackets = "<>";
  table = Option7Template(2);
  const char* kKeys[] = {"$工番",  "工事名：$工事名", "$工事番号", "$納入先", "$作成日",
                         "＄現寸", "＄担当",          "$加工班",   "$構造名", "$リストNo",
                         "＄検査", "＄会社名",        "$ﾘｽﾄNo",    "$会社名", "＄その他"};
  for (int i = 0; i < 15; ++i) table.push_back(TemplateText(kKeys[i], 300, 280 - 5.0 * i));
  TemplateEntity flagged = TemplateText("注記あり", 320, 130);
  flagged.TextFormat = static_cast<std::int16_t>(engine::MakeTextFormat(0, 0, -1));
  table.push_back(flagged);
  settings.layout_option = "7";
  settings.page_direction = "右";
  settings.running_number = "5";
  settings.job_number = "J-1";
  settings.project_name = " 工事,X ";
  settings.project_number = "P-9";
  settings.delivery_place = "第二工場";
  settings.sheet_date = " 2024/05/01 ";
  settings.full_scale_by = "現寸係";
  settings.person_in_charge = "担当者";
  settings.processing_team = "A班";
  settings.structure_name = "A$棟";
  settings.inspection = "検査係";
  settings.company_name = "鋼材商事";
  Globals().OutputBlockCounter = 4;
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = RunLayout4Option7(0, 0, tally, settings, table);
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 3);
  EXPECT_EQ(run.next_sheet_number, 8);
  EXPECT_EQ(run.print_area_name, "PArea,4 [A$棟],420,297,0,0,420,0,840,0");
  EXPECT_EQ(run.csv_table_name,
            "CArea4$工事，X$2024/05/01$ﾏｰｸ,材質,板厚,横x縦,枚数,重量$"
            "カ１,ＳＳ４００,4.5,200 x 96,１２０,81.0$"
            "Ｃ３,ＳＳ４００,9,300 x 80,,$"
            "Ｂ１２,ＳＳ４００,12,200 x 100,　３,5.7$"
            "Ｄ４,ＳＮ４９０Ｂ,12,12000 x 2500,　５,14130.0$");

  // Header keys: page k shows the list number 5 + k; the other forms and unknown keys vanish.
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    const double x = 300 + 420.0 * page;
    const Strings kValues[] = {
        {"J-1"},    {"工事,X"},   {"P-9"}, {"第二工場"}, {"2024/05/01"},
        {"現寸係"}, {"担当者"},   {"A班"}, {"A$棟"},     {std::to_string(5 + page)},
        {"検査係"}, {"鋼材商事"}, {},      {},           {}};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(TextsAt(before, x, 280 - 5.0 * i), kValues[i]) << i;
  }
  // Rows: ｶ1 and C3 on page 5, B12 on page 6, D4 (another material) on page 7.
  struct Expect {
    int page, anchor, row;
    Strings texts;
  } const kExpected[] = {
      {0, 1, 0, {"ｶ1"}},
      {0, 2, 0, {"SS400"}},
      {0, 6, 0, {"4.5"}},
      {0, 7, 0, {"  96"}},
      {0, 8, 0, {" 200"}},
      {0, 5, 0, {"寸"}},
      {0, 11, 0, {"81.0"}},
      {0, 18, 0, {}},
      {0, 1, 1, {"C3"}},
      {0, 6, 1, {"  9"}},
      {0, 7, 1, {"  80"}},
      {0, 8, 1, {" 300"}},
      {0, 5, 1, {"型"}},
      {0, 18, 1, {}},
      {0, 11, 1, {}},
      {1, 1, 0, {"B12"}},
      {1, 6, 0, {" 12"}},
      {1, 18, 0, {" 3"}},
      {1, 11, 0, {"5.7"}},
      {1, 4, 0, {"120"}},
      {1, 20, 0, {"○", "○"}},
      {1, 17, 0, {"○"}},
      {1, 3, 0, {"ドブメッキ"}},
      {1, 24, 0, {"○"}},
      {1, 16, 0, {}},
      {1, 22, 0, {}},
      {1, 21, 0, {}},
      {2, 1, 0, {"D4"}},
      {2, 2, 0, {"SN490B"}},
      {2, 7, 0, {"2500"}},
      {2, 8, 0, {"12000"}},
      {2, 18, 0, {" 5"}},
      {2, 11, 0, {"14130.0"}},
  };
  for (const Expect& e : kExpected) {
    const double x = 420.0 * e.page + 10.0 * e.anchor;
    EXPECT_EQ(TextsAt(before, x, kRowTop - 10.0 * e.row), e.texts)
        << "page " << e.page << " anchor " << e.anchor << " row " << e.row;
  }
  // A count of 100 or more moves 3 drawing units left of its anchor.
  EXPECT_EQ(TextsAt(before, 180 - 3, kRowTop), Strings{"120"});
  // Totals: each page's weight and count, and the run's weight total on every page.
  const Strings kTotals[3][3] = {{{"120"}, {"81.0"}, {"14216.7"}},
                                 {{"3"}, {"5.7"}, {"14216.7"}},
                                 {{"5"}, {"14130.0"}, {"14216.7"}}};
  for (int page = 0; page < 3; ++page) {
    for (int n = 25; n <= 27; ++n) {
      EXPECT_EQ(TextsAt(before, 420.0 * page + 10.0 * n, 100), kTotals[page][n - 25])
          << "page " << page << " anchor " << n;
    }
  }
  // Fonts: every drawn text in ＭＳ ゴシック; the flagged text raised by 0.75 a character.
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText) {
      EXPECT_EQ(engine::SharedFontTable().FontName(el->FontIndex()), kGothicFontName)
          << el->TextString();
    }
  }
  EXPECT_EQ(TextsAt(before, 320, 133), Strings{"注記あり"});
  EXPECT_EQ(Globals().SheetFontName, "");
  EXPECT_EQ(Globals().TextStyleFlag, 0);
  EXPECT_EQ(Globals().OutputBlockCounter, 5);
}

// Option "7" with odd input: a long note is cut to fifty characters and an empty one draws
// nothing, long names and a page total past 16 bits stay whole.
TEST_F(Layout4Test, Option7KeepsLongTextsAndLargeTotals) {
  const std::string long_name(120, 'N');
  const std::int32_t a = AddRect(0, 0, 200, 100, {long_name, "SS400", 12, "PL12", 30000});
  AddRect(1000, 0, 200, 100, {"B", "SS400", 12, "PL12", 30000});
  AddInnerText(a, {10, 10}, "Ｚ＝" + std::string(60, '7'));
  AddInnerText(a, {20, 10}, "Ｚ＝");
  GroupEach();
  table = Option7Template(3);
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = Run("7");
  EXPECT_EQ(Column(before, 1), Strings{"B"});
  EXPECT_EQ(Column(before, 1, 1), Strings{long_name});
  EXPECT_EQ(Column(before, 4, 1), Strings{std::string(50, '7')});
  EXPECT_EQ(TextsAt(before, 250, 100), Strings{"60000"});
  EXPECT_EQ(TextsAt(before, 260, 100), Strings{"113040.0"});
  EXPECT_EQ(TextsAt(before, 270, 100), Strings{"113040"});  // the run's total: no forced decimal
  EXPECT_NE(run.csv_table_name.find("$" + platform::ToFullWidth(long_name) + ","),
            std::string::npos);
}

// The running number must number every page, and pages by material can outnumber the rows a page
// holds: a run whose last page would pass 32 bits is refused before anything is drawn.
TEST_F(Layout4Test, Option7CountsItsMaterialPagesBeforeNumberingThem) {
  AddRect(0, 0, 100, 50, {"A", "SS400"});
  AddRect(1000, 0, 100, 50, {"B", "SN490B"});
  GroupEach();
  table = Option7Template(3);
  const struct {
    const char* running;
    std::optional<std::int32_t> next;
  } kCases[] = {{"2147483645", 2147483647}, {"2147483646", std::nullopt}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.running);
    settings.running_number = c.running;
    const std::int32_t before = doc.ElementCount();
    if (c.next) {
      ExpectDone();
    } else {
      boxes.Expect("警告", kRunningNumberMessage, ui::Answer::kOk);
    }
    const OrderSheetRun run = Run("7");
    EXPECT_EQ(run.next_sheet_number, c.next);
    EXPECT_EQ(run.drawn, c.next.has_value());
    if (!c.next) {
      EXPECT_EQ(doc.ElementCount(), before);
    }
  }
}

// A 12000 x 2500 plate counted past 16 bits: sizes, count and weight stay whole.
TEST_F(Layout4Test, Options5To7KeepLargeSizesAndCountsWhole) {
  AddRect(0, 0, 12000, 2500, {"L", "SS400", 12, "PL12", 40000});
  GroupEach();
  const struct {
    const char* option;
    std::map<int, Strings> columns;
  } kCases[] = {
      {"5", {{7, {"2500"}}, {9, {"12000"}}, {4, {"寸"}}, {15, {"40000"}}}},
      {"6", {{4, {"12000* 2500"}}, {5, {"寸"}}, {15, {"40000"}}}},
      {"7", {{7, {"2500"}}, {8, {"12000"}}, {5, {"寸"}}, {18, {"40000"}}, {11, {"113040000.0"}}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.option);
    const std::int32_t before = doc.ElementCount();
    ExpectDone();
    Run(c.option);
    for (const auto& [anchor, texts] : c.columns) {
      // Option "7" moves a count of 100 or more 3 units left of its anchor.
      const double dx = std::string(c.option) == "7" && anchor == 18 ? -3 : 0;
      EXPECT_EQ(TextsAt(before, 10.0 * anchor + dx, kRowTop), texts) << anchor;
    }
  }
  // 12000 x 2500 x 12 mm is 2826 kg a plate.
  EXPECT_EQ(CellRow(29)[10], "40000");
  EXPECT_EQ(CellRow(29)[12], "113040000.0");
}

// A project number of more than nine characters shows its last nine; an empty one leaves nine
// blanks.
TEST_F(Layout4Test, Option6BoxesKeepTheLastNineCharacters) {
  AddRect(0, 0, 100, 50, {"A"});
  GroupEach();
  const char* kBoxes[] = {"$I", "$H", "$G", "$F", "$E", "$D", "$C", "$B", "$A"};
  for (int i = 0; i < 9; ++i) table.push_back(TemplateText(kBoxes[i], 200 + 10.0 * i, 150));
  const struct {
    const char* number;
    const char* spelled;
  } kCases[] = {{"ABCDEFGHIJKL", "DEFGHIJKL"}, {"", "         "}, {"工事１", "      工事１"}};
  for (const auto& c : kCases) {
    settings.project_number = c.number;
    const std::int32_t before = doc.ElementCount();
    ExpectDone();
    Run("6");
    std::string spelled;
    for (int i = 0; i < 9; ++i) {
      const Strings at = TextsAt(before, 200 + 10.0 * i, 150);
      ASSERT_EQ(at.size(), 1u) << c.number << " " << kBoxes[i];
      spelled += at[0];
    }
    EXPECT_EQ(spelled, c.spelled) << c.number;
  }
}

TEST_F(Layout4Test, MoreThanTwentyRowsForTheSpreadsheetAreWarnedAbout) {
  AddRect(0, 0, 100, 50, {"G"});
  GroupEach();
  settings.output_target = "図面とｴｸｾﾙ";
  for (int rows : {20, 21}) {
    table = Layout4Template(rows);
    if (rows > 20) boxes.Expect("警告", kSpreadsheetRowsMessage, ui::Answer::kOk);
    boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
    EXPECT_TRUE(Run("2").drawn);
  }
}

// Templates that cannot carry rows are refused; the running number stays.
TEST_F(Layout4Test, TemplatesWithoutRowsAreRefused) {
  AddRect(0, 0, 100, 50, {"G"});
  GroupEach();
  for (const auto& [rows, refusal] :
       {std::pair{"$行数=0",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kRowsRange)},
        std::pair{"$行数=abc",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kNotNumber)},
        std::pair{"",
                  ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kMissing)}}) {
    table = Layout4Template();
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const TemplateEntity& e) { return e.Text == "$行数=3"; }),
                table.end());
    if (*rows) table.push_back(TemplateText(rows, 0, 0));
    for (const char* option : {"2", "7"}) {
      const std::int32_t before = doc.ElementCount();
      boxes.Expect("ｴﾗｰ", refusal, ui::Answer::kOk);
      const OrderSheetRun run = Run(option);
      EXPECT_FALSE(run.next_sheet_number);
      EXPECT_EQ(doc.ElementCount(), before);
    }
  }
}

}  // namespace
}  // namespace zelvart

namespace zelvart {
namespace {

struct ShippedLayout4 {
  const char* option;
  std::set<int> anchors;               // every anchor the option writes its rows at
  bool margin_and_figure_cell = true;  // option "7": neither (no sketch, the whole sheet printed)
  std::set<int> total_anchors = {};    // under the rows: the page's totals
};

const ShippedLayout4 kShipped[] = {
    {"1", {1, 2, 5, 9, 15, 16, 17, 18, 19, 20}},
    {"2", {1, 2, 5, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
    {"4", {1, 3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17, 18, 19}},
    {"5", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"6", {1, 2, 3, 4, 5, 15, 16, 17, 18}},
    {"7", {1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 17, 18, 20, 21, 22, 24}, false, {25, 26, 27}},
};

class ShippedLayout4Test : public testing::SheetsTest {
 protected:
  ShippedLayout4Test() { settings.layout_number = 4; }
  // The template table of frm/f4-<option>.zrw in the shipped program folder, loaded as the
  // panel loads it.
  std::vector<TemplateEntity> Load(const std::string& option) {
    ClearTemplateTable();
    const TemplateLoadResult r =
        LoadSheetTemplateFrom(engine, "書式 $f4-" + option, ZELVART_INSTALL_DIR, nullptr);
    EXPECT_EQ(r.outcome, TemplateLoadOutcome::kLoaded) << r.path;
    return TemplateTable();
  }
};

// Each shipped sheet: A3 less a margin, at most 20 rows, a figure cell, every header key of its
// option in a text of its own and every anchor its rows use on one first row inside the frame.
TEST_F(ShippedLayout4Test, EachTemplateHoldsItsKeysAndAnchors) {
  for (const ShippedLayout4& t : kShipped) {
    SCOPED_TRACE(t.option);
    const std::vector<TemplateEntity> table = Load(t.option);
    const TemplateParameters p = ReadTemplateParameters(table, 1);
    EXPECT_EQ(p.SheetWidth(), 420);
    EXPECT_EQ(p.SheetHeight(), 297);
    EXPECT_EQ(p.SheetMargin(), t.margin_and_figure_cell ? 10 : 0);
    EXPECT_GT(p.RowsPerPage(), 0);
    EXPECT_LE(p.RowsPerPage(), 20);
    EXPECT_GT(p.RowHeight(), 0);
    EXPECT_EQ(p.FigureCellWidth() > 0, t.margin_and_figure_cell);
    EXPECT_LE(p.FigureCellHeight(), p.RowHeight());
    const double first_row = p.Anchors[1].Y;
    for (int n : t.anchors) {
      const ColumnAnchor& a = p.Anchors[static_cast<std::size_t>(n)];
      EXPECT_GT(a.Height, 0) << "no anchor $" << n;
      EXPECT_EQ(a.Y, first_row) << n;
      EXPECT_GT(a.X, 10) << n;
      EXPECT_LT(a.X, 410) << n;
    }
    // The last row stays inside the frame, the totals below it.
    const double last_row_bottom = first_row - (p.RowsPerPage() - 0.5) * p.RowHeight();
    EXPECT_GT(last_row_bottom, 10);
    for (int n : t.total_anchors) {
      const ColumnAnchor& a = p.Anchors[static_cast<std::size_t>(n)];
      EXPECT_GT(a.Height, 0) << "no anchor $" << n;
      EXPECT_LT(a.Y, last_row_bottom) << n;
      EXPECT_GT(a.Y, 10) << n;
      EXPECT_GT(a.X, 10) << n;
      EXPECT_LT(a.X, 410) << n;
    }
    const OrderSheetStyle& style = *Layout4Style(t.option);
    for (const Placeholder& key : style.placeholders) {
      const bool found = std::any_of(table.begin(), table.end(), [&](const TemplateEntity& e) {
        const bool dollar = e.Text.find('$') != std::string::npos ||
                            (style.accepts_wide_dollar && e.Text.find("＄") != std::string::npos);
        return e.Kind == 6 && dollar && MatchPlaceholder(style, e.Text) == &key;
      });
      EXPECT_TRUE(found) << key.marker;
    }
  }
}

// Forty plates through the dispatcher on each shipped sheet: three pages going right, every
// element on its page, no "$" text drawn, the running number carried on for the panel.
TEST_F(ShippedLayout4Test, DispatchedRunsStayOnTheirPagesAndCountTheNumberOn) {
  for (int i = 0; i < 40; ++i) {
    AddRect(200.0 * (i % 8), -150.0 * (i / 8), 120 + i, 60, {"G" + std::to_string(i + 10)});
  }
  GroupEach();
  settings.page_direction = "右";
  settings.running_number = "5";
  settings.project_name = "工事A";
  for (const ShippedLayout4& t : kShipped) {
    SCOPED_TRACE(t.option);
    Load(t.option);
    settings.layout_option = t.option;
    const std::int32_t before = doc.ElementCount();
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    double x = 1000, y = 0;
    const DispatchReport report = DispatchOutput(x, y, tally, settings, {});
    EXPECT_TRUE(report.generator_ran);
    EXPECT_EQ(report.write_back.running_number, "8");  // 40 rows of 18: pages 5, 6 and 7
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr) continue;
      double px = el->StartX(), py = el->StartY();
      if (el->Kind() == engine::kKindText) {
        EXPECT_EQ(el->TextString().find('$'), std::string::npos) << el->TextString();
        px = el->TextAttributes().X();
        py = el->TextAttributes().Y();
      } else if (el->Kind() != engine::kKindLine) {  // arcs and points
        px = el->X();
        py = el->Y();
      }
      EXPECT_GE(px, 1000 - 1e-6);
      EXPECT_LE(px, 1000 + 3 * 420 + 1e-6);
      EXPECT_GE(py, -1e-6);
      EXPECT_LE(py, 297 + 1e-6);
    }
  }
  // A refused running number leaves the panel's text alone.
  settings.running_number = "-1";
  boxes.Expect("警告", kRunningNumberMessage, ui::Answer::kOk);
  double x = 0, y = 0;
  EXPECT_FALSE(DispatchOutput(x, y, tally, settings, {}).write_back.running_number);
}

}  // namespace
}  // namespace zelvart
