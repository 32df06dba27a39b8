// Tests of the layout-11 order sheet: key columns, row counts from count texts, processing
// letters and holes, the CSV table item, the cell list and the running number.
#include "sheets/layouts/layout11.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "panel/template_loader.h"
#include "platform/text.h"
#include "sheets/frame/output_items.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

constexpr int kShot = 4;

// A sheet 420 x 297, rows 10 high from y 250 down, `rows` a page, "$余白=10", the row anchors at
// x = 10 n, the key headings 21..55 at y 260 and the key counts 61..95 on the row.
std::vector<TemplateEntity> Layout11Template(int rows) {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),  TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280), TemplateText("$行数=" + std::to_string(rows), 0, 275),
      TemplateText("$余白=10", 0, 270),   TemplateText("切板発注書", 150, 290),
      TemplateText("発注書", 150, 280),   TemplateText("$明細番号", 300, 290),
      TemplateText("$日付", 300, 280),    TemplateText("$作成者", 300, 270),
  };
  for (int n = 1; n <= 17; ++n) t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250));
  for (int k = 0; k < 35; ++k) {
    t.push_back(TemplateText("$" + std::to_string(21 + k), 200 + 5.0 * k, 260));
    t.push_back(TemplateText("$" + std::to_string(61 + k), 200 + 5.0 * k, 250));
  }
  return t;
}

class Layout11Test : public testing::SheetsTest {
 protected:
  Layout11Test() {
    settings.layout_number = 11;
    settings.project_name = " 工事A ";
    settings.detail_number = "A12";
    settings.use_shot_colour = true;
    settings.shot_colour = kShot;
  }
  std::int32_t CountText(testing::Vec2 at, const std::string& text) {
    const std::int32_t id = builder.Text(at, text, kShot);
    count_ids.push_back(id);
    return id;
  }
  Layout11Run Run(int rows = 10) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return RunLayout11(0, 0, tally, settings, Layout11Template(rows), count_ids, cells, write_back);
  }
  static std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines = platform::Split(name.substr(name.find('$') + 1), "$");
    return lines;
  }
  std::vector<std::int32_t> count_ids;
  CellList cells;
  PanelWriteBack write_back;
};

std::string Empties(int n) { return std::string(static_cast<std::size_t>(n), ','); }

// Keys A and B, a row M of 9 x 100 x 250 asking three pieces by key B.
TEST_F(Layout11Test, TableOfTwoKeys) {
  const std::int32_t m = AddRect(0, 0, 250, 100, {"M", "SS400", 9, "PL9", 1});
  const std::int32_t n = AddRect(1000, 0, 250, 100, {"N", "SS400", 9, "PL9", 1});
  GroupEach();
  CountText({50, 50}, "B　3枚");
  CountText({1050, 50}, "A 2枚");
  settings.running_number = "7";
  settings.page_direction = "右";
  const std::int32_t before = doc.ElementCount();
  const Layout11Run run = Run(1);
  (void)m;
  (void)n;
  EXPECT_EQ(run.csv_table_name,
            "CArea1$工事名,工事A$名称,ﾏｰｸ,板厚,幅,長さ,員数,材質,加工情報,孔数,孔径,記事,A,B$"
            ",M,9,100,250,3,SS400,,,,," +
                Empties(1) + "3" + Empties(33) + "$" + ",N,9,100,250,2,SS400,,,,,2" + Empties(34) +
                "$,,,,合計,5");
  EXPECT_EQ(cells.Lines(),
            (std::vector<std::string>{"6,3,工事A", "25,2,工事A", "25,10,A12", "29,1,M",
                                      "49,2,工事A", "49,10,A12", "53,1,N"}));
  // CSV出力 names the file after the 工事名 the table was drawn with.
  EXPECT_EQ(ReadCsvTableName(run.csv_table_name)->ProjectName(), "工事A");
  EXPECT_EQ(write_back.running_number, "9");
  // Per page: "$明細番号" with the page's running number, "$日付" as it stands, the key headings
  // turned upright; "切板発注書" alone is not drawn.
  EXPECT_EQ(TextsNear(before, 300, 290), (std::vector<std::string>{"A12-7"}));
  EXPECT_EQ(TextsNear(before, 720, 290), (std::vector<std::string>{"A12-8"}));
  EXPECT_EQ(TextsNear(before, 300, 280), (std::vector<std::string>{"$日付"}));
  EXPECT_EQ(TextsNear(before, 150, 290), (std::vector<std::string>{}));
  EXPECT_EQ(TextsNear(before, 150, 280), (std::vector<std::string>{"発注書"}));
  EXPECT_EQ(TextsNear(before, 200, 260), (std::vector<std::string>{"A"}));
  EXPECT_EQ(TextsNear(before, 620, 260), (std::vector<std::string>{"A"}));
  // The key B count under its heading, the totals line on the slot after the last row.
  EXPECT_EQ(TextsNear(before, 205, 250), (std::vector<std::string>{"3"}));
  EXPECT_EQ(TextsNear(before, 420 + 90, 240), (std::vector<std::string>{"合計"}));
  EXPECT_EQ(TextsNear(before, 420 + 150, 240), (std::vector<std::string>{"5"}));
  EXPECT_EQ(run.sheet.print_area_name, "PArea,1 [A12],410,287,0,0,420,0");
}

