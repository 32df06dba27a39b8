// Undo and redo from the keyboard in the window: a parts list placed with the mouse and a line
// drawn after it are two steps; Ctrl+Z takes back the line, then the whole list; Ctrl+Y brings
// both back in order.
#include <QApplication>
#include <QtTest/QTest>

#include "engine/element.h"
#include "host/globals.h"
#include "plates_window.h"

namespace zelvart::gui {
namespace {

using testing::Click;
using testing::Screenshot;
using testing::Wait;
using testing::WaitFor;

TEST(UndoWindowTest, CtrlZAndCtrlYStepThroughTheLaterEditAndTheSheet) {
  testing::EnsureApp();
  testing::PlatesWindow plates;
  ASSERT_NE(plates.Start(), nullptr);
  MainWindow& w = plates.window();
  ASSERT_TRUE(plates.TypeProjectName("工事A"));
  ASSERT_TRUE(plates.RunTally()) << "prompt: " << Globals().EngineRoot->PromptText();
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  Click(&w.view(), plates.Pixel(1000, 0));
  ASSERT_TRUE(WaitFor([&] { return doc->LiveElementCount() > plates.original(); }));
  Wait(300);
  ASSERT_EQ(Globals().EngineRoot->RunningCommand(), nullptr);
  const std::int32_t with_sheet = doc->LiveElementCount();

  // One line drawn after the sheet, as a drawing tool makes it: one step.
  engine::EngineElement line;
  line.Define(0, -100, 800, -100);
  const std::int32_t drawn = doc->AddElement(line, engine::MakeAttributes(0, 2, 1, 1));
  doc->CommitEdit();
  ASSERT_EQ(doc->LiveElementCount(), with_sheet + 1);

  // The shortcuts act in the active window. The window manager grants the request in a moment,
  // or, on a loaded machine, may pass it over; the keys are then meant for this window anyway.
  w.activateWindow();
  if (!WaitFor([&] { return w.isActiveWindow(); }, 3000)) QApplication::setActiveWindow(&w);
  w.view().setFocus();
  ASSERT_TRUE(w.isActiveWindow());
  struct Key {
    const char* what;
    Qt::Key key;
    std::int32_t live;
    bool line;
  };
  const Key kKeys[] = {
      {"Ctrl+Z: the line goes", Qt::Key_Z, with_sheet, false},
      {"Ctrl+Z: the sheet goes", Qt::Key_Z, plates.original(), false},
      {"Ctrl+Y: the sheet comes back", Qt::Key_Y, with_sheet, false},
      {"Ctrl+Y: the line comes back", Qt::Key_Y, with_sheet + 1, true},
  };
  for (const Key& k : kKeys) {
    SCOPED_TRACE(k.what);
    QTest::keyClick(&w.view(), k.key, Qt::ControlModifier);
    WaitFor(
        [&] { return doc->LiveElementCount() == k.live && doc->IsElementAlive(drawn) == k.line; });
    EXPECT_EQ(doc->LiveElementCount(), k.live);
    EXPECT_EQ(doc->IsElementAlive(drawn), k.line);
  }
  w.RunCommand("_BASEVIEW");
  Wait(50);
  Screenshot(w, "undo_redo_sheet_and_line");
}

}  // namespace
}  // namespace zelvart::gui
