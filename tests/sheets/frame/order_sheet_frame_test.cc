// Tests of the order-sheet frame and the list layouts 1 to 3: template parameters, header
// placeholders, pages, item rows, page totals, cells and items.
#include "sheets/frame/order_sheet_frame.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/text_format.h"
#include "platform/text.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

TemplateEntity TemplateText(const std::string& text, double x, double y, int h = 0, int v = 0,
                            int colour = 7, double height = 3) {
  TemplateEntity e;
  e.Kind = 6;
  e.Text = text;
  e.X1 = x;
  e.Y1 = y;
  e.X2 = x + 10;
  e.Y2 = y + height;
  e.HAlign = static_cast<std::int16_t>(h);
  e.VAlign = static_cast<std::int16_t>(v);
  e.TextHeight = height;
  e.TextWidth = 1;
  e.Colour = static_cast<std::int16_t>(colour);
  return e;
}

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
  TemplateEntity line;
  line.Kind = 2;
  line.X1 = 0;
  line.Y1 = 0;
  line.X2 = 297;
  line.Y2 = 0;
  line.LineType = 1;
  line.Colour = 8;
  t.push_back(line);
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
  EXPECT_EQ(p.RowsPerPage, 18);
  EXPECT_EQ(p.SheetHeight, 297);
  EXPECT_EQ(p.SheetWidth, 420);
  EXPECT_EQ(p.FigureCellWidth, 1200);
  EXPECT_EQ(p.RowHeight, 0);
  EXPECT_EQ(p.Anchors[3].X, 20);  // (X2, Y2) for code 8
  EXPECT_EQ(p.Anchors[3].Y, 23);
  EXPECT_EQ(p.Anchors[3].Colour, 5);
  EXPECT_EQ(p.Anchors[4].X, 35);
  EXPECT_EQ(p.Anchors[4].Y, 41.5);
  EXPECT_EQ(p.Anchors[5].X, 2);  // the later text wins
  EXPECT_EQ(ReadTemplateParameters({TemplateText("$行数=18.5", 0, 0)}, 1).RowsPerPage, 18);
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
    const double values[] = {p.SheetHeight,         p.SheetWidth,      p.RowHeight,
                             double(p.RowsPerPage), p.FigureCellWidth, p.FigureCellHeight,
                             p.SheetMargin,         p.ColumnWidth,     p.Magnification};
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
          .RowsPerPage,
      0);
  // The anchor keeps its colour; a half-width gate reads full-width dollar signs too.
  const std::vector<TemplateEntity> wide = {TemplateText("＄行数＝15", 0, 0),
                                            TemplateText("＄３", 5, 5, 0, 0, 4)};
  EXPECT_EQ(ReadTemplateParameters(wide, 1).RowsPerPage, 0);
  const TemplateParameters half = ReadTemplateParameters(wide, 1, DollarGate::kHalfWidth);
  EXPECT_EQ(half.RowsPerPage, 15);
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
  EXPECT_TRUE(row29[17].ends_with("d29.EMF"));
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
// message come all the same; a row picture the engine cannot write is reported once.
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
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(front_end.errors.size(), 1u);  // the folder "frm" does not exist here
}

// Layout 2 draws the plate's own texts into the figure cell, turned and scaled with the plate.
TEST_F(OrderSheetTest, Layout2FigureCellTexts) {
  AddRect(0, 0, 100, 50, {"G1", "SS400", 12, "PL12", 1});
  const std::int32_t note = AddInnerText(0, {50, 25}, "M", 10);
  doc.ReplaceElement(note, *doc.GetElement(note), engine::MakeAttributes(0, 4, 1, 1));
  GroupEach();
  ExpectDone();
  const std::int32_t before = doc.ElementCount();
  RunOrderSheet(Layout2Style(), 0, 0, tally, settings, table, cells);
  // Cell 30 x 8 less 1 on every side: 28 / 100 against 6 / 50, so the scale is 0.12. The text
  // is inside the plate too, so the plate sketch copies it once more in its own colour.
  std::vector<int> colours;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el->Kind() != engine::kKindText || platform::ToHalfWidth(el->TextString()) != "M") {
      continue;
    }
    colours.push_back(doc.GetAttributes(id)->Colour());
    EXPECT_NEAR(el->TextAttributes().Height(), 1.2, 1e-9);
  }
  EXPECT_EQ(colours, (std::vector<int>{8, 4}));
}

TEST_F(OrderSheetTest, TemplateWithoutRowsPerPageIsRefused) {
  AddRect(0, 0, 100, 50, {"G1"});
  GroupEach();
  boxes.Expect("ｴﾗｰ", kRowsPerPageMissingMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  // Through the dispatcher: layout 3 with the (empty) loaded template.
  settings.layout_number = 3;
  double x = 0, y = 0;
  DispatchOutput(x, y, tally, settings, {});
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
}

}  // namespace
}  // namespace zelvart
