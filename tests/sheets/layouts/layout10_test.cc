// Tests of the layout-10 order sheet: processing columns, note column, page totals, the CSV table
// item and the list number it counts on.
#include "sheets/layouts/layout10.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "engine/font_table.h"
#include "engine/text_format.h"
#include "platform/text.h"
#include "sheets/frame/output_items.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

// A sheet 420 x 297 with rows 10 high from y 250 down, `rows` a page, a 30 x 8 figure cell at
// anchor 12, the header placeholders of the layout and the anchors 1..27 at x = 10 n.
std::vector<TemplateEntity> Layout10Template(int rows) {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),
      TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),
      TemplateText("$行数=" + std::to_string(rows), 0, 275),
      TemplateText("$図形領域横幅=30", 0, 270),
      TemplateText("$図形領域縦幅=8", 0, 265),
      TemplateText("$リストNo", 300, 280),
      TemplateText("$作成日", 300, 290),
      TemplateText("＄調達", 340, 280),
      TemplateText("$工区", 340, 290),
  };
  for (int n = 1; n <= 27; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, 7));
  }
  return t;
}

class Layout10Test : public testing::SheetsTest {
 protected:
  Layout10Test() {
    settings.layout_number = 10;
    settings.project_name = " 工事A ";
    settings.hole_keywords = {"孔"};
    settings.bevel_keywords = {"開先"};
    settings.shot_keywords = {"ショット"};
    settings.plating_keywords = {"MK"};
    settings.pre_plating_keywords = {"PRE"};
    settings.bend_keywords = {"曲げ"};
  }
  Layout10Run Run(int rows = 18) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return RunLayout10(0, 0, tally, settings, Layout10Template(rows), write_back);
  }
  // The CSV records of the item's name (after "CArea" and the block number).
  static std::vector<std::vector<std::string>> Records(const std::string& name) {
    std::vector<std::vector<std::string>> out;
    const std::size_t first = name.find('$');
    std::vector<std::string> lines = platform::Split(name.substr(first + 1), "$");
    EXPECT_EQ(lines.back(), "");  // every record ends with "$"
    lines.pop_back();
    for (const std::string& l : lines) out.push_back(platform::Split(l, ","));
    return out;
  }
  // The record of the row whose mark is `mark` (full width).
  static std::vector<std::string> RecordOf(const std::vector<std::vector<std::string>>& records,
                                           const std::string& mark) {
    for (const auto& r : records)
      if (!r.empty() && r[0] == mark) return r;
    ADD_FAILURE() << "no record for " << mark;
    return {};
  }
  bool InGroup(const std::string& name) {
    for (std::int32_t id = 1; id <= doc.ElementCount(); ++id)
      if (doc.PeekElement(id) && doc.GetElementGroupName(id, 0) == name) return true;
    return false;
  }
  PanelWriteBack write_back;
};

