// Tests of the order-sheet frame and the list layouts 1 to 3: template parameters, header
// placeholders, pages, item rows, page totals, cells and items.
#include "sheets/frame/order_sheet_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/io/emf_writer.h"
#include "engine/text_format.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/frame/template_builder.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

// A sheet 420 x 297 with rows 10 high from y 250 down, 18 rows a page, a 30 x 8 figure cell at
// column anchor 12, and every column anchor of the list layouts.
std::vector<TemplateEntity> SheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),        TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),       TemplateText("$行数=18", 0, 275),
      TemplateText("$図形領域横幅=30", 0, 270), TemplateText("$図形領域縦幅=8", 0, 265),
      TemplateText("切板発注書", 150, 280),     TemplateText("工事名：$工事名", 10, 270),
      TemplateText("$作成日", 200, 270),        TemplateText("$頁", 300, 270),
      TemplateText("＄担当", 320, 270),         TemplateText("$リストNo", 340, 270),
  };
  t.push_back(TemplateLine(0, 0, 297, 0, 8));
  for (int n = 1; n <= 22; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 250, 0, 1, n % 7 + 1));
  }
  return t;
}

class OrderSheetTest : public testing::SheetsTest {
 protected:
  OrderSheetTest() { settings.project_name = " 工事A "; }
  // Texts added after `after`, by position: (x, y) -> text.
  std::vector<std::string> TextsAt(std::int32_t after, double x, double y) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - x) < 1e-6 && std::fabs(ta.Y() - y) < 1e-6) {
        out.push_back(el->TextString());
      }
    }
    return out;
  }
  std::vector<std::string> AllTexts(std::int32_t after) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindText) out.push_back(el->TextString());
    }
    return out;
  }
  void ExpectDone() { boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk); }
  std::vector<TemplateEntity> table = SheetTemplate();
  CellList cells;
};

TEST(TemplateParametersTest, MarkersAndAnchors) {
  std::vector<TemplateEntity> t = {
      TemplateText("$行数=17.5", 0, 0),
      TemplateText("幅 $縦幅=297", 0, 0),
      TemplateText("$図形領域横幅=60", 0, 0),
      TemplateText("$横幅=420", 0, 0),
      TemplateText("$3", 10, 20, 2, 2, 5),
      TemplateText("$ 4 ", 30, 40, 1, 1),
      TemplateText("$5", 1, 1),
      TemplateText("$5", 2, 2),
      TemplateText("$工事名", 0, 0),
      TemplateText("$", 0, 0),
      TemplateText("$120", 0, 0),
      TemplateText("$行高さ=abc", 0, 0),
  };
  TemplateParameters p = ReadTemplateParameters(t, 20);
  EXPECT_EQ(p.RowsPerPage(), 18);
  EXPECT_EQ(p.SheetHeight(), 297);
  EXPECT_EQ(p.SheetWidth(), 420);
  EXPECT_EQ(p.FigureCellWidth(), 1200);
  EXPECT_EQ(p.RowHeight(), 0);
  EXPECT_EQ(p.Anchors[3].X, 20);  // (X2, Y2) for code 8
  EXPECT_EQ(p.Anchors[3].Y, 23);
  EXPECT_EQ(p.Anchors[3].Colour, 5);
  EXPECT_EQ(p.Anchors[4].X, 35);
  EXPECT_EQ(p.Anchors[4].Y, 41.5);
  EXPECT_EQ(p.Anchors[5].X, 2);  // the later text wins
  EXPECT_EQ(ReadTemplateParameters({TemplateText("$行数=18.5", 0, 0)}, 1).RowsPerPage(), 18);
}

