// Tests of the material-mark order sheet: era dates, list numbers and their write-back, the row's
// marks and notes, the legend of each page, the template font rule and the refusals.
#include "sheets/layouts/layout12.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/element.h"
#include "sheets/frame/template_builder.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

using testing::PlateSpec;

// Looked up in the engine's font table after a run, to tell header texts set in this font from
// texts left in font 1.
constexpr char kMincho[] = "ＭＳ 明朝";

// A sheet 420 x 297, rows 10 high from y 200, with the layout's anchors and header texts.
std::vector<TemplateEntity> Sheet(int rows_per_page, bool list_number = true) {
  // The "$name=value" texts set page size, row height, margin and rows a page. The rest are header
  // texts: placeholders to be filled, plain titles, and "$不明", a placeholder the layout does not
  // know.
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),
      TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),
      TemplateText("$余白=10", 0, 275),
      TemplateText("$行数=" + std::to_string(rows_per_page), 0, 270),
      TemplateText("材料発注書", 150, 285),
      TemplateText("工事：$工事名", 10, 260),
      TemplateText("$作成日", 300, 260),
      TemplateText("開先長＝10", 10, 5),
      TemplateText("$不明", 200, 5),
  };
  // Optional because the write-back depends on it: with "12" in the box, a template without this
  // text writes back "1" instead of counting on from 12.
  if (list_number) t.push_back(TemplateText("$ﾘｽﾄNo", 300, 270));
  // Anchor number to x. The row test reads them as 1 name, 38 material mark, 5 thickness, 37 the
  // "ｘ", 6 short side, 35 long side, 15 quantity, 19 hole circle, 36 "カ", 21 bevel circle and 22
  // notes. Moving an x here moves the positions the tests expect.
  const std::map<int, double> xs = {{1, 10},   {38, 40},  {5, 60},   {37, 70},  {6, 80},  {35, 90},
                                    {15, 100}, {19, 110}, {36, 120}, {21, 130}, {22, 150}};
  for (const auto& [n, x] : xs) t.push_back(TemplateText("$" + std::to_string(n), x, 200, 0, 0, 5));
  // Anchor 39 belongs to the legend, not to a row, so it stands at y 20, well below the first row
  // at y 200.
  t.push_back(TemplateText("$39", 10, 20));
  return t;
}

// Fixture for whole runs. A test adds plates, groups them, notes the element count, runs the sheet
// and then looks at the elements with a higher id, so the plates themselves are not taken for
// output.
class Layout12Test : public testing::SheetsTest {
 protected:
  Layout12Test() {
    settings.layout_number = 12;
    // Downward paging puts page k, counted from 0, at y - 297 k; the page checks below rely on it.
    settings.page_direction = "下";
    settings.list_number2 = "L-";
    settings.detail_number = "D-1";
    settings.project_name = "工事A";
    settings.sheet_date = "2024/05/03";
    settings.hole_keywords = {"穴"};
    settings.bevel_keywords = {"開先"};
    settings.material_keywords = {"SS", "SM"};
    settings.plating_keywords = {"ﾒｯｷ"};
    settings.diameter_keywords = {"φ"};
    settings.other_keywords = {"ｽﾛｯﾄ"};
    settings.bend_keywords = {"曲げ"};
  }
  // The message box has to be expected before the run that raises it. Pass false when the run is
  // to be refused, and queue the refusal's own box first.
  OrderSheetRun Run(const std::vector<TemplateEntity>& table, bool expect_done = true) {
    if (expect_done) boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return RunLayout12(0, 0, tally, settings, table, write_back);
  }
  // The texts drawn after `after` with their fonts, by rounded position.
  std::map<std::pair<long, long>, std::vector<std::string>> Texts(std::int32_t after) {
    std::map<std::pair<long, long>, std::vector<std::string>> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const auto& ta = el->TextAttributes();
      // Keys are tenths of a unit, so a text is found despite tiny floating-point differences.
      // Texts at one place are collected in id order, so a text drawn twice shows up as two
      // entries.
      out[{std::lround(ta.X() * 10), std::lround(ta.Y() * 10)}].push_back(el->TextString());
    }
    return out;
  }
  std::vector<std::string> At(std::int32_t after, double x, double y) {
    // Indexing the temporary map yields an empty list where nothing was drawn, so a test can
    // compare with an empty vector or call empty() without a lookup check.
    return Texts(after)[{std::lround(x * 10), std::lround(y * 10)}];
  }
  // Circles drawn after `after`: (centre x, centre y, radius).
  std::set<std::tuple<double, double, double>> Circles(std::int32_t after) {
    // Centres are kept as exact doubles, unlike the rounded text keys: circles at x 110 and 110.2
    // stay apart, while identical ones merge into one entry.
    std::set<std::tuple<double, double, double>> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindArc) out.insert({el->X(), el->Y(), el->Radius()});
    }
    return out;
  }
  std::int32_t Lines(std::int32_t after, int colour) {
    std::int32_t n = 0;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindLine && doc.GetAttributes(id)->Colour() == colour) ++n;
    }
    return n;
  }
  // `n` plates named P1.. in one group each.
  void Plates(int n, const std::string& material = "SS400") {
    // Plates are 300 wide and start 1000 apart, so they do not overlap.
    for (int i = 0; i < n; ++i) {
      PlateSpec spec;
      spec.name = "P" + std::to_string(i + 1);
      spec.material = material;
      AddRect(1000.0 * i, 0, 300, 100, spec);
    }
    GroupEach();
  }
  PanelWriteBack write_back;
};

