// The sheet templates shipped in install/frm/: each loads through the template loader and fits
// the layout that draws it (sheet parameters, column anchors on the first row, every header
// placeholder once, the page total inside the frame), and a run on it keeps every drawn element
// on its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/text_box.h"
#include "platform/text.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/layouts/plate_list_layouts.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

struct Shipped {
  const char* name;  // file name in frm/ without ".zrw"
  const OrderSheetStyle& style;
  // The anchors of the layout's own marks from the plate's texts; none: the frame's marks and
  // its colour-2 notes at 9 and 10.
  std::set<int> own_marks = {};
};

std::vector<Shipped> ShippedTemplates() {
  return {{"f1-1", Layout1Style()}, {"f2-1", Layout2Style()},
          {"f3-1", Layout3Style()}, {"f4-3", Layout3Style()},
          {"f6-1", Layout6Style()}, {"f8-1", Layout8Style(), {16, 18, 20, 21}},
          {"f9-1", Layout9Style()}};
}

// The column anchors a layout writes its rows at.
std::set<int> AnchorsOf(const Shipped& t) {
  const OrderSheetStyle& s = t.style;
  std::set<int> n = {1, 2, 5, 11, 12, 15};
  if (t.own_marks.empty()) n.insert({9, 10});
  n.insert(t.own_marks.begin(), t.own_marks.end());
  if (s.columns == ItemColumns::kList) n.insert({3, 4, 6, 7, 13, 14});
  if (s.columns == ItemColumns::kCombined) {
    n.insert(17);
    for (const bool rectangle : {true, false}) {
      if (!s.combined.shape_mark) n.insert(rectangle ? 19 : 18);
      if (s.combined.shape_mark && s.combined.shape_mark(rectangle)) {
        n.insert(*s.combined.shape_mark(rectangle));
      }
    }
  }
  if (s.list_row.marks) {  // a plate with every mark the layout's row rules give
    PlateRecord marked;
    marked.HasBevel = 1;
    marked.HasHole = 1;
    s.list_row.marks(marked, [&n](int anchor, const std::string&) { n.insert(anchor); });
  }
  for (const KeywordMark& mark : s.keyword_marks) n.insert(mark.anchor);
  return n;
}

class ShippedTemplateTest : public testing::SheetsTest {
 protected:
  // The template table of frm/<name>.zrw in the shipped program folder.
  std::vector<TemplateEntity> Load(const std::string& name) {
    ClearTemplateTable();
    const TemplateLoadResult r =
        LoadSheetTemplateFrom(engine, "切板発注書 $" + name, ZELVART_INSTALL_DIR, nullptr);
    EXPECT_EQ(r.outcome, TemplateLoadOutcome::kLoaded) << r.path;
    EXPECT_EQ(engine.ActiveDocument(), &doc);
    return TemplateTable();
  }
};

TEST_F(ShippedTemplateTest, EachTemplateFitsItsLayout) {
  for (const Shipped& t : ShippedTemplates()) {
    SCOPED_TRACE(t.name);
    const std::vector<TemplateEntity> table = Load(t.name);
    ASSERT_FALSE(table.empty());
    const TemplateParameters p = ReadTemplateParameters(table, 1, t.style.parameter_gate);
    EXPECT_EQ(p.SheetWidth(), 420);
    EXPECT_EQ(p.SheetHeight(), 297);
    EXPECT_EQ(p.RowsPerPage(), 15);
    EXPECT_EQ(p.RowHeight(), 12);
    EXPECT_EQ(p.FigureCellWidth(), 34.5);
    EXPECT_EQ(p.FigureCellHeight(), 11);

    // The frame: the extent of the lines inside the sheet.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const TemplateEntity& e : table) {
      if (e.Kind != 2) continue;
      left = std::min({left, e.X1, e.X2});
      right = std::max({right, e.X1, e.X2});
      bottom = std::min({bottom, e.Y1, e.Y2});
      top = std::max({top, e.Y1, e.Y2});
    }
    EXPECT_GE(left, 0);
    EXPECT_LE(right, p.SheetWidth());
    EXPECT_GE(bottom, 0);
    EXPECT_LE(top, p.SheetHeight());

    // Every anchor the layout writes at, on one first row inside the frame; the figure cell
    // centred on its anchor and no higher than a row.
    const double first_row = p.Anchors[12].Y;
    for (int n : AnchorsOf(t)) {
      SCOPED_TRACE(n);
      const ColumnAnchor& a = p.Anchors[static_cast<std::size_t>(n)];
      EXPECT_GT(a.Height, 0) << "no anchor $" << n;
      EXPECT_EQ(a.Y, first_row);
      EXPECT_GT(a.X, left);
      EXPECT_LT(a.X, right);
    }
    EXPECT_EQ(p.Anchors[12].HAlign, 1);
    EXPECT_EQ(p.Anchors[12].VAlign, 1);
    EXPECT_LE(p.FigureCellHeight(), p.RowHeight());
    // The page total goes one page of rows below anchor 11: still inside the frame, on the
    // row of a 合計 caption.
    const double total_y = p.Anchors[11].Y - p.RowsPerPage() * p.RowHeight();
    EXPECT_GT(total_y - p.RowHeight() / 2, bottom);
    bool caption = false;
    for (const TemplateEntity& e : table) {
      if (e.Kind == 6 && e.Text == "合計") {
        caption = std::min(e.Y1, e.Y2) < total_y && total_y < std::max(e.Y1, e.Y2);
      }
    }
    EXPECT_TRUE(caption) << "no 合計 on the total row";

    // Texts: the title, each placeholder of the layout exactly once, the sheet parameters
    // outside the sheet, and nothing that is a placeholder of no layout.
    int titles = 0;
    std::vector<int> found(t.style.placeholders.size(), 0);
    for (const TemplateEntity& e : table) {
      if (e.Kind != 6) continue;
      if (e.Text == "切板発注書") ++titles;
      for (std::size_t i = 0; i < found.size(); ++i) {
        if (e.Text.find(t.style.placeholders[i].marker) != std::string::npos) ++found[i];
      }
      if (e.Text.find('=') != std::string::npos) {
        EXPECT_GT(std::min(e.X1, e.X2), p.SheetWidth()) << e.Text << " prints";
      }
    }
    EXPECT_EQ(titles, 1);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i], 1) << t.style.placeholders[i].marker;
    }
  }
}