// Every parameter, its presence and its value: the leading number after the first "=" (none
// gives 0), rows per page whole and 1 or more, only the figure cell scaled.
TEST(TemplateParametersTest, EveryParameterWithPresenceAndLeadingNumber) {
  struct Case {
    const char* text;
    SheetParameter which;
    double value;
    bool number;
  } const kCases[] = {
      {"$縦幅=297", SheetParameter::kSheetHeight, 297, true},
      {"$横幅= 420", SheetParameter::kSheetWidth, 420, true},
      {"$行高さ=12mm", SheetParameter::kRowHeight, 12, true},  // units after the number
      {"$行数=15行", SheetParameter::kRowsPerPage, 15, true},
      {"$行数=abc", SheetParameter::kRowsPerPage, 0, false},
      {"$行数=0", SheetParameter::kRowsPerPage, 0, true},
      {"$行数=-4", SheetParameter::kRowsPerPage, 0, true},
      {"$行数=1e12", SheetParameter::kRowsPerPage, 0, true},
      {"$図形領域横幅=34.5", SheetParameter::kFigureCellWidth, 69, true},  // times the scale 2
      {"$図形領域縦幅=11", SheetParameter::kFigureCellHeight, 22, true},
      {"$余白=10", SheetParameter::kSheetMargin, 10, true},
      {"$列幅=.5", SheetParameter::kColumnWidth, 0.5, true},
      {"$倍率=", SheetParameter::kMagnification, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const TemplateParameters p = ReadTemplateParameters({TemplateText(c.text, 0, 0)}, 2);
    const double values[] = {p.SheetHeight(),         p.SheetWidth(),      p.RowHeight(),
                             double(p.RowsPerPage()), p.FigureCellWidth(), p.FigureCellHeight(),
                             p.SheetMargin(),         p.ColumnWidth(),     p.Magnification()};
    for (int i = 0; i < kSheetParameterCount; ++i) {
      const bool mine = i == static_cast<int>(c.which);
      EXPECT_EQ(p.Has(static_cast<SheetParameter>(i)), mine) << i;
      EXPECT_EQ(values[i], mine ? c.value : 0) << i;
    }
    EXPECT_EQ(p.SourceOf(c.which).number, c.number);
    EXPECT_EQ(p.SourceOf(c.which).text, c.text);
  }
  // A later text wins even when it holds no number.
  EXPECT_EQ(
      ReadTemplateParameters({TemplateText("$行数=15", 0, 0), TemplateText("$行数=x", 0, 0)}, 1)
          .RowsPerPage(),
      0);
  // The anchor keeps its colour; a half-width gate reads full-width dollar signs too.
  const std::vector<TemplateEntity> wide = {TemplateText("＄行数＝15", 0, 0),
                                            TemplateText("＄３", 5, 5, 0, 0, 4)};
  EXPECT_EQ(ReadTemplateParameters(wide, 1).RowsPerPage(), 0);
  const TemplateParameters half = ReadTemplateParameters(wide, 1, DollarGate::kHalfWidth);
  EXPECT_EQ(half.RowsPerPage(), 15);
  EXPECT_EQ(half.Anchors[3].X, 5);
  EXPECT_EQ(half.Anchors[3].Colour, 4);
}

TEST_F(OrderSheetTest, DatesAndPlaceholders) {
  EXPECT_EQ(SheetDateText("2018/04/05", true), "平成30年04月05日");
  EXPECT_EQ(SheetDateText("2018/4/5", true), "2018/4/5");
  EXPECT_EQ(SheetDateText("2018/04/05", false), "2018/04/05");
  settings.author = "";
  settings.sheet_date = "2018/04/05";
  settings.work_zone = "Z";
  settings.list_number = " A- ";
  settings.full_scale_by = "ﾀﾅｶ 12";
  struct Case {
    const OrderSheetStyle& style;
    const char* text;
    int page;
    const char* want;
  };
  const Case cases[] = {
      {Layout1Style(), "工事名：$工事名", 0, "工事A"},
      {Layout1Style(), "$工事名称", 0, "工事A"},
      {Layout1Style(), "$作成日 $工事名", 0, "工事A"},
      {Layout1Style(), "$作成日", 0, "2018/04/05"},
      {Layout1Style(), "$作成者", 0, ""},
      {Layout1Style(), "$頁", 0, ""},
      {Layout1Style(), "$縦幅=297", 0, ""},
      {Layout1Style(), "切板発注書", 0, "切板発注書"},
      {Layout2Style(), "$頁", 2, "3"},
      {Layout2Style(), "$工区 $作成日", 0, "平成30年04月05日"},
      {Layout3Style(), "$リストNo", 1, "Ａ－２"},
      {Layout3Style(), "$現寸", 0, ""},
      {Layout3Style(), "＄工番", 0, ""},
      {Layout3Style(), "＄現寸", 0, "タナカ　１２"},
      {Layout3Style(), "切板発注書", 0, "切板発注書"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillHeaderPlaceholder(c.style, settings, c.text, c.page), c.want) << c.text;
  }
  settings.layout_number = 4;  // layout 3 run for layout 4 keeps the date as typed
  EXPECT_EQ(FillHeaderPlaceholder(Layout3Style(), settings, "$作成日", 0), "２０１８／０４／０５");
}

TEST_F(OrderSheetTest, Layout1PagesRowsCellsAndItems) {
  for (int i = 0; i < 40; ++i) {
    AddRect(200.0 * (i % 8), -300.0 * (i / 8), 100, 50,
            {"G" + std::to_string(i + 1), i == 0 ? "SM490A" : "SS400", 12, "PL12", 2});
  }
  GroupEach();
  AddInnerText(0, {10, 10}, "red note", 5);  // colour 2: written into the row
  settings.detail_number = " D-1";
  settings.supplier = "鋼材店";
  settings.page_direction = "右";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const OrderSheetRun run = RunOrderSheet(Layout1Style(), 100, 50, tally, settings, table, cells);
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 3);
  EXPECT_EQ(run.print_area_name, "PArea,1 [D-1],420,297,100,50,520,50,940,50");
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
  // Row 1 (the top-left plate) at the anchors: name at $1, no material (SS400 rows only), the
  // thickness PL12 at $5, the rectangle mark at $4, B and A at $6 and $7, 2枚 and 0.9 kg.
  const auto at = [&](int n, int row) {
    return TextsAt(before, 100 + 10.0 * n + (n == 4 || n == 12 ? 0 : 0), 50 + 251.5 - 10.0 * row);
  };
  EXPECT_EQ(at(1, 0), (std::vector<std::string>{"G1"}));
  EXPECT_EQ(at(2, 0), (std::vector<std::string>{"SM490A"}));
  EXPECT_EQ(at(2, 1), (std::vector<std::string>{}));
  EXPECT_EQ(at(5, 0), (std::vector<std::string>{"PL12"}));
  EXPECT_EQ(at(4, 0), (std::vector<std::string>{"○"}));
  EXPECT_EQ(at(6, 0), (std::vector<std::string>{"50"}));
  EXPECT_EQ(at(7, 0), (std::vector<std::string>{"100"}));
  EXPECT_EQ(at(15, 0), (std::vector<std::string>{"2枚"}));
  EXPECT_EQ(at(11, 0), (std::vector<std::string>{"0.9"}));
  EXPECT_EQ(at(9, 0), (std::vector<std::string>{"red note"}));
  // Page 1's total (18 rows of 0.9) one page of rows below anchor 11.
  EXPECT_EQ(TextsAt(before, 210, 50 + 251.5 - 180), (std::vector<std::string>{"16.2"}));
  // The header placeholders and the fixed texts of the template.
  const std::vector<std::string> texts = AllTexts(before);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "工事A"), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "切板発注書"), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "$縦幅=297"), 0);
  // Cells: the two header records, then per page the block and its rows.
  const std::vector<Cell>& c = cells.Cells();
  ASSERT_GE(c.size(), 8u);
  EXPECT_EQ(c[0], (Cell{4, 3, "鋼材店"}));
  EXPECT_EQ(c[1], (Cell{6, 3, "工事A"}));
  EXPECT_EQ(c[2], (Cell{25, 2, "工事A"}));
  EXPECT_EQ(c[3], (Cell{25, 10, " D-1"}));
  EXPECT_EQ(c[6], (Cell{47, 9, "鋼材店"}));
  std::map<int, std::string> row29;
  for (const Cell& cell : c) {
    if (cell.row == 29) row29[cell.column] = cell.text;
  }
  EXPECT_EQ(row29[1], "G1");
  EXPECT_EQ(row29[2], "SM490A");
  EXPECT_EQ(row29[4], "○");
  EXPECT_EQ(row29[7], "50");
  EXPECT_EQ(row29[9], "100");
  EXPECT_EQ(row29[10], "2枚");
  EXPECT_EQ(row29[11], " red note");
  EXPECT_EQ(row29[12], "0.9");
  EXPECT_EQ(row29.count(17), 0u);  // no row picture without ｴｸｾﾙ in the target: none named
  const auto second_page = std::find(c.begin(), c.end(), Cell{49, 2, "工事A"});
  EXPECT_NE(second_page, c.end());
  // Every row has its figure: the outline of each plate (4 lines in the outline colour).
  int outline_lines = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindLine && doc.GetAttributes(id)->Colour() == 3) ++outline_lines;
  }
  EXPECT_EQ(outline_lines, 40 * 4);
}