TEST(Layout12DateTest, YearsCountFrom2018) {
  // Taken when the text does not give a full date: "" and "2024/05" both yield year 2025 - 2018 =
  // 7, month 01, day 09.
  const platform::LocalDateTime today{2025, 1, 9};
  // The year is the first number less 2018, with no lower limit: 2017 gives -1 and "R6.5.3" gives
  // 6 - 2018 = -2012. Month and day keep the digits as typed, so "5" is not padded, and full-width
  // digits come out half-width.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2024/05/03", "１　　　6年　05月　03日"}, {"2024/5/3", "１　　　6年　5月　3日"},
      {"2019/04/01", "１　　　1年　04月　01日"}, {"2017/12/01", "１　　　-1年　12月　01日"},
      {"", "１　　　7年　01月　09日"},           {"2024/05", "１　　　7年　01月　09日"},
      {"R6.5.3", "１　　　-2012年　5月　3日"},   {"２０２４年５月３日", "１　　　6年　5月　3日"},
  };
  for (const auto& [date, text] : cases) EXPECT_EQ(Layout12DateText(date, today), text) << date;
}

TEST(Layout12DateTest, ListNumbersCountOnFromTheRunningNumber) {
  // The page counts from 0 and is added to the number in the box, or to 1 when the box holds none:
  // "abc" on page 2 gives 1 + 2 = 3. The sum is 64 bits wide, so 2147483647 + 1 does not wrap.
  const std::vector<std::tuple<std::string, std::int32_t, std::int64_t>> cases = {
      {"12", 0, 12}, {"12", 2, 14}, {" 7 ", 1, 8},
      {"abc", 2, 3}, {"", 0, 1},    {"2147483647", 1, 2147483648LL},
      {"-3", 1, -2},
  };
  for (const auto& [running, page, number] : cases) {
    EXPECT_EQ(Layout12ListNumber(running, page), number) << running << " page " << page;
  }
}

TEST(Layout12DateTest, LargeDiametersBeforeThePhiSign) {
  // The limit is 35, and the digits directly before the sign decide: "1035φ" passes by its ending
  // 35, while "1000φ" fails because its last three digits are 000. Digits after the sign do not
  // count.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"40φ", true},    {"120φ", true}, {"1035φ", true},  {"穴 999φ", true}, {"35φ", true},
      {"22φ", false},   {"8φ", false},  {"1000φ", false}, {"34φ", false},    {"φ40", false},
      {"２２φ", false}, {"", false},    {"0040φ", true},
  };
  for (const auto& [text, large] : cases) EXPECT_EQ(NamesLargeDiameter(text), large) << text;
}