// The record and totals of a 2400 x 1200 x 9 plate with two pieces, a hole and a bend text.
TEST_F(Layout10Test, RowRecordAndTotalsOfTheTable) {
  const std::int32_t a = AddRect(0, 0, 2400, 1200, {"A12", "SS400", 9, "PL9", 1});
  AddInnerText(a, {100, 100}, "4-22孔");
  AddInnerText(a, {300, 300}, "曲げ");
  const std::int32_t b = AddRect(3000, 0, 2400, 1200, {"A12", "SS400", 9, "PL9", 1});
  Group({a, b});
  settings.show_quantity_total = true;
  settings.sheet_date = " 2026/04/05 ";
  settings.project_name = " 工事,A$1Q!!^??? ";
  settings.list_number = "7";
  const std::int32_t before = doc.ElementCount();
  const Layout10Run run = Run();
  EXPECT_EQ(run.csv_table_name,
            "CArea1$工事，A＄1Q!!^???$ 2026/04/05 $"
            "ﾏｰｸ,材質,板厚,横,縦,枚数,ﾃﾞｰﾀ,孔,ﾒｯｷ,先ﾒｯｷ,開先,ｼｮｯﾄ,曲げ,重量,NET重量$"
            "Ａ１２,ＳＳ４００,9,2400,1200,　２枚,○,○,,,,,○,406.9,406.9$"
            ",,,,,　２枚,,,,,,,,406.9,406.9$");
  // The item is in the drawing by that name, and the list number counts on by the one page.
  EXPECT_TRUE(InGroup(run.csv_table_name));
  EXPECT_EQ(ReadCsvTableName(run.csv_table_name)->ProjectName(), "工事，A＄1Q!!^???");
  EXPECT_EQ(write_back.list_number, "8");
  // Row: size long side first, NET weight at 26; the date as typed, widened; "$リストNo" 7.
  EXPECT_EQ(TextsNear(before, 50, 251.5),
            (std::vector<std::string>{"ＰＬ９ｘ２４００　ｘ１２００"}));
  EXPECT_EQ(TextsNear(before, 260, 251.5), (std::vector<std::string>{"406.9"}));
  EXPECT_EQ(TextsNear(before, 300, 290), (std::vector<std::string>{"　２０２６／０４／０５　"}));
  EXPECT_EQ(TextsNear(before, 300, 280), (std::vector<std::string>{"７"}));
  // Totals one slot below the 18th row: weight at 11, NET at 26, count left of the weight by
  // the distance of the anchors 15 and 11.
  const double total_y = 251.5 - 18 * 10;
  EXPECT_EQ(TextsNear(before, 110, total_y), (std::vector<std::string>{"406.9"}));
  EXPECT_EQ(TextsNear(before, 260, total_y), (std::vector<std::string>{"406.9"}));
  EXPECT_EQ(TextsNear(before, 110 - 40, total_y), (std::vector<std::string>{"　２枚"}));
}

// The processing columns of plates by their texts (one plate a case, its record read back).
TEST_F(Layout10Test, ProcessingColumnsFollowTheirRules) {
  struct Case {
    std::vector<std::string> texts;
    // 孔, ﾒｯｷ, 先ﾒｯｷ, 開先, ｼｮｯﾄ, 曲げ as "1" / "0"
    std::string marks;
  };
  const std::vector<Case> cases = {
      {{"開先ﾚ"}, "000100"},
      {{"ｼｮｯﾄ"}, "000010"},                   // half-width text, full-width keyword
      {{"ショット", "MK"}, "010000"},         // plating wins over shot
      {{"ショット", "孔", "PRE"}, "101000"},  // hole with pre-plating: no shot
      {{"MK", "PRE"}, "001000"},              // pre-plating wins over plating
      {{"mk"}, "000000"},                     // letter case counts
      {{"曲げ", "R"}, "000001"},              // a later text does not undo a mark
      {{"22φ"}, "000010"},                    // hole-diameter rule
      {{"φ22"}, "000010"},
      {{"Φ24"}, "000010"},
      {{"122φ"}, "000010"},  // a substring match
      {{"20φ"}, "000000"},
      {{"φ"}, "000000"},  // the empty list entry matches nothing
      {{}, "000000"},     // nothing inside: nothing carried over from a row before
  };
  settings.hole_diameters = {"18", "", "22", " 24"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::int32_t p =
        AddRect(1000.0 * static_cast<double>(i), 0, 200, 100, {"C" + std::to_string(i + 10)});
    for (const std::string& t : cases[i].texts)
      AddInnerText(p, {1000.0 * static_cast<double>(i) + 50, 50}, t);
  }
  GroupEach();
  const auto records = Records(Run(30).csv_table_name);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto r = RecordOf(records, platform::ToFullWidth("C" + std::to_string(i + 10)));
    ASSERT_EQ(r.size(), 15u);
    std::string marks;
    for (std::size_t f : {7u, 8u, 9u, 10u, 11u, 12u}) marks += r[f] == "○" ? "1" : "0";
    EXPECT_EQ(marks, cases[i].marks);
    EXPECT_EQ(r[6], "○");
  }
}