TEST_F(OrderSheetTest, Layout2BreaksAtMaterialsAndKeepsThePlateTable) {
  AddRect(0, 0, 100, 50, {"G1", "SS400", 12, "PL12", 1});
  AddRect(200, 0, 100, 50, {"G2", "SS400", 12, "PL12", 1});
  AddRect(400, 0, 100, 50, {"G3", "SM490A", 12, "PL12", 1});
  Plate(2).HasBevel = 1;
  GroupEach();
  settings.client = "客";
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = RunOrderSheet(Layout2Style(), 0, 0, tally, settings, table, cells);
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(Plate(0).Material, "SS400");  // the drawn text is widened, the record is not
  const std::vector<std::string> texts = AllTexts(before);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ＳＳ４００"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "２"), texts.end());  // "$頁" on page 2
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "○"), 3 + 1);        // 3 shape marks, 1 bevel
  std::map<int, std::string> row29;
  for (const Cell& c : cells.Cells()) {
    if (c.row == 29) row29[c.column] = c.text;
  }
  EXPECT_EQ(row29[1], "Ｇ１");  // cells carry the drawn texts
  EXPECT_EQ(Globals().SheetFontName, "");
}

TEST_F(OrderSheetTest, Layout3CombinedColumnsMarksAndColours) {
  AddRect(0, 0, 350, 200, {"G1", "SS400", 12, "PL12", 5});
  AddRect(400, 0, 100, 50, {"G2", "SS400", 4.5, "PL4.5", 120});
  const std::int32_t note = AddInnerText(0, {20, 20}, "開先 ﾒｯｷ");
  doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 4, 1, 1));
  GroupEach();
  settings.bevel_keywords = {"開先"};
  settings.plating_keywords = {"メッキ"};
  settings.person_in_charge = "山田";
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = RunOrderSheet(Layout3Style(), 0, 0, tally, settings, table, cells);
  EXPECT_EQ(run.pages, 1);
  EXPECT_TRUE(cells.Empty());
  // Rows by material rank (thinnest first): G2 then G1.
  const auto at = [&](int n, int row) { return TextsAt(before, 10.0 * n, 251.5 - 10.0 * row); };
  // Thicknesses 12 and 4.5 in the table: the thickness part is 3 wide.
  EXPECT_EQ(at(5, 1), (std::vector<std::string>{"ＰＬ　１２ｘ　２００　ｘ　３５０"}));
  EXPECT_EQ(at(5, 0), (std::vector<std::string>{"ＰＬ４．５ｘ　　５０　ｘ　１００"}));
  EXPECT_EQ(at(15, 1), (std::vector<std::string>{"　５枚"}));
  EXPECT_EQ(TextsAt(before, 150 - 3, 251.5), (std::vector<std::string>{"１２０枚"}));
  EXPECT_EQ(at(16, 1), (std::vector<std::string>{"○"}));  // bevel
  EXPECT_EQ(at(21, 1), (std::vector<std::string>{"○"}));  // plating, half-width in the text
  EXPECT_EQ(at(20, 1), (std::vector<std::string>{}));
  EXPECT_EQ(at(17, 0), (std::vector<std::string>{"○"}));
  EXPECT_EQ(at(19, 0), (std::vector<std::string>{"○"}));  // rectangle
  EXPECT_EQ(run.print_area_name.rfind("PArea,1 [],420,297", 0), 0u);
  // Column texts take their anchors' colours.
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() == engine::kKindText && el->TextString() == "　５枚") {
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 15 % 7 + 1);
    }
  }
  const std::vector<std::string> texts = AllTexts(before);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "山田"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "１"), texts.end());  // "$リストNo" page 1
}

