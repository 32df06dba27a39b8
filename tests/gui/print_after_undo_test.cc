// The print dialog over a parts list the user takes back with Ctrl+Z in the window: 印刷実行 asks
// for no file and writes no page, it says there is nothing to print; brought back with Ctrl+Y, the
// list is highlighted again as the dialog's entry says, and a list the user chose among two is
// chosen and printed again. The lists are drawn, the dialog opened and the keys pressed as a user
// does, through the X server.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "output/print_form.h"
#include "plates_window.h"
#include "platform/files.h"
#include "real_input.h"
#include "support/command_output.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// The parts lists drawn (the first of 工事A at x 1000, a second of 工事B at x 1500) and the print
// dialog opened on them, then the keyboard given to the drawing by a click on a corner of it the
// dialog leaves free.
class PrintAfterUndoTest : public testing::RealInputTest {
 protected:
  void OpenOnTheDrawing(int lists = 1) {
    ComMenu_Form* panel = plates.Start();
    ASSERT_NE(panel, nullptr);
    doc = plates.DrawPartsList();
    ASSERT_NE(doc, nullptr);
    list_ends.push_back(doc->ElementCount());
    if (lists > 1) {
      ASSERT_EQ(plates.DrawPartsList(1500, "工事B"), doc);
      list_ends.push_back(doc->ElementCount());
    }

    WindowSession& session = plates.session();
    ClickOn(session.binder().WidgetOf(panel->Command10));  // 印 刷
    ASSERT_TRUE(WaitUntil("the print dialog to list the parts lists", [&] {
      print = session.forms().Loaded<Print_Form>();
      return print != nullptr && print->Activated() && print->List1.ListCount() == lists;
    }));

    // The dialog stands where the window manager put it once it is active there.
    dialog = session.binder().WindowOf(*print);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil("the print dialog active for the window manager",
                          [&] { return ActiveForTheManager(dialog); }));
    ASSERT_NO_FATAL_FAILURE(KeyboardToTheDrawing());
  }
  // The click goes to a corner of the drawing the dialog leaves free, where nothing lies.
  void KeyboardToTheDrawing() {
    MainWindow& w = plates.window();
    const QRect view = w.view().rect().adjusted(10, 10, -10, -10);
    QPoint corner(-1, -1);
    for (const QPoint at :
         {view.topLeft(), view.topRight(), view.bottomLeft(), view.bottomRight()}) {
      if (!dialog->frameGeometry().contains(w.view().mapToGlobal(at))) {
        corner = at;
        break;
      }
    }
    ASSERT_GE(corner.x(), 0) << "the print dialog covers every corner of the drawing";
    ClickOn(&w.view(), corner);
    ASSERT_TRUE(WaitUntil("the drawing window active with the keyboard in the drawing", [&] {
      return w.isActiveWindow() && QApplication::focusWidget() == &w.view() &&
             ActiveForTheManager(&w);
    }));
  }
  // The parts lists' elements (all drawn after the plates; ids from `from` up to `to`) the
  // engine shows highlighted.
  std::size_t ListElementsHighlighted(std::int32_t from = 0, std::int32_t to = 0) const {
    std::size_t shown = 0;
    for (std::int32_t id = from > 0 ? from : plates.original() + 1;
         id <= (to > 0 ? to : doc->ElementCount()); ++id) {
      const engine::ShownEntry* e = Globals().EngineRoot->Shown().FindElement(doc, id);
      if (e != nullptr && e->style == 2) ++shown;
    }
    return shown;
  }

  testing::PlatesWindow plates;
  engine::EngineDocument* doc = nullptr;
  std::vector<std::int32_t> list_ends;  // the last id of each list drawn
  Print_Form* print = nullptr;
  QWidget* dialog = nullptr;
};