TEST_F(Layout12Test, RowColumnsMarksAndNotes) {
  PlateSpec a;
  a.name = "A1";
  a.material = "SM490A";
  a.quantity = 2;
  const std::int32_t pa = AddRect(0, 0, 300, 100, a);
  const std::int32_t pa2 = AddRect(0, 500, 300, 100, a);
  // The two A1 plates form one group and thus one row, whose quantity is the sum 2 + 3 = 5.
  Plate(pa2).Quantity = 3;
  // Contains the hole keyword, so it sets the hole circle. Its 22φ is below 35 and therefore does
  // not appear among the notes, unlike the 40φ below.
  AddInnerText(pa, {10, 10}, "穴 2-22φ");
  AddInnerText(pa, {10, 20}, "開先");
  AddInnerText(pa, {10, 30}, " ﾒｯｷ ");
  AddInnerText(pa, {10, 40}, "40φ");
  // A bend text is noted as the fixed "曲げ加工", not as written; the plating text is noted trimmed.
  AddInnerText(pa, {10, 50}, "曲げ 90");
  AddInnerLine(pa, {5, 5}, {20, 5});
  PlateSpec b;
  b.name = "B1";
  const std::int32_t pb = AddRect(1000, 0, 300, 100, b);
  AddInnerText(pb, {1010, 10}, "開先 SS400");
  PlateSpec c;
  c.name = "C1";
  AddRect(2000, 0, 300, 100, c);
  Group({pa, pa2});
  Group({pb});
  // 3 is the index of C1, the fourth plate added, counted from 0; inner texts take no plate index.
  // Adding another plate earlier in this test would shift it.
  Group({3});
  const std::int32_t before = doc.ElementCount();
  Run(Sheet(15));

  // Row 1 at y 200: name, thickness, sizes, total quantity, notes.
  EXPECT_EQ(At(before, 10, 200), (std::vector<std::string>{"A1"}));
  EXPECT_EQ(At(before, 60, 200), (std::vector<std::string>{"12"}));
  EXPECT_EQ(At(before, 70, 200), (std::vector<std::string>{"ｘ"}));
  EXPECT_EQ(At(before, 80, 200), (std::vector<std::string>{"100"}));
  EXPECT_EQ(At(before, 90, 200), (std::vector<std::string>{"300"}));
  EXPECT_EQ(At(before, 100, 200), (std::vector<std::string>{"5"}));
  EXPECT_EQ(At(before, 120, 200), (std::vector<std::string>{"カ"}));
  EXPECT_EQ(At(before, 150, 200), (std::vector<std::string>{"ﾒｯｷ,40φ,曲げ加工"}));
  const auto circles = Circles(before);
  EXPECT_TRUE(circles.count({110, 200, 2.5}));  // hole
  EXPECT_TRUE(circles.count({120, 200, 4}));    // around "カ"
  EXPECT_TRUE(circles.count({130, 200, 2.5}));  // bevel
  EXPECT_TRUE(circles.count({40, 199, 3}));     // SM490A around its "PL"
  // Row 2: the bevel keyword sits in a material text, so no bevel; no hole text: a cross.
  EXPECT_FALSE(circles.count({130, 190, 2.5}));
  EXPECT_TRUE(At(before, 120, 190).empty());
  // A cross is two lines of colour 2, so a count of 4 would mean that row 3 had been crossed as
  // well.
  EXPECT_EQ(Lines(before, 2), 2);  // the one cross (row 3 has no inner texts)
  EXPECT_TRUE(At(before, 150, 190).empty());
  EXPECT_EQ(At(before, 10, 180), (std::vector<std::string>{"C1"}));
  // The sizes went into the representative's record.
  EXPECT_DOUBLE_EQ(Plate(pa).SizeA, 300);
  EXPECT_DOUBLE_EQ(Plate(pa).SizeB, 100);
}