// Without the drawing target nothing is drawn, but the cells, the block number and the file
// message come all the same; row pictures the engine cannot write are reported once, and their
// rows name none.
TEST_F(OrderSheetTest, SpreadsheetOnlyRunFillsCellsAndReportsAPictureFailureOnce) {
  AddRect(0, 0, 100, 50, {"G1", "SS400", 12, "PL12", 1});
  AddRect(200, 0, 100, 50, {"G2", "SS400", 12, "PL12", 1});
  GroupEach();
  SetTarget("ｴｸｾﾙ");
  settings.output_target = "ｴｸｾﾙ";
  boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
  EXPECT_TRUE(run.drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
  int pictures = 0;
  for (const Cell& c : cells.Cells()) pictures += c.column == 17;
  EXPECT_EQ(pictures, 0);
  ASSERT_EQ(front_end.errors.size(), 1u);  // the folder "frm" does not exist here
  EXPECT_TRUE(front_end.errors[0].ends_with(std::string(kRowsWithoutPictureMessage) + "29～30"))
      << front_end.errors[0];
}

// Layout 2 draws the plate's own texts into the figure cell, turned and scaled with the plate;
// each once: a text wholly inside the plate in its own colour (the plate sketch's copy), a text
// only given to the plate (one crossing its outline) in colour 8.
TEST_F(OrderSheetTest, Layout2FigureCellTexts) {
  AddRect(0, 0, 100, 50, {"G1", "SS400", 12, "PL12", 1});
  const std::int32_t inside = AddInnerText(0, {50, 25}, "M", 10);
  doc.ReplaceElement(inside, *doc.GetElement(inside), engine::MakeAttributes(0, 4, 1, 1));
  const std::int32_t crossing = AddInnerText(0, {95, 10}, "N", 10);
  doc.ReplaceElement(crossing, *doc.GetElement(crossing), engine::MakeAttributes(0, 5, 1, 1));
  std::vector<std::int32_t>& contained = tally.PlateTable[0].ContainedElementIds;
  contained.erase(std::find(contained.begin(), contained.end(), crossing));
  GroupEach();
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  RunOrderSheet(Layout2Style(), 0, 0, tally, settings, table, cells);
  // Cell 30 x 8 less 1 on every side: 28 / 100 against 6 / 50, so the scale is 0.12.
  std::map<std::string, std::vector<int>> colours;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    const std::string text = platform::ToHalfWidth(el->TextString());
    if (el->Kind() != engine::kKindText || (text != "M" && text != "N")) continue;
    colours[text].push_back(doc.GetAttributes(id)->Colour());
    EXPECT_NEAR(el->TextAttributes().Height(), 1.2, 1e-9) << text;
  }
  EXPECT_EQ(colours["M"], (std::vector<int>{4}));
  EXPECT_EQ(colours["N"], (std::vector<int>{8}));
}

// Every text of a layout-2 sheet is in the second font with full-width characters: the
// template's, the row's, the total, and the notes joined at anchor 10. The plate's notes are in
// the second font themselves, so that their copies in the figure cell are too.
TEST_F(OrderSheetTest, Layout2DrawsEveryTextInTheSecondFontFullWidth) {
  AddRect(0, 0, 100, 50, {"G1", "SN490B", 12, "PL12", 1});
  for (const auto& [x, note] : {std::pair{10.0, "SN490B"}, {30.0, "PL-12"}, {50.0, "1枚"}}) {
    const std::int32_t id = AddInnerText(0, {x, 25}, note, 2);
    doc.ReplaceElement(id, *doc.GetElement(id), engine::MakeAttributes(0, 2, 1, 2));
  }
  GroupEach();
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  RunOrderSheet(Layout2Style(), 0, 0, tally, settings, table, cells);
  EXPECT_EQ(TextsAt(before, 90, 251.5), (std::vector<std::string>{"ＳＮ４９０Ｂ"}));
  EXPECT_EQ(TextsAt(before, 100, 251.5), (std::vector<std::string>{"ＰＬ－１２　１枚"}));
  int texts = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    ++texts;
    SCOPED_TRACE(el->TextString());
    EXPECT_EQ(doc.GetAttributes(id)->FontIndex(), 2);
    EXPECT_EQ(el->TextString(), platform::ToFullWidth(el->TextString()));
  }
  EXPECT_GT(texts, 10);
}