TEST_F(PrintAfterUndoTest, ASheetTakenBackLeavesNothingToPrint) {
  ASSERT_NO_FATAL_FAILURE(OpenOnTheDrawing());
  WindowSession& session = plates.session();
  Press("ctrl+z");
  ASSERT_TRUE(WaitUntil("Ctrl+Z to take the parts list back",
                        [&] { return doc->LiveElementCount() == plates.original(); }));

  dialog->raise();
  dialog->activateWindow();
  ASSERT_TRUE(WaitUntil("the print dialog to be the active window",
                        [&] { return dialog->isActiveWindow(); }));
  const std::string pdf = platform::JoinPath(platform::FolderOf(plates.drawing()), "sheet.pdf");
  plates.dialogs().ExpectOpenFile(pdf);  // asked only when pages are printed into a file
  ClickOn(session.binder().WidgetOf(print->Command10));  // 印刷実行
  EXPECT_TRUE(WaitUntil("the box saying there is nothing to print",
                        [&] { return plates.boxes().LastText() == kNoPrintDataMessage; }));
  EXPECT_FALSE(platform::FileExists(pdf));
  for (const auto& shown : plates.boxes().Log()) {
    EXPECT_EQ(shown.request.text.find(engine::kPdfWrittenMessage), std::string::npos);
  }
  EXPECT_EQ(print->List1.ListCount(), 0);
}

// Ctrl+Z and Ctrl+Y with the dialog open: the repaint of each drops the highlight, and the list,
// brought back as it was chosen, is highlighted again whole without a click on its entry.
TEST_F(PrintAfterUndoTest, ASheetTakenBackAndRedoneIsHighlightedAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenOnTheDrawing());
  const std::int32_t drawn = doc->LiveElementCount();
  const std::size_t highlighted = ListElementsHighlighted();
  ASSERT_GT(highlighted, 0u);
  Press("ctrl+z");
  ASSERT_TRUE(WaitUntil("Ctrl+Z to take the parts list back",
                        [&] { return doc->LiveElementCount() == plates.original(); }));
  EXPECT_TRUE(
      WaitUntil("the print dialog to list nothing", [&] { return print->List1.ListCount() == 0; }));
  Press("ctrl+y");
  ASSERT_TRUE(WaitUntil("Ctrl+Y to bring the parts list back",
                        [&] { return doc->LiveElementCount() == drawn; }));
  EXPECT_TRUE(WaitUntil("the parts list highlighted again",
                        [&] { return ListElementsHighlighted() == highlighted; }))
      << ListElementsHighlighted() << " of " << highlighted << " highlighted";
  ASSERT_EQ(print->List1.ListCount(), 1);
  EXPECT_EQ(print->List1.ListIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), &plates.window().view())
      << "the keyboard stays in the drawing";
}