// Note texts go to the note column and are not tested for keywords; with layout option "2" the
// scribe column comes into the header and the records, marked by scribe-coloured elements.
TEST_F(Layout10Test, NotesAndScribeLines) {
  const std::int32_t p = AddRect(0, 0, 200, 100, {"N1"});
  const std::int32_t note = AddInnerText(p, {50, 50}, " 曲げ注意 ");
  doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 5, 1, 1));
  const std::int32_t line = AddInnerLine(p, {20, 20}, {60, 20});
  doc.ReplaceElement(line, *doc.GetElement(line), engine::MakeAttributes(0, 6, 1, 1));
  GroupEach();
  settings.use_note_colour = true;
  settings.note_colour = 5;
  settings.use_scribe_colour = true;
  settings.scribe_colour = 6;
  for (const std::string option : {"1", "2"}) {
    SCOPED_TRACE(option);
    settings.layout_option = option;
    const std::int32_t before = doc.ElementCount();
    const auto records = Records(Run().csv_table_name);
    const bool scribe = option == "2";
    ASSERT_EQ(records[2].size(), scribe ? 16u : 15u);
    EXPECT_EQ(records[2][12], scribe ? "罫書き" : "曲げ");
    const auto r = RecordOf(records, "Ｎ１");
    ASSERT_EQ(r.size(), records[2].size());
    EXPECT_EQ(r[12], scribe ? "○" : "");  // 罫書き, or 曲げ not set by the note
    if (scribe) {
      EXPECT_EQ(r[13], "");
    }
    EXPECT_EQ(TextsNear(before, 250, 251.5), (std::vector<std::string>{"曲げ注意"}));
    EXPECT_EQ(TextsNear(before, 270, 251.5),
              scribe ? std::vector<std::string>{"○"} : std::vector<std::string>{});
    EXPECT_EQ(records.back().size(), records[2].size());  // the totals record too
  }
}