// Rows the plain rules would write wrongly: two count texts of one key summed and drawn once,
// a group without a count and a plate without thickness keeping every field, separators in a
// mark and a note made safe, and keys beyond the 35th counted without a column.
TEST_F(Layout11Test, RowsKeepTheirFieldsAndKeysTheirColumns) {
  const std::int32_t two = AddRect(0, 0, 250, 100, {"T,1$", "SS400", 9, "PL9", 1});
  AddRect(1000, 0, 250, 100, {"U", "SS400", 9, "PL9", 0});
  AddRect(2000, 0, 250, 100, {"V", "SS400", 0, "", 1});
  GroupEach();
  CountText({20, 50}, "A 2枚");
  CountText({60, 50}, "A 3枚");
  CountText({1050, 50}, "A 4枚");
  CountText({2050, 50}, "A 1枚");
  for (int k = 0; k < 39; ++k) CountText({2100, 50}, "K" + std::to_string(k) + " 1枚");
  const std::int32_t note = AddInnerText(two, {100, 20}, "注,記$");
  doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 5, 1, 1));
  settings.use_note_colour = true;
  settings.note_colour = 5;
  const std::int32_t before = doc.ElementCount();
  const Layout11Run run = Run();
  const std::vector<std::string> lines = Lines(run.csv_table_name);
  ASSERT_EQ(lines.size(), 6u);
  const auto fields = [](const std::string& line) { return platform::Split(line, ","); };
  EXPECT_EQ(fields(lines[1]).size(), 11u + 35u);  // 40 keys, 35 columns
  // Keys in natural order: A, K0, K1, ...; A's count is summed to 5 and drawn once.
  EXPECT_EQ(lines[2], ",T，1＄,9,100,250,5,SS400,,,,注，記＄,5" + Empties(34));
  EXPECT_EQ(TextsNear(before, 200, 250), (std::vector<std::string>{"5"}));
  EXPECT_EQ(lines[3], ",U,9,100,250,,SS400,,,,,4" + Empties(34));
  // V asks for 1 of A and 1 of each of 39 keys: 40 pieces, of which 34 more have columns.
  EXPECT_EQ(fields(lines[4]).size(), 46u);
  EXPECT_EQ(fields(lines[4])[5], "40");
  EXPECT_EQ(fields(lines[4])[2], "");
  EXPECT_EQ(lines[5], ",,,,合計,49");
}