// Two parts lists, the second chosen by a click on its row. Ctrl+Z takes it away and the panel's
// tick lists the first alone; Ctrl+Y brings it back and the tick lists both: the second is chosen
// and highlighted again, and 印刷実行 prints it.
TEST_F(PrintAfterUndoTest, ASheetTakenBackAndRedoneIsChosenAgainAndPrinted) {
  ASSERT_NO_FATAL_FAILURE(OpenOnTheDrawing(2));
  ASSERT_EQ(list_ends.size(), 2u);
  const std::int32_t first_from = plates.original() + 1, second_from = list_ends[0] + 1;
  const auto second_chosen = [&] {
    return print->List1.ListCount() == 2 && print->List1.ListIndex() == 1 &&
           print->List1.Selected(1) && !print->List1.Selected(0);
  };
  WindowSession& session = plates.session();
  auto* rows = qobject_cast<QListWidget*>(session.binder().WidgetOf(print->List1));
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(rows->item(1), nullptr);
  ClickOn(rows->viewport(), rows->visualItemRect(rows->item(1)).center());
  ASSERT_TRUE(WaitUntil("the second list chosen and highlighted alone", [&] {
    return second_chosen() && ListElementsHighlighted(first_from, list_ends[0]) == 0 &&
           ListElementsHighlighted(second_from, list_ends[1]) > 0;
  }));
  const std::size_t highlighted = ListElementsHighlighted(second_from, list_ends[1]);
  const std::int32_t drawn = doc->LiveElementCount();
  ASSERT_NO_FATAL_FAILURE(KeyboardToTheDrawing());

  Press("ctrl+z");
  ASSERT_TRUE(WaitUntil("Ctrl+Z to take the second list back", [&] {
    return doc->LiveElementCount() < drawn && doc->IsElementAlive(list_ends[0]);
  }));
  ASSERT_TRUE(WaitUntil("the panel's tick to list the first alone",
                        [&] { return print->List1.ListCount() == 1; }));
  Press("ctrl+y");
  ASSERT_TRUE(WaitUntil("Ctrl+Y to bring the second list back",
                        [&] { return doc->LiveElementCount() == drawn; }));
  EXPECT_TRUE(WaitUntil("the panel's tick to list both, the second chosen and highlighted",
                        [&] {
                          return second_chosen() &&
                                 ListElementsHighlighted(second_from, list_ends[1]) == highlighted;
                        }))
      << print->List1.ListCount() << " listed, entry " << print->List1.ListIndex() << " chosen";

  dialog->raise();
  dialog->activateWindow();
  ASSERT_TRUE(WaitUntil("the print dialog to be the active window",
                        [&] { return dialog->isActiveWindow(); }));
  const std::string pdf = platform::JoinPath(platform::FolderOf(plates.drawing()), "lists.pdf");
  plates.dialogs().ExpectOpenFile(pdf);  // no printer here: the pages go into a file
  ClickOn(session.binder().WidgetOf(print->Command10));  // 印刷実行
  ASSERT_TRUE(WaitUntil("the print run to write its file and close the dialog", [&] {
    return session.forms().Loaded<Print_Form>() == nullptr && platform::FileExists(pdf);
  }));
  const std::string text =
      zelvart::testing::RunCommandLine("pdftotext -enc UTF-8 '" + pdf + "' -").output;
  EXPECT_NE(text.find("工事B"), std::string::npos) << text;
  EXPECT_EQ(text.find("工事A"), std::string::npos) << text;
}

// Two parts lists, the first chosen as the dialog opens; a page range typed into its boxes as a
// user types it, then Ctrl+Z takes the second list away: the panel's tick lists the first alone,
// chosen again, and the range typed stays in the boxes on the screen.
TEST_F(PrintAfterUndoTest, ARangeTypedStaysOverAnUndo) {
  ASSERT_NO_FATAL_FAILURE(OpenOnTheDrawing(2));
  WindowSession& session = plates.session();
  dialog->raise();
  dialog->activateWindow();
  ASSERT_TRUE(WaitUntil("the print dialog to be the active window",
                        [&] { return dialog->isActiveWindow(); }));
  for (ui::TextBox* box : {&print->Text1, &print->Text2}) {
    ClickOn(session.binder().WidgetOf(*box));
    Press("ctrl+a");
    Type("2");
  }
  ASSERT_TRUE(WaitUntil("the range 2 to 2 typed",
                        [&] { return print->Text1.Text() == "2" && print->Text2.Text() == "2"; }));
  ASSERT_NO_FATAL_FAILURE(KeyboardToTheDrawing());
  Press("ctrl+z");
  ASSERT_TRUE(
      WaitUntil("Ctrl+Z to take the second list back and the tick to list the first alone", [&] {
        return doc->IsElementAlive(list_ends[0]) && !doc->IsElementAlive(list_ends[1]) &&
               print->List1.ListCount() == 1;
      }));
  EXPECT_EQ(print->List1.ListIndex(), 0);
  EXPECT_EQ(print->Text1.Text(), "2");
  EXPECT_EQ(print->Text2.Text(), "2");
  for (ui::TextBox* box : {&print->Text1, &print->Text2}) {
    auto* shown = qobject_cast<QLineEdit*>(session.binder().WidgetOf(*box));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "2") << box->Name();
  }
  testing::Screenshot(*dialog, "print_dialog_range_after_undo");
}

}  // namespace
}  // namespace zelvart::gui
