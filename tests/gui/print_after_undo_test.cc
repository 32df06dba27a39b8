// The print dialog over a parts list the user takes back with Ctrl+Z in the window: 印刷実行 asks
// for no file and writes no page, it says there is nothing to print. The list is drawn, the
// dialog opened and the keys pressed as a user does, through the X server.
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

using PrintAfterUndoTest = testing::RealInputTest;

TEST_F(PrintAfterUndoTest, ASheetTakenBackLeavesNothingToPrint) {
  testing::PlatesWindow plates;
  ComMenu_Form* panel = plates.Start();
  ASSERT_NE(panel, nullptr);
  MainWindow& w = plates.window();
  engine::EngineDocument* doc = plates.DrawPartsList();
  ASSERT_NE(doc, nullptr);

  WindowSession& session = plates.session();
  ClickOn(session.binder().WidgetOf(panel->Command10));  // 印 刷
  Print_Form* print = nullptr;
  ASSERT_TRUE(WaitUntil("the print dialog to list the parts list", [&] {
    print = session.forms().Loaded<Print_Form>();
    return print != nullptr && print->Activated() && print->List1.ListCount() == 1;
  }));

  // The dialog stands where the window manager put it once it is active there: the click goes to
  // a corner of the drawing it leaves free, where nothing lies.
  QWidget* dialog = session.binder().WindowOf(*print);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil("the print dialog active for the window manager",
                        [&] { return ActiveForTheManager(dialog); }));
  const QRect view = w.view().rect().adjusted(10, 10, -10, -10);
  QPoint corner(-1, -1);
  for (const QPoint at : {view.topLeft(), view.topRight(), view.bottomLeft(), view.bottomRight()}) {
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

}  // namespace
}  // namespace zelvart::gui