TEST_F(OrderSheetTest, TemplateWithoutRowsPerPageIsRefused) {
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  boxes.Expect("ｴﾗｰ", ParameterFaultMessage(SheetParameter::kRowsPerPage, ParameterFault::kMissing),
               ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  // Through the dispatcher: layout 3 with the (empty) loaded template.
  settings.layout_number = 3;
  double x = 0, y = 0;
  DispatchOutput(x, y, tally, settings, {});
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
}

TEST(SheetDateTest, EraFollowsTheDate) {
  struct Case {
    const char* typed;
    const char* shown;
  } const kCases[] = {
      {"2018/04/05", "平成30年04月05日"}, {"2019/04/30", "平成31年04月30日"},
      {"2019/05/01", "令和1年05月01日"},  {"2020/04/05", "令和2年04月05日"},
      {"1989/01/08", "平成1年01月08日"},  {"1989/01/07", "1989/01/07"},
      {"2019/4/5", "2019/4/5"},           {"令和元年", "令和元年"},
      {"20x9/05/01", "20x9/05/01"},       {"2019/05/1", "2019/05/1"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SheetDateText(c.typed, true), c.shown) << c.typed;
    EXPECT_EQ(SheetDateText(c.typed, false), c.typed) << c.typed;
  }
}

// A row height written with its unit still spaces the rows; a plate far beyond 10^7 is fitted
// into its cell like one at the origin.
TEST_F(OrderSheetTest, RowHeightWithUnitAndFarPlatesAreFitted) {
  for (auto& e : table) {
    if (e.Text == "$行高さ=10") e.Text = "$行高さ=10mm";
  }
  const double far = 2e7;
  AddRect(0, 0, 100, 50, {"G1"});
  AddRect(far, far, 100, 50, {"G2"});
  AddRect(-far, -far, 100, 50, {"G3"});
  GroupEach();
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
  std::vector<std::string> names;
  for (int row = 0; row < 3; ++row) {
    const std::vector<std::string> at = TextsAt(before, 10, 251.5 - 10.0 * row);
    ASSERT_EQ(at.size(), 1u) << row;
    names.push_back(at[0]);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"G1", "G2", "G3"}));
  // Each outline is 100 x 50 scaled by 0.12 (cell 30 x 8 less 1 on every side), centred on the
  // figure cell of its row.
  std::vector<double> min_x(3, 1e300), max_x(3, -1e300), min_y(3, 1e300), max_y(3, -1e300);
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() != engine::kKindLine || doc.GetAttributes(id)->Colour() != 3) continue;
    const int row = static_cast<int>(std::lround((251.5 - el->StartY()) / 10));
    ASSERT_TRUE(row >= 0 && row < 3);
    for (const double x : {el->StartX(), el->EndX()}) {
      min_x[row] = std::min(min_x[row], x);
      max_x[row] = std::max(max_x[row], x);
    }
    for (const double y : {el->StartY(), el->EndY()}) {
      min_y[row] = std::min(min_y[row], y);
      max_y[row] = std::max(max_y[row], y);
    }
  }
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(max_x[row] - min_x[row], 12, 1e-6);
    EXPECT_NEAR(max_y[row] - min_y[row], 6, 1e-6);
    EXPECT_NEAR((max_x[row] + min_x[row]) / 2, 120, 1e-6);
    EXPECT_NEAR((max_y[row] + min_y[row]) / 2, 251.5 - 10.0 * row, 1e-6);
  }
}

// Layout 3's size text pads short numbers and keeps long ones whole.
TEST_F(OrderSheetTest, Layout3SizeTextNeverCutsANumber) {
  struct Case {
    double w, h, thickness;
    const char* want;
  } const kCases[] = {
      {350, 200, 12, "ＰＬ１２ｘ　２００　ｘ　３５０"},
      {12000, 200, 12, "ＰＬ１２ｘ　２００　ｘ１２０００"},
      {20000, 15000, 100, "ＰＬ１００ｘ１５０００　ｘ２００００"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    tally = {};
    AddRect(0, 0, c.w, c.h,
            {"G1", "SS400", c.thickness, "PL" + platform::FormatNumber(c.thickness)});
    GroupEach();
    ExpectDone();
    const std::int32_t before = doc.ElementCount();
    RunOrderSheet(Layout3Style(), 0, 0, tally, settings, table, cells);
    EXPECT_EQ(TextsAt(before, 50, 251.5), (std::vector<std::string>{c.want}));
  }
}

// An empty keyword never matches; the other keywords of its list still do.
TEST_F(OrderSheetTest, Layout3EmptyKeywordsMarkNothing) {
  struct Case {
    std::vector<std::string> bevel;
    const char* text;
    bool marked;
  } const kCases[] = {
      {{""}, "ﾒﾓ", false},          {{"", "開先"}, "ﾒﾓ", false}, {{"", "開先"}, "開先あり", true},
      {{"ｶｲｻｷ"}, "カイサキ", true}, {{"開先"}, "　", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    tally = {};
    AddRect(0, 0, 100, 50, {"G1"});
    const std::int32_t note = AddInnerText(0, {20, 20}, c.text);
    doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 4, 1, 1));
    GroupEach();
    settings.bevel_keywords = c.bevel;
    ExpectDone();
    const std::int32_t before = doc.ElementCount();
    RunOrderSheet(Layout3Style(), 0, 0, tally, settings, table, cells);
    EXPECT_EQ(TextsAt(before, 160, 251.5).size(), c.marked ? 1u : 0u);
  }
}