// Pages of one row each to the right: every page's totals record follows its row, each totals
// line stands on its own page; a group without a count keeps a whole record with empty count
// and weights and adds nothing to the totals.
TEST_F(Layout10Test, PageTotalsPerPageAndRowsWithoutACount) {
  AddRect(0, 0, 1000, 1000, {"P1", "SS400", 10, "PL10", 1});
  AddRect(2000, 0, 1000, 1000, {"P2", "SS400", 10, "PL10", 0});
  AddRect(4000, 0, 1000, 1000, {"P3", "SS400", 10, "PL10", 150});
  GroupEach();
  settings.page_direction = "右";
  settings.show_quantity_total = true;
  settings.list_number = "7";
  const std::int32_t before = doc.ElementCount();
  const Layout10Run run = Run(1);
  EXPECT_EQ(run.sheet.pages, 3);
  EXPECT_EQ(write_back.list_number, "10");
  const auto records = Records(run.csv_table_name);
  ASSERT_EQ(records.size(), 3u + 6u);
  EXPECT_EQ(records[3][0], "Ｐ１");
  EXPECT_EQ(records[4], (std::vector<std::string>{"", "", "", "", "", "　１枚", "", "", "", "", "",
                                                  "", "", "78.5", "78.5"}));
  EXPECT_EQ(records[5], (std::vector<std::string>{"Ｐ２", "ＳＳ４００", "10", "1000", "1000", "",
                                                  "○", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(records[6], (std::vector<std::string>{"", "", "", "", "", "　０枚", "", "", "", "", "",
                                                  "", "", "0.0", "0.0"}));
  EXPECT_EQ(records[8][5], "１５０枚");
  const double total_y = 251.5 - 10;
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(TextsNear(before, 420.0 * page + 260, total_y).size(), 1u) << page;
  }
  // A count of 150 moves left by 3 on the row and on its totals line.
  EXPECT_EQ(TextsNear(before, 840 + 150 - 3, 251.5), (std::vector<std::string>{"１５０枚"}));
  EXPECT_EQ(TextsNear(before, 840 + 70 - 3, total_y), (std::vector<std::string>{"１５０枚"}));
}

// The list number: counted on when numeric, followed by the page when not, left alone when the
// sum leaves 32 bits.
TEST_F(Layout10Test, ListNumberOnTheSheetAndBackInThePanel) {
  struct Case {
    std::string box;
    std::string drawn;
    std::optional<std::string> back;
  };
  const std::vector<Case> cases = {{" 7 ", "７", "8"},
                                   {"A-7", "Ａ－７１", std::nullopt},
                                   {"", "１", std::nullopt},
                                   {"2147483647", "２１４７４８３６４７", std::nullopt},
                                   {"2147483646", "２１４７４８３６４６", "2147483647"}};
  AddRect(0, 0, 200, 100, {"L1"});
  GroupEach();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    settings.list_number = c.box;
    write_back = {};
    const std::int32_t before = doc.ElementCount();
    Run();
    EXPECT_EQ(TextsNear(before, 300, 280), (std::vector<std::string>{c.drawn}));
    EXPECT_EQ(write_back.list_number, c.back);
  }
}

// A side of 12500 stays whole in the size text (padded to four places, never cut).
TEST_F(Layout10Test, LongSidesAreNotCut) {
  AddRect(0, 0, 12500, 200, {"LONG", "SS400", 12, "PL12", 1});
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  const auto records = Records(Run().csv_table_name);
  EXPECT_EQ(TextsNear(before, 50, 251.5),
            (std::vector<std::string>{"ＰＬ１２ｘ１２５００　ｘ　２００"}));
  EXPECT_EQ(RecordOf(records, "ＬＯＮＧ")[3], "12500");
}

// Pages break at a change of material only when the panel sorts by material.
TEST_F(Layout10Test, MaterialBreaksOnlyByMaterial) {
  AddRect(0, 0, 200, 100, {"M1", "SS400"});
  AddRect(1000, 0, 200, 100, {"M2", "SS400"});
  AddRect(2000, 0, 200, 100, {"M3", "SM490"});
  GroupEach();
  for (const bool by_material : {false, true}) {
    settings.by_material = by_material;
    EXPECT_EQ(Run().sheet.pages, by_material ? 2 : 1);
  }
}

// A vertical template text (the stamp of the person in charge) is drawn in the vertical-writing
// form of the sheet's font, flagged; the other template texts keep the font as it is.
TEST_F(Layout10Test, VerticalTemplateTextsTakeTheVerticalFont) {
  AddRect(0, 0, 300, 200, {"G1", "SS400", 9, "PL9", 1});
  GroupEach();
  settings.person_in_charge = "タナカ";
  std::vector<TemplateEntity> table = Layout10Template(18);
  TemplateEntity stamp = TemplateText("＄担当", 380, 200);
  stamp.TextFormat = static_cast<std::int16_t>(engine::MakeTextFormat(0, 0, -1));
  table.push_back(stamp);
  table.push_back(TemplateText("切板発注書", 150, 280));
  boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  ASSERT_TRUE(RunLayout10(0, 0, tally, settings, table, write_back).sheet.drawn);
  std::map<std::string, std::pair<std::string, bool>> drawn;  // text -> font, flagged
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    drawn[el->TextString()] = {engine::SharedFontTable().FontName(el->FontIndex()),
                               engine::TextFormatFlag(el->TextAttributes().Format())};
  }
  using Drawn = std::pair<std::string, bool>;
  EXPECT_EQ(drawn["タナカ"], (Drawn{"@ＭＳ ゴシック", true}));
  EXPECT_EQ(drawn["切板発注書"], (Drawn{"ＭＳ ゴシック", false}));
}

}  // namespace
}  // namespace zelvart