TEST_F(Layout12Test, SharedCirclePositionShowsOnlyTheHoleCircle) {
  std::vector<TemplateEntity> t = Sheet(15);
  for (TemplateEntity& e : t)
    if (e.Text == "$21") e.X1 = 110.2;  // rounds onto anchor 19's position
  PlateSpec a;
  a.name = "A1";
  const std::int32_t p = AddRect(0, 0, 300, 100, a);
  AddInnerText(p, {10, 10}, "穴");
  AddInnerText(p, {10, 20}, "開先");
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  Run(t);
  std::int32_t small = 0;
  // Radius 2.5 picks out the hole and bevel circles, leaving aside those round "カ" (4) and "PL"
  // (3). A bevel circle at 110.2 would be a separate entry and make the count 2.
  for (const auto& [x, y, r] : Circles(before)) small += r == 2.5;
  EXPECT_EQ(small, 1);
}

TEST_F(Layout12Test, ListNumbersPerPageAndTheRunningNumberWrittenBack) {
  struct Case {
    std::string running;
    bool list_number;
    std::vector<std::string> numbers;  // "$ﾘｽﾄNo" of pages 1 to 3
    std::optional<std::string> written;
  };
  // The number written back is the first one plus the pages: 12 + 3 = 15. For 2147483646 that sum
  // exceeds 32 bits, so nothing is written back, yet page 3 still shows 2147483648.
  const std::vector<Case> cases = {
      {"12", true, {"L-12", "L-13", "L-14"}, "15"},
      {"abc", true, {"L-1", "L-2", "L-3"}, "4"},
      {"", true, {"L-1", "L-2", "L-3"}, "4"},
      {"2147483646", true, {"L-2147483646", "L-2147483647", "L-2147483648"}, std::nullopt},
      {"12", false, {}, "1"},
  };
  Plates(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.running);
    settings.running_number = c.running;
    // Cleared for each case, since a value left from the case before would hide that a run wrote
    // nothing.
    write_back = {};
    const std::int32_t before = doc.ElementCount();
    const OrderSheetRun run = Run(Sheet(1, c.list_number));
    EXPECT_EQ(run.pages, 3);
    for (std::size_t k = 0; k < c.numbers.size(); ++k) {
      EXPECT_EQ(At(before, 300, 270 - 297.0 * static_cast<double>(k)),
                (std::vector<std::string>{c.numbers[k]}));
    }
    EXPECT_EQ(write_back.running_number, c.written);
  }
}

TEST_F(Layout12Test, HeaderPrintAreaAndTemplateFonts) {
  Plates(1);
  settings.running_number = "3";
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Sheet(15));
  EXPECT_EQ(At(before, 300, 260), (std::vector<std::string>{"１　　　6年　05月　03日"}));
  // The template text is "工事：$工事名", but the project name replaces the whole text, prefix included.
  EXPECT_EQ(At(before, 10, 260), (std::vector<std::string>{"工事A"}));
  EXPECT_TRUE(At(before, 200, 5).empty());  // an unknown placeholder vanishes
  // The area is the sheet less the margin of 10: 420 - 10 = 410 and 297 - 10 = 287. The 1 is the
  // block counter before the run, which then moves on to 2.
  EXPECT_EQ(run.print_area_name, "PArea,1 [D-1],410,287,0,0");
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
  const int mincho = engine.FindFont(kMincho);
  // Index 1 is the font the row texts keep, so the comparisons below would prove nothing if the
  // looked-up font were also 1.
  ASSERT_GT(mincho, 1);
  std::map<std::string, int> fonts;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText) fonts[el->TextString()] = el->FontIndex();
  }
  EXPECT_EQ(fonts["材料発注書"], mincho);
  EXPECT_EQ(fonts["L-3"], mincho);
  EXPECT_EQ(fonts["開先長＝10"], 1);
  EXPECT_EQ(fonts["P1"], 1);  // row texts keep the engine's font
  // The sheet font name is global state; left set, it would carry over into whatever is drawn
  // next.
  EXPECT_TRUE(Globals().SheetFontName.empty());
}