// A spreadsheet page block holds 18 item rows: a run for the spreadsheet with more rows a page
// warns once before it draws, and draws all the same.
TEST_F(OrderSheetTest, RowsBeyondTheSpreadsheetBlockAreWarnedAbout) {
  struct Case {
    const OrderSheetStyle& style;
    const char* rows;
    const char* target;
    bool warned;
  } const kCases[] = {
      {Layout1Style(), "$行数=19", "図面とｴｸｾﾙ", true},
      {Layout2Style(), "$行数=19", "ｴｸｾﾙ", true},
      {Layout1Style(), "$行数=18", "図面とｴｸｾﾙ", false},
      {Layout1Style(), "$行数=19", "図面", false},
      {Layout3Style(), "$行数=19", "図面とｴｸｾﾙ", false},  // no cells
  };
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.rows) + c.target);
    for (auto& e : table) {
      if (e.Text.starts_with("$行数=")) e.Text = c.rows;
    }
    settings.output_target = c.target;
    SetTarget(c.target);
    if (c.warned) boxes.Expect("警告", kSpreadsheetRowsMessage, ui::Answer::kOk);
    const bool file = std::string(c.target).find("ｴｸｾﾙ") != std::string::npos;
    boxes.Expect("確認", file ? kSheetFileDoneMessage : kSheetDoneMessage, ui::Answer::kOk);
    EXPECT_TRUE(RunOrderSheet(c.style, 0, 0, tally, settings, table, cells).drawn);
    EXPECT_TRUE(boxes.Pending().empty());
  }
}

// A drawing call that fails midway leaves no group open, uses up the block number and puts the
// font and text style back.
TEST_F(OrderSheetTest, AFailingRunClosesItsGroupsAndRestoresTheRunState) {
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  Globals().SheetFontName = "前のﾌｫﾝﾄ";
  Globals().TextStyleFlag = 0;
  OrderSheetHooks hooks;
  hooks.on_placeholder = [](const Placeholder&, std::size_t, double, double) {
    Globals().TextStyleFlag = -1;
    throw std::runtime_error("engine call failed");
  };
  for (const OrderSheetStyle* style : {&Layout1Style(), &Layout3Style()}) {
    const std::int32_t block = Globals().OutputBlockCounter;
    EXPECT_THROW(RunOrderSheet(*style, 0, 0, tally, settings, table, cells, hooks),
                 std::runtime_error);
    EXPECT_TRUE(doc.OpenGroups().empty());
    EXPECT_EQ(Globals().OutputBlockCounter, block + 1);
    EXPECT_EQ(Globals().SheetFontName, "前のﾌｫﾝﾄ");
    EXPECT_EQ(Globals().TextStyleFlag, 0);
  }
}

// The hooks see every template line drawn and each placeholder's place on the page, also of a
// placeholder that has no value and vanishes.
TEST_F(OrderSheetTest, HooksSeeTemplateLinesAndPlaceholders) {
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  OrderSheetStyle style = Layout1Style();
  style.placeholders.push_back({"$ﾒｯｷ", HeaderField::kNone});
  table.push_back(TemplateText("$ﾒｯｷ", 50, 100));
  std::vector<std::int32_t> lines;
  std::vector<std::string> markers;
  OrderSheetHooks hooks;
  hooks.on_template_line = [&](std::int32_t id) { lines.push_back(id); };
  hooks.on_placeholder = [&](const Placeholder& p, std::size_t index, double x, double y) {
    EXPECT_NE(table[index].Text.find(p.marker), std::string::npos);
    markers.push_back(p.marker + ("@" + platform::FormatNumber(x)) + "," +
                      platform::FormatNumber(y));
  };
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  RunOrderSheet(style, 1000, 500, tally, settings, table, cells, hooks);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(doc.PeekElement(lines[0])->Kind(), engine::kKindLine);
  EXPECT_EQ(markers,
            (std::vector<std::string>{"$工事名@1010,770", "$作成日@1200,770", "$ﾒｯｷ@1050,600"}));
  EXPECT_TRUE(TextsAt(before, 1050, 600).empty());
}