// Every count text counts on the row of its plate: beside a plate whose centre hole is drawn in
// the outline colour, beside a plate whose hole lies nearer the text than the plate's centroid,
// and beside each copy of a part drawn twice (the row reads the texts of all its plates, the
// other texts of its representative only).
TEST_F(Layout11Test, EveryCountTextCountsOnItsRow) {
  const testing::PlateSpec hole{"", "", 0, "", 0};
  AddCircle({125, 50}, 10, hole);  // listed before its plate, at the plate's centroid
  const std::int32_t centred = AddRect(0, 0, 250, 100, {"H"});
  AddCircle({1230, 50}, 10, hole);
  const std::int32_t ended = AddRect(1000, 0, 250, 100, {"E"});
  const std::int32_t copy1 = AddRect(2000, 0, 250, 100, {"C", "SS400", 9, "PL9", 1});
  const std::int32_t copy2 = AddRect(3000, 0, 250, 100, {"C", "SS400", 9, "PL9", 1});
  Group({centred});
  Group({ended});
  Group({copy1, copy2});
  CountText({300, 40}, "A 2枚");
  CountText({1270, 40}, "A 3枚");
  CountText({2050, 50}, "A 4枚");
  CountText({3050, 50}, "A 5枚");
  CountText({3100, 50}, "B 1枚");
  AddInnerText(copy1, {2100, 20}, "現場");
  AddInnerText(copy2, {3100, 20}, "4－22φ");  // the same part: its copy's marks are not read
  const std::vector<std::string> lines = Lines(Run().csv_table_name);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], ",C,9,100,250,10,SS400,X,,,,9,1" + Empties(33));
  EXPECT_EQ(lines[3], ",E,12,100,250,3,SS400,,,,,3" + Empties(34));
  EXPECT_EQ(lines[4], ",H,12,100,250,2,SS400,,,,,2" + Empties(34));
  EXPECT_EQ(lines[5], ",,,,合計,15");
}

// Two notes of one plate: one text at anchor 14, joined by a full-width space, so neither lies
// over the other; the table keeps the latest, as it did.
TEST_F(Layout11Test, SeveralNotesAreOneText) {
  const std::int32_t plate = AddRect(0, 0, 250, 100, {"N"});
  GroupEach();
  CountText({20, 50}, "A 1枚");
  for (const char* text : {"開先", "現場溶接"}) {
    const std::int32_t note = AddInnerText(plate, {100, 20}, text);
    doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 5, 1, 1));
  }
  settings.use_note_colour = true;
  settings.note_colour = 5;
  const std::int32_t before = doc.ElementCount();
  const std::vector<std::string> lines = Lines(Run().csv_table_name);
  EXPECT_EQ(TextsNear(before, 140, 250), (std::vector<std::string>{"開先　現場溶接"}));
  EXPECT_EQ(platform::Split(lines[2], ",")[10], "現場溶接");
}

// Processing letters and hole kinds from the plate's texts; a third hole kind warns once.
TEST_F(Layout11Test, LettersAndHoles) {
  struct Case {
    std::vector<std::string> texts;
    std::string letters, counts, diameters;
    bool warns = false;
  };
  const std::vector<Case> cases = {
      {{"現場", "オK", "曲げ"}, "XKB", "", ""},
      {{"ｵ"}, "ﾚ", "", ""},
      {{"寸", "現場", "ｵK", "ウ", "曲げ", "内図"}, "寸XKﾚB図", "", ""},
      {{"4－22φ"}, "", "4", "22"},
      {{"4-φ22"}, "", "4", ""},
      {{"2－18φ", "4－22φ", "1-30φ"}, "", "2 /4 /1", "18 /22 /30", true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const double x = 1000.0 * static_cast<double>(i);
    const std::int32_t p = AddRect(x, 0, 250, 100, {"P" + std::to_string(i)});
    for (const std::string& t : cases[i].texts) AddInnerText(p, {x + 50, 50}, t);
    if (cases[i].warns) boxes.Expect("警告", kTooManyHoleKindsMessage, ui::Answer::kOk);
  }
  GroupEach();
  CountText({10, 10}, "A 1枚");
  const std::int32_t before = doc.ElementCount();
  const std::vector<std::string> lines = Lines(Run().csv_table_name);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> f = platform::Split(lines[2 + i], ",");
    EXPECT_EQ(f[1], "P" + std::to_string(i));
    EXPECT_EQ(f[7], cases[i].letters);
    EXPECT_EQ(f[8], cases[i].counts);
    EXPECT_EQ(f[9], cases[i].diameters);
  }
  // Six letters: the first four at anchor 10, the rest at 11; the size without brackets.
  const double y = 250 - 2 * 10;
  EXPECT_EQ(TextsNear(before, 100, y), (std::vector<std::string>{"寸XKﾚ"}));
  EXPECT_EQ(TextsNear(before, 110, y), (std::vector<std::string>{"B図"}));
  EXPECT_EQ(TextsNear(before, 60, y), (std::vector<std::string>{"×"}));
  EXPECT_EQ(TextsNear(before, 80, y), (std::vector<std::string>{}));
  // Two hole kinds drawn; the third only in the table.
  const double y5 = 250 - 5 * 10;
  EXPECT_EQ(TextsNear(before, 120, y5), (std::vector<std::string>{"2"}));
  EXPECT_EQ(TextsNear(before, 170, y5), (std::vector<std::string>{"22"}));
}

