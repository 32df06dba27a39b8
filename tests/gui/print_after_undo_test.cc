// The print dialog over a parts list the user takes back with Ctrl+Z in the window: 印刷実行 asks
// for no file and writes no page, it says there is nothing to print; brought back with Ctrl+Y, the
// list is highlighted again as the dialog's entry says. The list is drawn, the dialog opened and
// the keys pressed as a user does, through the X server.
#include <QApplication>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "output/print_form.h"
#include "plates_window.h"
#include "platform/files.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// The parts list drawn and the print dialog opened on it, then the keyboard given to the drawing
// by a click on a corner of it the dialog leaves free.
class PrintAfterUndoTest : public testing::RealInputTest {
 protected:
  void OpenOnTheDrawing() {
    ComMenu_Form* panel = plates.Start();
    ASSERT_NE(panel, nullptr);
    MainWindow& w = plates.window();
    doc = plates.DrawPartsList();
    ASSERT_NE(doc, nullptr);

    WindowSession& session = plates.session();
    ClickOn(session.binder().WidgetOf(panel->Command10));  // 印 刷
    ASSERT_TRUE(WaitUntil("the print dialog to list the parts list", [&] {
      print = session.forms().Loaded<Print_Form>();
      return print != nullptr && print->Activated() && print->List1.ListCount() == 1;
    }));

    // The dialog stands where the window manager put it once it is active there: the click goes
    // to a corner of the drawing it leaves free, where nothing lies.
    dialog = session.binder().WindowOf(*print);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil("the print dialog active for the window manager",
                          [&] { return ActiveForTheManager(dialog); }));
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
  // The parts list's elements (all drawn after the plates) the engine shows highlighted.
  std::size_t ListElementsHighlighted() const {
    std::size_t shown = 0;
    for (std::int32_t id = plates.original() + 1; id <= doc->ElementCount(); ++id) {
      const engine::ShownEntry* e = Globals().EngineRoot->Shown().FindElement(doc, id);
      if (e != nullptr && e->style == 2) ++shown;
    }
    return shown;
  }

  testing::PlatesWindow plates;
  engine::EngineDocument* doc = nullptr;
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

}  // namespace
}  // namespace zelvart::gui