// Placeholders compared as the whole text or in half width; the first entry that matches wins.
TEST_F(OrderSheetTest, PlaceholderEntriesMatchByTheirRule) {
  OrderSheetStyle style;
  style.placeholders = {{"$頁", HeaderField::kPageNumber, PlaceholderMatch::kEquals},
                        {"$工事名", HeaderField::kProjectName, PlaceholderMatch::kContains,
                         PlaceholderText::kHalfWidth},
                        {"$作成者", HeaderField::kAuthor}};
  style.accepts_wide_dollar = true;
  settings.author = "著";
  struct Case {
    const char* text;
    const char* want;
  } const kCases[] = {
      {"$頁", "2"},      {"$頁 ", ""},     {"＄工事名", "工事A"},
      {"$作成者", "著"}, {"＄作成者", ""}, {"$頁$作成者", "著"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FillHeaderPlaceholder(style, settings, c.text, 1), c.want) << c.text;
  }
}

// Bad plates and groups: a group without members, a zero-width plate, an empty part name and a
// count past 32 767 all draw their rows (or skip them) without a crash.
TEST_F(OrderSheetTest, BadGroupsAndPlatesGiveDefinedRows) {
  AddRect(0, 0, 100, 50, {"", "SS400", 12, "PL12", 40000});
  AddPolygon({{300, 0}, {400, 0}, {300, 0}}, {"G2"});  // no width
  tally.PartGroups.push_back({});
  GroupEach();
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
  EXPECT_TRUE(run.drawn);
  EXPECT_EQ(TextsAt(before, 150, 251.5), (std::vector<std::string>{"40000枚"}));
  std::map<int, std::string> row29;
  for (const Cell& c : cells.Cells()) {
    if (c.row == 29) row29[c.column] = c.text;
  }
  EXPECT_EQ(row29.count(1), 1u);
  EXPECT_EQ(row29[1], "");
}

// The print area can be given less the template margin, with its point in a colour of the
// layout's choice.
TEST_F(OrderSheetTest, PrintAreaLessMarginAndPointColour) {
  table.push_back(TemplateText("$余白=10", 0, 260));
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  OrderSheetStyle style = Layout1Style();
  style.print_area_less_margin = true;
  style.print_area_colour = 5;
  ExpectDone();
  const OrderSheetRun run = RunOrderSheet(style, 0, 0, tally, settings, table, cells);
  EXPECT_EQ(run.print_area_name, "PArea,1 [],410,287,0,0");
  int points = 0;
  for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindPoint) {
      ++points;
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 5);
    }
  }
  EXPECT_EQ(points, 1);
}

// A run for the spreadsheet alone pictures each row as a run that also draws would, and leaves
// the drawing and its undo history as they were.
TEST_F(OrderSheetTest, SpreadsheetOnlyRowPicturesMatchTheDrawnOnes) {
  engine.SetDrawingFiles(engine::DefaultDrawingFiles());
  ASSERT_TRUE(platform::CreateFolders(platform::JoinPath(folder.path(), "frm")));
  AddRect(0, 0, 100, 50, {"G1"});
  AddRect(200, 0, 100, 50, {"G2"});
  GroupEach();
  const auto pictures = [&] {
    std::vector<std::string> out;
    for (const Cell& c : cells.Cells()) {
      if (c.column == 17) out.push_back(platform::ReadFile(c.text).value_or(""));
    }
    return out;
  };
  settings.output_target = "ｴｸｾﾙ";
  SetTarget("ｴｸｾﾙ");
  const std::int32_t elements = doc.ElementCount();
  doc.ClearUndoHistory();
  boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
  RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
  EXPECT_EQ(doc.ElementCount(), elements);
  EXPECT_FALSE(doc.CanUndo());
  const std::vector<std::string> alone = pictures();
  settings.output_target = "図面とｴｸｾﾙ";
  SetTarget("図面とｴｸｾﾙ");
  boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
  RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
  const std::vector<std::string> drawn = pictures();
  ASSERT_EQ(alone.size(), 2u);
  const engine::EngineRect region = engine::MakeRect(0, 0, 33.5, 9);
  const std::string empty = engine::io::WriteEmf({}, {region, 100.0}).value_or("");
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(alone[i].size(), empty.size());  // the row's outline and texts are in it
    EXPECT_EQ(alone[i], drawn[i]);
  }
}

// The row pictures of a spreadsheet run in the program folder's "frm", with the paths the cells
// name.
class RowPicturesTest : public OrderSheetTest {
 protected:
  RowPicturesTest() {
    engine.SetDrawingFiles(engine::DefaultDrawingFiles());
    EXPECT_TRUE(platform::CreateFolders(frm));
    for (int k = 0; k < 3; ++k) AddRect(200.0 * k, 0, 100, 50, {"G" + std::to_string(k + 1)});
    GroupEach();
    settings.output_target = "ｴｸｾﾙ";
    SetTarget("ｴｸｾﾙ");
  }
  std::vector<std::string> Run() {
    boxes.Expect("確認", kSheetFileDoneMessage, ui::Answer::kOk);
    RunOrderSheet(Layout1Style(), 0, 0, tally, settings, table, cells);
    std::vector<std::string> paths;
    for (const Cell& c : cells.Cells()) {
      if (c.column == 17) paths.push_back(c.text);
    }
    return paths;
  }
  // The names in "frm", sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(frm)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::string frm = platform::JoinPath(folder.path(), "frm");
};

