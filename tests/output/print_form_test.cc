// Tests of the print dialog: the list of print areas, the highlight, print runs (range, next-page
// question, several entries, preview, factor, PDF file without a printer, failures), the
// print-job window test and the Enter key.
#include "output/print_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_test_env.h"
#include "output/csv_save_form.h"
#include "output/drawing_changes.h"
#include "output/output_connection.h"
#include "output/print_job_window.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_request.h"
#include "sheets/frame/output_items.h"

namespace zelvart {
namespace {

class PrintFormTest : public testing::HostTest {
 protected:
  PrintFormTest() {
    SetTarget("図面");
    ConnectOutputDialogs();
    front_end.printer_name = "Office";
  }
  ~PrintFormTest() override { ClearPanelDialogOpeners(); }

  std::int32_t Line(double x1, double y1, double x2, double y2) {
    engine::EngineElement e;
    e.Define(x1, y1, x2, y2);
    return doc.AddElement(e, {});
  }
  void Item(const std::string& name) { WriteOutputItem(doc, name, 1, 1); }
  // Opens the dialog as the panel's button does; it activates at once.
  Print_Form& Open() {
    EXPECT_TRUE(OpenPanelDialog(kPrintDialog));
    Print_Form* form = forms.Loaded<Print_Form>();
    EXPECT_NE(form, nullptr);
    return *form;
  }
  bool IsOpen() const { return forms.Loaded<Print_Form>() != nullptr; }
  std::vector<double> PrintedX() const {
    std::vector<double> xs;
    for (const engine::PrintRequest& r : front_end.prints) xs.push_back(r.x);
    return xs;
  }
  std::vector<std::int32_t> Highlighted() const { return doc.GatherSignedEntys(1).Ids(); }

  engine::EngineDocument& doc = NewDrawing("a.zrw");
  const std::string kThreePages = "PArea,7 [A-1],420,297,0,0,1000,0,2000,0";
  const std::string kTwoPages = "PArea,8 [B],420,297,5000,0,6000,0";
};

TEST_F(PrintFormTest, ListsAreasAndHighlightsTheChosenOne) {
  const std::int32_t inside_first = Line(10, 10, 200, 200);
  const std::int32_t inside_second = Line(5010, 10, 5400, 200);
  Item("PArea,1,210,297,0,0");
  Item(kTwoPages);
  Item("PArea,5 [],420,297");
  Print_Form& form = Open();
  ASSERT_EQ(form.List1.ListCount(), 3);
  EXPECT_EQ(form.List1.List(0), "1" + std::string(30, ' ') + ",210,297,0,0");
  EXPECT_EQ(form.Combo1.Text(), "Office");
  EXPECT_TRUE(form.Activated());
  EXPECT_EQ(form.Text2.Text(), "1");
  std::vector<std::int32_t> marked = Highlighted();
  EXPECT_NE(std::find(marked.begin(), marked.end(), inside_first), marked.end());
  EXPECT_EQ(std::find(marked.begin(), marked.end(), inside_second), marked.end());

  form.List1.UserSelect(1);
  EXPECT_EQ(form.Text2.Text(), "2");
  marked = Highlighted();
  EXPECT_EQ(std::find(marked.begin(), marked.end(), inside_first), marked.end());
  EXPECT_NE(std::find(marked.begin(), marked.end(), inside_second), marked.end());
  const engine::ShownEntry* shown =
      engine.Shown().FindElement(engine.ActiveDocument(), inside_second);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->style, 2);
  EXPECT_EQ(engine.Shown().FindElement(engine.ActiveDocument(), inside_first), nullptr);