TEST_F(Layout12Test, EachPageHasItsOwnSortedLegend) {
  // With three rows a page, page 1 holds SM490A twice and SS400, and page 2 holds SPHC and SN400B.
  // The repeated material gets one entry, and SS400 is listed first although an SM490A plate comes
  // before it.
  const std::vector<std::string> materials = {"SM490A", "SS400", "SM490A", "SPHC", "SN400B"};
  for (std::size_t i = 0; i < materials.size(); ++i) {
    PlateSpec spec;
    spec.name = "P" + std::to_string(i + 1);
    spec.material = materials[i];
    AddRect(1000.0 * static_cast<double>(i), 0, 300, 100, spec);
  }
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  Run(Sheet(3));
  std::vector<std::string> page1, page2;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    const std::string& t = el->TextString();
    // Legend entries are recognised by a half-width "="; the header text "開先長＝10" has the
    // full-width sign and drops out. The sign of y then tells the pages apart, as page 2 has its
    // legend at 20 - 297 = -277.
    if (t.find('=') == std::string::npos || t.find("＝") != std::string::npos) continue;
    (el->TextAttributes().Y() > 0 ? page1 : page2).push_back(t);
  }
  EXPECT_EQ(page1, (std::vector<std::string>{"無印=SS400", "○印=SM490A"}));
  EXPECT_EQ(page2, (std::vector<std::string>{"NB=SN400B"}));  // SPHC has no entry
  // The first entry starts 3 units right of anchor 39's point.
  EXPECT_EQ(At(before, 13, 20), (std::vector<std::string>{"無印=SS400"}));
  EXPECT_EQ(At(before, 13, 20 - 297), (std::vector<std::string>{"NB=SN400B"}));
}

TEST_F(Layout12Test, NothingToDrawIsRefusedAndKeepsTheCounters) {
  // Without a name the plate yields no row, so the group counts as nothing to draw.
  PlateSpec unnamed;
  AddRect(0, 0, 300, 100, unnamed);
  GroupEach();
  settings.running_number = "12";
  boxes.Expect("警告", kNoPlatesMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Sheet(15), false);
  EXPECT_FALSE(run.drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
  EXPECT_FALSE(write_back.running_number);
}

TEST_F(Layout12Test, WithoutDrawingOutputTheRunStillCountsOn) {
  Plates(2);
  SetTarget("ｴｸｾﾙ");
  settings.output_target = "ｴｸｾﾙ";
  settings.running_number = "5";
  const std::int32_t before = doc.ElementCount();
  Run(Sheet(1));  // the end message names no file: this sheet writes none
  EXPECT_EQ(doc.ElementCount(), before);
  // Two plates at one row a page make two pages, so 5 + 2 = 7 even though no element was drawn.
  EXPECT_EQ(write_back.running_number, "7");
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
}

TEST_F(Layout12Test, TheDispatcherRunsTheLayoutWithTheLoadedTemplate) {
  Plates(1);
  ClearTemplateTable();  // no template: refused before anything is drawn
  boxes.Expect("ｴﾗｰ", ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kMissing),
               ui::Answer::kOk);
  double x = 0, y = 0;
  const DispatchReport report = DispatchOutput(x, y, tally, settings, {});
  EXPECT_EQ(report.generator, SheetGeneratorId::kLayout12);
  // True although the run was refused: it says that the generator was called, not that a sheet was
  // drawn. The empty write-back below shows the refusal.
  EXPECT_TRUE(report.generator_ran);
  EXPECT_TRUE(HasSheetGenerator(SheetGeneratorId::kLayout12));
  EXPECT_FALSE(report.write_back.running_number);
}

}  // namespace
}  // namespace zelvart