// The pictures go to the disk together once the rows are drawn, as the per-plate files do: when
// the first is put in place under its name, every picture of the run is written already.
TEST_F(RowPicturesTest, AreAllWrittenBeforeTheFirstIsPutInPlace) {
  std::vector<std::size_t> files_at_put;
  platform::SetAfterRenameForTesting(
      [&](const std::string&) { files_at_put.push_back(Names().size()); });
  const std::vector<std::string> paths = Run();
  platform::SetAfterRenameForTesting({});
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(files_at_put, (std::vector<std::size_t>{3, 3, 3}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"d29.EMF", "d30.EMF", "d31.EMF"}));
  EXPECT_TRUE(front_end.errors.empty());
}

// Every picture that can be written is, whatever became of another; a row whose picture could
// not be written names none, so an older picture under its name (another run's) is never taken
// for this run's. One box names the first failure and every row left without its picture. Nothing
// is left half written: no temporary file beside a picture, and an old picture stays whole.
TEST_F(RowPicturesTest, APictureThatFailsLeavesItsRowUnnamedAndTheOthersWritten) {
  const std::vector<std::string> paths = Run();
  ASSERT_EQ(paths.size(), 3u);
  std::vector<std::string> fresh;
  for (const std::string& p : paths) fresh.push_back(platform::ReadFile(p).value_or(""));
  ASSERT_FALSE(fresh[0].empty());
  struct Case {
    const char* what;
    std::function<void()> block;  // makes the pictures fail
    std::optional<std::size_t> size_limit;
    std::vector<bool> written;  // each picture, new; else as it was
    std::size_t reported;       // the picture the box names
    const char* rows;
  };
  const Case cases[] = {
      {"every picture failing as it is written out (a size limit)",
       {},
       16,
       {false, false, false},
       0,
       "29～31"},
      {"a folder in the second's place, refused as it is staged",
       [&] {
         ASSERT_TRUE(platform::DeleteFile(paths[1]));
         ASSERT_TRUE(platform::CreateFolders(paths[1]));
       },
       std::nullopt,
       {true, false, true},
       1,
       "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front_end.errors.clear();
    for (const std::string& p : paths) {
      if (!platform::FolderExists(p)) {
        ASSERT_TRUE(platform::WriteFileKeepingOldBytes(p, "old"));
      }
    }
    if (c.block) c.block();
    std::vector<std::string> named;
    {
      std::optional<testing::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(*c.size_limit);
      named = Run();
    }
    std::vector<std::string> expected_named;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (c.written[i]) expected_named.push_back(paths[i]);
    }
    EXPECT_EQ(named, expected_named);
    ASSERT_EQ(front_end.errors.size(), 1u);
    const std::string& box = front_end.errors[0];
    EXPECT_NE(box.find("保存できませんでした: " + paths[c.reported] + "\n"), std::string::npos)
        << box;
    EXPECT_TRUE(box.ends_with(std::string("\n") + kRowsWithoutPictureMessage + c.rows)) << box;
    EXPECT_EQ(Names(), (std::vector<std::string>{"d29.EMF", "d30.EMF", "d31.EMF"}));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (platform::FolderExists(paths[i])) continue;
      EXPECT_EQ(platform::ReadFile(paths[i]), c.written[i] ? fresh[i] : "old") << paths[i];
    }
  }
}

// Templates with odd texts still give whole sheets: without a figure cell the rows have no
// sketch; an anchor number past 99 is no anchor; a turned anchor text anchors its column all the
// same (column texts are drawn level).
TEST_F(OrderSheetTest, OddTemplatesGiveDefinedSheets) {
  struct Case {
    const char* name;
    std::function<void(std::vector<TemplateEntity>&)> change;
    int outline_lines;
    bool name_at_anchor;
  } const kCases[] = {
      {"no figure cell",
       [](std::vector<TemplateEntity>& t) {
         std::erase_if(t, [](const TemplateEntity& e) { return e.Text.starts_with("$図形"); });
       },
       0, true},
      {"anchor 150",
       [](std::vector<TemplateEntity>& t) { t.push_back(TemplateText("$150", 0, 0)); }, 4, true},
      {"turned anchor",
       [](std::vector<TemplateEntity>& t) {
         for (auto& e : t) {
           if (e.Text == "$1") e.TextAngle = 1.5707963267948966;
         }
       },
       4, true},
      {"no anchor 1",
       [](std::vector<TemplateEntity>& t) {
         std::erase_if(t, [](const TemplateEntity& e) { return e.Text == "$1"; });
       },
       4, false},
  };
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<TemplateEntity> t = SheetTemplate();
    c.change(t);
    ExpectDone();
    const std::int32_t before = doc.ElementCount();
    EXPECT_TRUE(RunOrderSheet(Layout1Style(), 0, 0, tally, settings, t, cells).drawn);
    int outline = 0;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      outline += el->Kind() == engine::kKindLine && doc.GetAttributes(id)->Colour() == 3;
    }
    EXPECT_EQ(outline, c.outline_lines);
    EXPECT_EQ(TextsAt(before, 10, 251.5).size(), c.name_at_anchor ? 1u : 0u);
    EXPECT_TRUE(doc.OpenGroups().empty());
  }
}

}  // namespace
}  // namespace zelvart