  // An entry without pages: no highlight, no crash, nothing to print.
  form.List1.UserSelect(2);
  EXPECT_EQ(form.Text2.Text(), "0");
  EXPECT_TRUE(Highlighted().empty());
  boxes.Expect("警告", kNoPageInRangeMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_TRUE(front_end.prints.empty());
  EXPECT_FALSE(IsOpen());
}

TEST_F(PrintFormTest, ClosingTakesTheHighlightBack) {
  Line(10, 10, 400, 200);
  Item(kTwoPages);
  Item("PArea,1,420,297,0,0");
  Print_Form& form = Open();
  form.List1.UserSelect(1);
  EXPECT_FALSE(Highlighted().empty());
  form.UserClose();
  EXPECT_TRUE(Highlighted().empty());
}

// A sheet is drawn at its exact base point; its print area names the page origins rounded (x to
// 0.1, y to 0.1, the parts list's y to whole units). The frame and the rules reach the area's
// right and top sides, or just past them where the rounding went down: they are highlighted with
// the rest of the sheet, and what lies a unit beyond it is not.
TEST_F(PrintFormTest, ASheetIsHighlightedToItsEdgesWhereverItsBasePointLies) {
  struct Case {
    const char* what;
    engine::Vec2 base;
    int y_decimals;
  };
  const Case cases[] = {
      {"both rounded down", {100.04, 200.04}, 1},
      {"both rounded up", {10100.06, 200.06}, 1},
      {"x down, y to whole units down", {20100.04, 200.4}, 0},
  };
  std::vector<std::vector<std::int32_t>> sheets;
  std::vector<std::int32_t> beyond;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto [x, y] = cases[i].base;
    sheets.push_back({
        Line(x + 10, y + 10, x + 410, y + 10),    // the frame
        Line(x + 410, y + 10, x + 410, y + 287),  //
        Line(x + 410, y + 287, x + 10, y + 287),  //
        Line(x + 10, y + 287, x + 10, y + 10),    //
        Line(x + 10, y + 200, x + 410, y + 200),  // a rule
        Line(x + 60, y + 10, x + 60, y + 200),    // a column line
    });
    beyond.push_back(Line(x + 411, y + 10, x + 411, y + 100));
    beyond.push_back(Line(x + 10, y + 288, x + 100, y + 288));
    Item(PrintAreaName(static_cast<std::int32_t>(i + 1), "S", 410, 287, {{x, y}},
                       cases[i].y_decimals));
  }
  Print_Form& form = Open();
  ASSERT_EQ(form.List1.ListCount(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    form.List1.UserSelect(static_cast<int>(i));
    const std::vector<std::int32_t> marked = Highlighted();
    EXPECT_EQ(marked, sheets[i]);
    for (std::int32_t id : beyond) EXPECT_EQ(std::count(marked.begin(), marked.end(), id), 0);
  }
}

// The dialog shows (and, in the window, paints) its list before the first highlight, which on a
// sheet over a big drawing takes a while; when the opening returns the highlight is there. The
// CSV dialog opens over the same list the same way.
TEST_F(PrintFormTest, TheListShowsBeforeTheFirstHighlight) {
  const std::int32_t inside = Line(10, 10, 200, 200);
  Item("PArea,1,210,297,0,0");
  struct Case {
    const char* dialog;
    ui::Form* (*loaded)(const ui::App&);
  };
  const Case cases[] = {
      {kPrintDialog, [](const ui::App& a) -> ui::Form* { return a.Loaded<Print_Form>(); }},
      {kCsvDialog, [](const ui::App& a) -> ui::Form* { return a.Loaded<CsvSave_Form>(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    struct Seen {
      bool shown = false;
      int listed = 0;
      std::size_t highlighted = 0;
    };
    std::optional<Seen> at_first_pump;
    loop.AtNextPump([&] {
      const ui::Form* form = c.loaded(forms);
      const auto* list = form ? form->FindAs<ui::ListBox>("List1") : nullptr;
      at_first_pump = Seen{form != nullptr && form->Visible(), list ? list->ListCount() : -1,
                           Highlighted().size()};
    });
    ASSERT_TRUE(OpenPanelDialog(c.dialog));
    ASSERT_TRUE(at_first_pump.has_value()) << "no pump while the dialog opened";
    EXPECT_TRUE(at_first_pump->shown);
    EXPECT_EQ(at_first_pump->listed, 1);
    EXPECT_EQ(at_first_pump->highlighted, 0u);
    const std::vector<std::int32_t> marked = Highlighted();
    EXPECT_NE(std::find(marked.begin(), marked.end(), inside), marked.end());
    ui::Form* form = c.loaded(forms);
    ASSERT_NE(form, nullptr);
    form->UserClose();
    EXPECT_TRUE(Highlighted().empty());
  }
}

// Another drawing shown while the dialog is open (no tick of the panel between): 印刷実行 lists
// that drawing's print areas and prints nothing; pressed again, it prints that drawing's pages.
TEST_F(PrintFormTest, AnotherDrawingShownIsListedBeforeAnythingIsPrinted) {
  Item(kThreePages);
  Print_Form& form = Open();
  engine::EngineDocument& other = NewDrawing("b.zrw");
  WriteOutputItem(other, kTwoPages, 1, 1);
  form.Command10.UserClick();
  EXPECT_TRUE(front_end.prints.empty());
  ASSERT_TRUE(IsOpen());
  ASSERT_EQ(form.List1.ListCount(), 1);
  EXPECT_EQ(form.Text2.Text(), "2");
  boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
  form.Command10.UserClick();
  EXPECT_EQ(PrintedX(), (std::vector<double>{5000, 6000}));
}

// A change of the drawing listed (an edit, undo or redo, no tick of the panel between) that
// leaves its print areas as listed prints at once, with the range chosen; one that changed them
// lists them again and prints nothing; with no print area left, another drawing without one
// shown or no drawing open, it says there is nothing to print.
TEST_F(PrintFormTest, AChangedDrawingIsListedAgainBeforeAnythingIsPrinted) {
  using testing::SheetsLeft;
  const auto draw_sheet = [](engine::EngineDocument& d) { WriteOutputItem(d, "PArea,8", 1, 1); };
  for (const testing::DrawingChange& c : testing::DrawingChanges(
           draw_sheet, [this] { NewDrawing("empty.zrw"); },
           [this] { testing::CloseEveryDrawing(engine); })) {
    SCOPED_TRACE(c.what);
    front_end.prints.clear();
    engine::EngineDocument& d = NewDrawing("sheet.zrw");
    WriteOutputItem(d, kThreePages, 1, 1);
    d.CommitEdit();
    Print_Form& form = Open();
    ASSERT_EQ(form.List1.ListCount(), 1);
    form.Text1.SetText("2");
    form.Text2.SetText("2");
    c.change(d);
    if (c.left == SheetsLeft::kNone) boxes.Expect("警告", kNoPrintDataMessage, ui::Answer::kOk);
    form.Command10.UserClick();
    const bool printed = c.left == SheetsLeft::kAsListed;
    EXPECT_EQ(PrintedX(), printed ? std::vector<double>{1000} : std::vector<double>{});
    ASSERT_EQ(IsOpen(), !printed);
    if (IsOpen()) {
      EXPECT_EQ(form.List1.ListCount(), c.left == SheetsLeft::kOthers ? 2 : 0);
      form.UserClose();
    }
  }
}

// Two sheets listed, each drawn as a step of its own, and the user's choice among them; the
// second taken away (undo) and brought back (redo), as the window does it, with or without the
// panel's tick between: what the user chose is chosen again and printed, unless the user chose
// another while the sheet was away.
TEST_F(PrintFormTest, ASheetTakenAwayAndBroughtBackIsChosenAgain) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  struct Case {
    const char* what;
    std::function<void(Print_Form&)> choose;
    bool ticks;  // the panel's tick after the undo and after the redo
    std::function<void(Print_Form&)> meanwhile;
    std::vector<double> printed;
  };
  const auto second = [](Print_Form& f) { f.List1.UserSelect(1); };
  const Case cases[] = {
      {"the second, no tick between", second, false, {}, {5000}},
      {"the second, a tick between", second, true, {}, {5000}},
      {"both, a tick between",
       [](Print_Form& f) { f.List1.UserSelect(1, /*toggle=*/true); },
       true,
       {},
       {1000, 5000}},
      {"the second, then the first while it was away",
       second,
       true,
       [](Print_Form& f) { f.List1.UserSelect(0); },
       {1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front_end.prints.clear();
    engine::EngineDocument& d = NewDrawing("sheets.zrw");
    WriteOutputItem(d, "PArea,1 [A],420,297,1000,0", 1, 1);
    d.CommitEdit();
    engine::EngineElement line;
    line.Define(5010, 10, 5400, 200);
    const std::int32_t on_second = d.AddElement(line, {});
    WriteOutputItem(d, "PArea,2 [B],420,297,5000,0", 1, 1);
    d.CommitEdit();
    testing::Tick(panel);
    Print_Form& form = Open();
    c.choose(form);
    testing::UndoInView(engine, d);
    if (c.ticks) testing::Tick(panel);
    if (c.meanwhile) c.meanwhile(form);
    testing::RedoInView(engine, d);
    if (c.ticks) testing::Tick(panel);
    const std::vector<double> listed_at = {1000, 5000};
    std::vector<double> chosen;
    for (int i = 0; i < form.List1.ListCount(); ++i) {
      if (form.List1.Selected(i)) chosen.push_back(listed_at[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(chosen, c.printed);
    // The entry at the index is the one highlighted.
    const bool second_current = form.List1.ListIndex() == 1;
    EXPECT_EQ(second_current, c.printed.back() == 5000);
    if (c.ticks) {
      const engine::ShownEntry* shown = engine.Shown().FindElement(&d, on_second);
      EXPECT_EQ(shown != nullptr && shown->style == 2, second_current);
    }
    form.Command10.UserClick();
    EXPECT_EQ(PrintedX(), c.printed);
    EXPECT_FALSE(IsOpen());
  }
}

// The page range the user typed stays with the entry it was typed for when a change of the
// drawing lists the sheets again (another sheet drawn or undone, the entry's own sheet taken away
// and brought back), at the panel's tick or at 印刷実行; where the entries chosen no longer have
// its last pages it ends at their last page. Another entry listed meanwhile, or one the user
// clicks, has all its pages. Listed: B (two pages, drawn first), then A (three pages).
TEST_F(PrintFormTest, ATypedPageRangeStaysWithItsSheetWhenTheListIsFilledAgain) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  enum class Then { kTick, kPrintButton, kNothing };  // kPrintButton lists again, prints nothing
  struct Step {
    const char* what;
    std::function<void(engine::EngineDocument&, Print_Form&)> change;
    Then then;
    std::string first, last;  // the range shown after it
  };
  struct Case {
    const char* what;
    std::function<void(Print_Form&)> choose;
    std::string first, last;  // typed
    std::vector<Step> steps;
    std::vector<double> printed;
    int questions;  // "次頁を印刷します!!", answered yes
  };
  const auto drawn = [](engine::EngineDocument& d, Print_Form&) {
    WriteOutputItem(d, "PArea,9 [C],420,297,9000,0", 1, 1);
    d.CommitEdit();
  };
  const auto undone = [this](engine::EngineDocument& d, Print_Form&) {
    testing::UndoInView(engine, d);
  };
  const auto redone = [this](engine::EngineDocument& d, Print_Form&) {
    testing::RedoInView(engine, d);
  };
  const auto a_alone = [](Print_Form& f) { f.List1.UserSelect(1); };
  const Case cases[] = {
      {"A, a sheet drawn, then 印刷実行",
       a_alone,
       "2",
       "2",
       {{"C drawn", drawn, Then::kPrintButton, "2", "2"}},
       {1000},
       0},
      {"A, a sheet drawn and undone",
       a_alone,
       "2",
       "3",
       {{"C drawn", drawn, Then::kTick, "2", "3"}, {"C undone", undone, Then::kTick, "2", "3"}},
       {1000, 2000},
       1},
      {"B as the dialog chose it, a sheet drawn",
       {},
       "2",
       "2",
       {{"C drawn", drawn, Then::kTick, "2", "2"}},
       {6000},
       0},
      {"A taken away and brought back",
       a_alone,
       "2",
       "2",
       {{"A undone", undone, Then::kTick, "1", "2"}, {"A redone", redone, Then::kTick, "2", "2"}},
       {1000},
       0},
      {"B and A, B at the index, A taken away and brought back",
       [](Print_Form& f) {
         f.List1.UserSelect(1);
         f.List1.UserSelect(0, /*toggle=*/true);
       },
       "2",
       "3",
       {{"A undone", undone, Then::kTick, "2", "2"}, {"A redone", redone, Then::kTick, "2", "3"}},
       {6000, 1000, 2000},
       1},
      {"A typed for, then B clicked",
       a_alone,
       "2",
       "2",
       {{"B clicked", [](engine::EngineDocument&, Print_Form& f) { f.List1.UserSelect(0); },
         Then::kNothing, "1", "2"},
        {"C drawn", drawn, Then::kTick, "1", "2"}},
       {5000, 6000},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front_end.prints.clear();
    engine::EngineDocument& d = NewDrawing("sheets.zrw");
    WriteOutputItem(d, kTwoPages, 1, 1);
    d.CommitEdit();
    WriteOutputItem(d, kThreePages, 1, 1);
    d.CommitEdit();
    testing::Tick(panel);
    Print_Form& form = Open();
    if (c.choose) c.choose(form);
    for (auto [box, text] : {std::pair{&form.Text1, c.first}, {&form.Text2, c.last}}) {
      box->UserFocus();  // which selects the whole text: the typing replaces it
      box->UserType(text);
      ASSERT_EQ(box->Text(), text);
    }
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      step.change(d, form);
      if (step.then == Then::kTick) testing::Tick(panel);
      if (step.then == Then::kPrintButton) {
        form.Command10.UserClick();
        ASSERT_TRUE(front_end.prints.empty());
        ASSERT_TRUE(IsOpen());
      }
      EXPECT_EQ(form.Text1.Text(), step.first);
      EXPECT_EQ(form.Text2.Text(), step.last);
    }
    for (int i = 0; i < c.questions; ++i) {
      boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
    }
    form.Command10.UserClick();
    EXPECT_EQ(PrintedX(), c.printed);
    EXPECT_FALSE(IsOpen());
  }
}

// With every drawing closed, the panel's tick takes the closed drawing's sheets out of the
// dialog, and what the user chose there is not looked for in the next drawing.
TEST_F(PrintFormTest, NothingOfAClosedDrawingStays) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  Item("PArea,1 [A],420,297,1000,0");
  Item(kTwoPages);
  testing::Tick(panel);
  Print_Form& form = Open();
  form.List1.UserSelect(1);
  ASSERT_EQ(form.Text2.Text(), "2");
  testing::CloseEveryDrawing(engine);
  testing::Tick(panel);
  EXPECT_EQ(form.List1.ListCount(), 0);
  EXPECT_EQ(form.Text1.Text(), "1");
  EXPECT_EQ(form.Text2.Text(), "1");
  // The same sheets in a drawing opened afterwards (the file opened again): its first is chosen.
  engine::EngineDocument& again = NewDrawing("a.zrw");
  WriteOutputItem(again, "PArea,1 [A],420,297,1000,0", 1, 1);
  WriteOutputItem(again, kTwoPages, 1, 1);
  testing::Tick(panel);
  ASSERT_EQ(form.List1.ListCount(), 2);
  EXPECT_EQ(form.List1.ListIndex(), 0);
  EXPECT_FALSE(form.List1.Selected(1));
}

// While the dialog's list stands, a change that repainted the drawing (an undo of something else)
// took the chosen sheet's highlight away: the panel's tick shows it again. A change that left it
// shown (a line drawn) does not show it anew.
TEST_F(PrintFormTest, TheTickShowsTheChosenSheetAgainWhereARepaintTookItAway) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  const std::int32_t inside = Line(5010, 10, 5400, 200);
  Item("PArea,1 [A],420,297,1000,0");
  Item(kTwoPages);
  doc.CommitEdit();
  testing::Tick(panel);
  Print_Form& form = Open();
  form.List1.UserSelect(1);
  const auto highlighted = [&] {
    const engine::ShownEntry* shown = engine.Shown().FindElement(&doc, inside);
    return shown != nullptr && shown->style == 2;
  };
  ASSERT_TRUE(highlighted());
  Line(0, -100, 50, -100);
  doc.CommitEdit();
  const std::uint64_t shown_before = engine.Shown().Revision();
  testing::Tick(panel);
  EXPECT_EQ(engine.Shown().Revision(), shown_before) << "the sheet shown anew";
  testing::UndoInView(engine, doc);
  ASSERT_FALSE(highlighted());
  testing::Tick(panel);
  EXPECT_TRUE(highlighted());
  EXPECT_EQ(form.List1.ListIndex(), 1);
}

TEST_F(PrintFormTest, PrintsThePagesInRangeAskingBetweenPagesOfASheet) {
  struct Case {
    const char* what;
    std::string first, last;
    bool both_entries;
    std::vector<ui::Answer> answers;  // to "次頁を印刷します!!", in order
    std::vector<double> printed_x;
    bool stays_open;
  };
  const Case cases[] = {
      {"range 1-2 of 3, yes", "1", "2", false, {ui::Answer::kYes}, {0, 1000}, false},
      {"range 1-1", "1", "1", false, {}, {0}, false},
      {"no at the question", "1", "3", false, {ui::Answer::kNo}, {0}, false},
      {"two entries",
       "1",
       "2",
       true,
       {ui::Answer::kYes, ui::Answer::kYes},
       {0, 1000, 5000, 6000},
       false},
      {"empty range", "2", "1", false, {}, {}, false},
      {"range beyond the sheet's pages", "5", "9", false, {}, {}, false},
      {"halves to even", "1.5", "2.5", false, {}, {1000}, false},
      {"beyond 16 bits",
       "-3",
       "99999",
       false,
       {ui::Answer::kYes, ui::Answer::kYes},
       {0, 1000, 2000},
       false},
      {"not a number", "abc", "2", false, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front_end.prints.clear();
    Item(kThreePages);
    Item(kTwoPages);
    Print_Form& form = Open();
    if (c.both_entries) form.List1.UserSelect(1, /*toggle=*/true);
    form.Text1.SetText(c.first);
    form.Text2.SetText(c.last);
    for (ui::Answer a : c.answers) boxes.Expect("印刷確認", kNextPageQuestion, a);
    // A range without a page of the sheet prints nothing and says so before the dialog closes.
    const bool nothing_in_range = c.printed_x.empty() && !c.stays_open;
    if (nothing_in_range) boxes.Expect("警告", kNoPageInRangeMessage, ui::Answer::kOk);
    form.Command10.UserClick();
    EXPECT_EQ(PrintedX(), c.printed_x);
    EXPECT_EQ(IsOpen(), c.stays_open);
    for (const engine::PrintRequest& r : front_end.prints) {
      EXPECT_FALSE(r.preview);
      EXPECT_DOUBLE_EQ(r.width, 420);
      EXPECT_DOUBLE_EQ(r.height, 297);
      EXPECT_DOUBLE_EQ(r.factor, 0.95);
    }
    if (IsOpen()) forms.Loaded<Print_Form>()->UserClose();
    doc.AllClearEntySign(1);
  }
}

TEST_F(PrintFormTest, PagesGoOnPaperThroughTheLayerGroupWithTheLayoutFactor) {
  engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  group.SetScaleX(0.5);  // drawing scale 2
  group.SetScaleY(0.5);
  group.SetOriginX(100);
  group.SetOriginY(-40);
  doc.UpdateLayerGroup(group);
  Item("PArea,1 [X],420,297,1100,60");
  for (const auto& [layout, factor] : {std::pair{7, 0.67}, {8, 0.67}, {0, 0.95}, {10, 0.95}}) {
    SCOPED_TRACE(layout);
    Globals().LayoutNumber = layout;
    front_end.prints.clear();
    Open().Command10.UserClick();
    ASSERT_EQ(front_end.prints.size(), 1u);
    EXPECT_DOUBLE_EQ(front_end.prints[0].x, 500);  // 1100 / 2 - 100 / 2
    EXPECT_DOUBLE_EQ(front_end.prints[0].y, 50);   // 60 / 2 + 40 / 2
    EXPECT_DOUBLE_EQ(front_end.prints[0].factor, factor);
  }
}

// The points that carry the print area and CSV table items stay in the drawing but off the
// printed and previewed pages; any other point (one a template brought) is printed.
TEST_F(PrintFormTest, ItemPointsAreLeftOffThePagesOtherPointsAreNot) {
  engine::EngineElement point;
  point.Define(3, 3);
  const std::int32_t template_point = doc.AddElement(point, {});
  Item(kThreePages);
  const std::int32_t print_item = doc.ElementCount();
  WriteOutputItem(doc, "CArea1$工事$2024/01/01$名称,数量$", 1, 1);
  const std::int32_t csv_item = doc.ElementCount();
  Line(0, 0, 420, 297);
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "print");
    front_end.prints.clear();
    Print_Form& form = Open();
    if (preview) form.Check1.UserClick();
    form.Text2.SetText("1");
    form.Command10.UserClick();
    ASSERT_EQ(front_end.prints.size(), 1u);
    EXPECT_EQ(front_end.prints[0].left_out, (std::vector<std::int32_t>{print_item, csv_item}));
    EXPECT_TRUE(doc.IsElementAlive(print_item));
    EXPECT_TRUE(doc.IsElementAlive(template_point));
  }
}

TEST_F(PrintFormTest, PreviewShowsOnlyTheFirstPageInRange) {
  Item(kThreePages);
  Print_Form& form = Open();
  form.Check1.UserClick();
  form.Text2.SetText("3");
  form.Command10.UserClick();
  ASSERT_EQ(front_end.prints.size(), 1u);
  EXPECT_TRUE(front_end.prints[0].preview);
  EXPECT_FALSE(IsOpen());
}

TEST_F(PrintFormTest, WithoutPrinterTheRunBecomesOnePdfFile) {
  front_end.printer_name.clear();
  Item(kThreePages);
  Print_Form& form = Open();
  EXPECT_EQ(form.Combo1.Text(), kPdfDestination);
  // Cancelling the file question prints nothing and leaves the dialog open.
  dialogs.ExpectOpenFile("");
  form.Command10.UserClick();
  EXPECT_TRUE(front_end.prints.empty());
  ASSERT_TRUE(IsOpen());
  // Nor is a file that leads to an open drawing's file written: the dialog stays.
  const std::string drawing = folder.Put("plan.zrw", "drawing");
  NewDrawing(drawing);
  engine.Activate(&doc);
  std::filesystem::create_symlink(drawing, folder.File("plan.pdf"));
  dialogs.ExpectOpenFile(folder.File("plan"));
  boxes.Expect("ｴﾗｰ報告", "開いている図面のﾌｧｲﾙです", ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_TRUE(front_end.print_runs.empty());
  EXPECT_EQ(platform::ReadFile(drawing).value_or(""), "drawing");
  ASSERT_TRUE(IsOpen());

  const std::string path = folder.File("sheets");
  dialogs.ExpectOpenFile(path);
  form.Text2.SetText("3");
  boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
  boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
  boxes.Expect("確認", "3ﾍﾟｰｼﾞ", ui::Answer::kOk);
  form.Command10.UserClick();
  ASSERT_EQ(front_end.print_runs.size(), 1u);
  EXPECT_EQ(front_end.print_runs[0].pdf_path, path + ".pdf");
  EXPECT_EQ(front_end.print_runs[0].pages.size(), 3u);
  EXPECT_TRUE(front_end.print_runs[0].ended);
  EXPECT_TRUE(dialogs.Log().back().title.find("PDF") != std::string::npos);
  EXPECT_FALSE(IsOpen());
}

TEST_F(PrintFormTest, FailuresAreReportedAndPagesPrintedStay) {
  Item(kThreePages);
  // A page the engine cannot print ends the run with a message.
  front_end.print_result = false;
  Print_Form& form = Open();
  boxes.Expect("ｴﾗｰ報告", kPrintFailedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(Highlighted().empty());

  // A PDF file that cannot be written: the message names why; the run kept its page.
  front_end.print_result = true;
  front_end.printer_name.clear();
  front_end.write_pdf = [](engine::EngineDocument&, const std::string&,
                           const std::vector<engine::PrintRequest>& pages, std::string* error) {
    *error = "disk full after " + std::to_string(pages.size());
    return false;
  };
  Print_Form& again = Open();
  dialogs.ExpectOpenFile(folder.File("a.pdf"));
  boxes.Expect("ｴﾗｰ報告", "disk full after 1", ui::Answer::kOk);
  again.Command10.UserClick();
  EXPECT_FALSE(IsOpen());
}

// The run lets events run while the print-job window is open and between pages. What arrives
// then (a second 印刷実行, the main window's 開く or close box) cannot reach the drawing printed:
// no form and no window takes input, and what the main window asks waits for the run's end.
TEST_F(PrintFormTest, EventsDuringTheRunWaitForItsEnd) {
  struct Case {
    const char* what;
    bool job_window;  // the first pump is the wait for the print-job window
  };
  for (const Case& c : {Case{"while the job window is open", true}, Case{"between pages", false}}) {
    SCOPED_TRACE(c.what);
    front_end.prints.clear();
    front_end.print_runs.clear();
    engine::EngineDocument& drawing = NewDrawing("b.zrw");
    WriteOutputItem(drawing, kThreePages, 1, 1);
    Print_Form& form = Open();
    form.Text2.SetText("2");
    if (c.job_window) front_end.windows = {{"PrnZRW 印刷中", "Job", true, false}};
    if (!c.job_window) boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
    bool busy = false;
    bool engine_window_input = true;
    std::size_t pages_at_request = 0;
    std::size_t pages_after_click = 0;
    std::optional<std::size_t> pages_when_done;
    bool ended_when_done = false;
    loop.AtNextPump([&] {
      front_end.windows.clear();  // the job is done
      if (c.job_window) boxes.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
      busy = forms.Busy();
      engine_window_input = forms.AcceptsUserInput(nullptr);
      pages_at_request = front_end.prints.size();
      form.Command10.UserClick();
      pages_after_click = front_end.prints.size();
      // As the main window's 開く and close box do: stop the run and go on once it has ended.
      forms.StopBusyRun();
      forms.AfterBusy([&] {
        pages_when_done = front_end.prints.size();
        ended_when_done = !front_end.print_runs.empty() && front_end.print_runs.back().ended;
        // The drawing is closed as 開く closes it; any earlier is the fault itself.
        if (ended_when_done) engine.CloseDocument(&drawing, false);
      });
    });
    form.Command10.UserClick();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(engine_window_input);
    EXPECT_EQ(pages_at_request, 1u);
    EXPECT_EQ(pages_after_click, 1u) << "a second run began inside the first";
    EXPECT_FALSE(pages_when_done.has_value()) << "ran inside the print run";
    loop.Advance(0);
    EXPECT_EQ(pages_when_done, std::optional<std::size_t>(2));
    EXPECT_TRUE(ended_when_done);
    EXPECT_EQ(PrintedX(), (std::vector<double>{0, 1000}));
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(engine.FindDocument("b.zrw"), nullptr);
  }
}

TEST_F(PrintFormTest, EnterMovesBetweenThePageBoxes) {
  Item(kThreePages);
  Print_Form& form = Open();
  form.Text2.UserFocus();
  form.Text2.UserKey(13);
  EXPECT_EQ(forms.Focused(), &form.Text1);
  EXPECT_EQ(form.Text1.SelLength(), 1);
  form.Text1.UserKey(13);
  EXPECT_EQ(forms.Focused(), &form.Text2);
}

TEST_F(PrintFormTest, PrintJobWindowIsFoundAmongTheTopLevelWindows) {
  front_end.windows = {{"図面 - a.zrw", "Main", true, false},
                       {"PrnZRW 印刷中", "Job", false, false},
                       {"Program Manager", "Progman", true, false},
                       {"部品ﾘｽﾄの印刷", "Dialog", true, true}};
  std::string title = "stale";
  EXPECT_FALSE(FindPrintJobWindow(title));
  EXPECT_EQ(title, "");
  EXPECT_EQ(PanelRequest().WindowTitles, "図面 - a.zrw");
  front_end.windows.push_back({"  PrnZRW 印刷中 ", "Job", true, false});
  EXPECT_TRUE(FindPrintJobWindow(title));
  EXPECT_EQ(title, "PrnZRW 印刷中");
  EXPECT_EQ(PanelRequest().WindowTitles, "図面 - a.zrw$#PrnZRW 印刷中");
  // A job window that never goes: the wait gives up instead of hanging.
  EXPECT_FALSE(WaitForPrintJob(1, 20));
  front_end.windows.pop_back();
  EXPECT_TRUE(WaitForPrintJob(1, 20));
}

}  // namespace
}  // namespace zelvart