TEST_F(ShippedTemplateTest, StampTextIsWrittenDownwards) {
  for (const char* name : {"f3-1", "f4-3", "f6-1", "f8-1"}) {
    SCOPED_TRACE(name);
    int vertical = 0;
    for (const TemplateEntity& e : Load(name)) {
      if (e.Kind == 6 && engine::ConstantsObject().FormatFlag(e.TextFormat)) {
        EXPECT_TRUE(e.Text == "＄担当" || e.Text == "＄現寸") << e.Text;
        ++vertical;
      }
    }
    EXPECT_EQ(vertical, 1);
  }
}

// The tables of the layout-5 sheets: a rule over and under every row, across the whole table
// (f5-3 is drawn in tenths of a millimetre).
TEST_F(ShippedTemplateTest, Layout5TablesRuleEveryRow) {
  struct Table {
    const char* name;
    double left, right, top, pitch;
    int rows;
  };
  for (const Table& t : {Table{"f5-1", 10, 410, 226, 20, 10}, Table{"f5-2", 10, 410, 226, 10, 20},
                         Table{"f5-3", 100, 4100, 2260, 100, 20}}) {
    SCOPED_TRACE(t.name);
    const std::vector<TemplateEntity> table = Load(t.name);
    const TemplateParameters p = ReadTemplateParameters(table, 1, DollarGate::kStored);
    EXPECT_EQ(p.RowsPerPage(), t.rows);
    EXPECT_EQ(p.RowHeight(), t.pitch);
    for (int k = 0; k <= t.rows; ++k) {
      const double y = t.top - k * t.pitch;
      const bool ruled = std::any_of(table.begin(), table.end(), [&](const TemplateEntity& e) {
        return e.Kind == 2 && e.Y1 == y && e.Y2 == y && std::min(e.X1, e.X2) == t.left &&
               std::max(e.X1, e.X2) == t.right;
      });
      EXPECT_TRUE(ruled) << "no rule at y " << y;
    }
  }
}