// Without count texts: the message, nothing drawn, the cells and numbers as they were.
TEST_F(Layout11Test, NoCountTexts) {
  AddRect(0, 0, 250, 100, {"M"});
  GroupEach();
  cells.AppendCell(1, 1, "kept");
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("警告", kNoCountTextsMessage, ui::Answer::kOk);
  const Layout11Run run =
      RunLayout11(0, 0, tally, settings, Layout11Template(10), {}, cells, write_back);
  EXPECT_FALSE(run.sheet.drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(cells.Lines(), (std::vector<std::string>{"1,1,kept"}));
  EXPECT_FALSE(write_back.running_number.has_value());
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
}

// Without the drawing target nothing is drawn, yet every row's count and the "???" of a mark
// stand in the table as they are.
TEST_F(Layout11Test, WithoutTheDrawingTheTableStillCounts) {
  AddRect(0, 0, 250, 100, {"???"});
  GroupEach();
  CountText({50, 50}, "A 2枚");
  settings.output_target = "ｴｸｾﾙ";
  boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
  const Layout11Run run =
      RunLayout11(0, 0, tally, settings, Layout11Template(10), count_ids, cells, write_back);
  const std::vector<std::string> lines = Lines(run.csv_table_name);
  EXPECT_EQ(lines[2], ",???,12,100,250,2,SS400,,,,,2" + Empties(34));
  EXPECT_EQ(cells.Lines().back(), "29,1,???");
}

// The running number: the box's number, else 1; a sum beyond 32 bits leaves the box alone.
TEST_F(Layout11Test, RunningNumberStartAndWriteBack) {
  AddRect(0, 0, 250, 100, {"M"});
  GroupEach();
  CountText({50, 50}, "A 1枚");
  settings.detail_number = "";
  const struct {
    std::string box, drawn;
    std::optional<std::string> back;
  } cases[] = {{"abc", "1", "2"}, {"", "1", "2"}, {"2147483647", "2147483647", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    settings.running_number = c.box;
    write_back = {};
    const std::int32_t before = doc.ElementCount();
    Run();
    EXPECT_EQ(TextsNear(before, 300, 290), (std::vector<std::string>{c.drawn}));
    EXPECT_EQ(write_back.running_number, c.back);
  }
}

// The shipped template: every column anchor this layout writes is defined, and a run on it puts
// the key headings, the counts and the totals line on its page.
TEST_F(Layout11Test, ShippedTemplate) {
  ClearTemplateTable();
  const TemplateLoadResult loaded =
      LoadSheetTemplateFrom(engine, "切板発注書 $f11-1", ZELVART_INSTALL_DIR, nullptr);
  ASSERT_EQ(loaded.outcome, TemplateLoadOutcome::kLoaded) << loaded.path;
  const std::vector<TemplateEntity> table = TemplateTable();
  const TemplateParameters params = ReadTemplateParameters(table, 1, DollarGate::kStored);
  EXPECT_GE(params.RowsPerPage(), 1);
  EXPECT_LE(params.RowsPerPage(), 18);
  std::vector<int> anchors = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int k = 0; k < 35; ++k) anchors.insert(anchors.end(), {21 + k, 61 + k});
  for (int n : anchors) {
    EXPECT_GT(params.Anchors[static_cast<std::size_t>(n)].Height, 0) << "$" << n;
  }
  for (int k = 0; k < 20; ++k) {
    const double x = 300.0 * k;
    AddRect(x, 0, 250, 100, {"M" + std::to_string(k), "SS400", 9, "PL-9", 1});
    CountText({x + 50, 50}, "A" + std::to_string(k % 3) + "　" + std::to_string(k + 1) + "枚");
  }
  GroupEach();
  settings.page_direction = "右";
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
  const Layout11Run run = RunLayout11(0, 0, tally, settings, table, count_ids, cells, write_back);
  EXPECT_EQ(run.sheet.pages, 2);
  std::vector<std::string> texts;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText) texts.push_back(el->TextString());
  }
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "A2"), 2);  // a heading per page
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "切板発注書（図番別）"), 2);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "210"), 1);  // the grand count
}

}  // namespace
}  // namespace zelvart