// Sixteen plates in a drawing at scale 1: two pages going down. Every element the run adds lies
// on one of the two sheets; the sheet parameters and the anchors never show.
TEST_F(ShippedTemplateTest, ARunKeepsEverythingOnItsPages) {
  for (int i = 0; i < 16; ++i) {
    AddRect(200.0 * (i % 4), -150.0 * (i / 4), 120 + i, 60, {"G" + std::to_string(i + 1)});
  }
  GroupEach();
  settings.project_name = "工事A";
  settings.person_in_charge = "タナカ";
  settings.page_direction = "下";
  for (const Shipped& t : ShippedTemplates()) {
    SCOPED_TRACE(t.name);
    const std::vector<TemplateEntity> table = Load(t.name);
    settings.layout_number = std::string(t.name) == "f4-3" ? 4 : t.style.layout;
    const std::int32_t before = doc.ElementCount();
    CellList cells;
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    const OrderSheetRun run = RunOrderSheet(t.style, 1000, 0, tally, settings, table, cells);
    ASSERT_TRUE(run.drawn);
    EXPECT_EQ(run.pages, 2);
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr) continue;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (el->Kind() == engine::kKindText) {
        EXPECT_EQ(el->TextString().find('$'), std::string::npos) << el->TextString();
        if (el->TextAttributes().Height() == 0) continue;  // purged after the run
        const auto box = engine::TextBoxVertices(el->TextAttributes());
        x1 = std::min(box[0].x, box[8].x);
        x2 = std::max(box[0].x, box[8].x);
        y1 = std::min(box[0].y, box[8].y);
        y2 = std::max(box[0].y, box[8].y);
      } else if (el->Kind() == engine::kKindLine) {
        x1 = std::min(el->StartX(), el->EndX());
        x2 = std::max(el->StartX(), el->EndX());
        y1 = std::min(el->StartY(), el->EndY());
        y2 = std::max(el->StartY(), el->EndY());
      } else {
        continue;
      }
      // Pages at (1000, 0) and (1000, -297).
      EXPECT_GE(x1, 1000) << id;
      EXPECT_LE(x2, 1420) << id;
      EXPECT_GE(y1, -297) << id;
      EXPECT_LE(y2, 297) << id;
      EXPECT_FALSE(y1 < 0 && y2 > 0) << id << " crosses the page edge";
    }
  }
}

// A plate with three notes: the first at anchor 9, the other two as one text at anchor 10,
// narrowed (never lowered) to stay inside its cell; no text of the sheet lies over a note.
TEST_F(ShippedTemplateTest, SeveralNotesOfAPlateStayReadable) {
  const std::int32_t plate = AddRect(0, 0, 300, 200, {"G1"});
  GroupEach();
  const std::vector<std::string> notes = {"開先加工", "孔明け φ22 8箇所", "現場溶接 裏当て金付"};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    AddInnerText(plate, {20, 150 - 40.0 * static_cast<double>(i)}, notes[i]);
  }
  for (const Shipped& t : ShippedTemplates()) {
    if (!t.own_marks.empty()) continue;  // layout 8 reads its texts for marks of its own
    SCOPED_TRACE(t.name);
    const std::vector<TemplateEntity> table = Load(t.name);
    settings.layout_number = std::string(t.name) == "f4-3" ? 4 : t.style.layout;
    const TemplateParameters p = ReadTemplateParameters(table, 1, t.style.parameter_gate);
    const std::int32_t before = doc.ElementCount();
    CellList cells;
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    ASSERT_TRUE(RunOrderSheet(t.style, 1000, 0, tally, settings, table, cells).drawn);

    struct Box {
      std::string text;
      double x1, y1, x2, y2;
    };
    std::vector<Box> texts;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& a = el->TextAttributes();
      if (a.Height() == 0 || el->TextString().empty()) continue;
      const auto v = engine::TextBoxVertices(a);
      // The plate's texts in its sketch, in the figure cell's column, are the picture.
      if (std::abs((v[0].x + v[8].x) / 2 - (1000 + p.Anchors[12].X)) < p.FigureCellWidth() / 2) {
        continue;
      }
      texts.push_back({el->TextString(), std::min(v[0].x, v[8].x), std::min(v[0].y, v[8].y),
                       std::max(v[0].x, v[8].x), std::max(v[0].y, v[8].y)});
      if (el->TextString().find("孔明け") != std::string::npos) {
        // The later notes, joined, at anchor 10 in the anchor's height.
        EXPECT_EQ(platform::ToHalfWidth(el->TextString()),
                  platform::ToHalfWidth(notes[1] + "　" + notes[2]));
        EXPECT_DOUBLE_EQ(a.Height(), p.Anchors[10].Height);
        EXPECT_LT(a.Width(), p.Anchors[10].Width) << "not narrowed";
      }
    }
    int found = 0;
    std::vector<bool> note(texts.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (const std::string& n : notes) {
        if (platform::ToHalfWidth(texts[i].text).find(platform::ToHalfWidth(n)) !=
            std::string::npos) {
          ++found;
          note[i] = true;
        }
      }
    }
    EXPECT_EQ(found, 3) << "each note once";
    // No text of the sheet lies over a note.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        if (!note[i] && !note[j]) continue;
        const Box& a = texts[i];
        const Box& b = texts[j];
        const bool apart = a.x2 <= b.x1 + 1e-6 || b.x2 <= a.x1 + 1e-6 || a.y2 <= b.y1 + 1e-6 ||
                           b.y2 <= a.y1 + 1e-6;
        EXPECT_TRUE(apart) << "\"" << a.text << "\" over \"" << b.text << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace zelvart
