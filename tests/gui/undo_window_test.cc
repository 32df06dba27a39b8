// Undo and redo from the keyboard in the window: a parts list placed with the mouse and a line
// drawn after it are two steps; Ctrl+Z takes back the line, then the whole list; Ctrl+Y brings
// both back in order. The keys are a user's, through the X server to the active window.
#include <QApplication>

#include "engine/element.h"
#include "host/globals.h"
#include "plates_window.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::Screenshot;
using testing::Wait;
using testing::WaitUntil;

using UndoWindowTest = testing::RealInputTest;

TEST_F(UndoWindowTest, CtrlZAndCtrlYStepThroughTheLaterEditAndTheSheet) {
  testing::PlatesWindow plates;
  ASSERT_NE(plates.Start(), nullptr);
  MainWindow& w = plates.window();
  engine::EngineDocument* doc = plates.DrawPartsList();
  ASSERT_NE(doc, nullptr);
  const std::int32_t with_sheet = doc->LiveElementCount();

  // One line drawn after the sheet, as a drawing tool makes it: one step.
  engine::EngineElement line;
  line.Define(0, -100, 800, -100);
  const std::int32_t drawn = doc->AddElement(line, engine::MakeAttributes(0, 2, 1, 1));
  doc->CommitEdit();
  ASSERT_EQ(doc->LiveElementCount(), with_sheet + 1);

  // The user clicks into the drawing (no command runs: the click picks nothing), which makes the
  // window the active one with the keyboard in the drawing; the shortcuts act there.
  ClickOn(&w.view());
  ASSERT_TRUE(WaitUntil("the drawing window active with the keyboard in the drawing", [&] {
    return w.isActiveWindow() && QApplication::focusWidget() == &w.view() &&
           ActiveForTheManager(&w);
  }));
  struct Key {
    const char* what;
    const char* keys;
    std::int32_t live;
    bool line;
  };
  const Key kKeys[] = {
      {"Ctrl+Z: the line goes", "ctrl+z", with_sheet, false},
      {"Ctrl+Z: the sheet goes", "ctrl+z", plates.original(), false},
      {"Ctrl+Y: the sheet comes back", "ctrl+y", with_sheet, false},
      {"Ctrl+Y: the line comes back", "ctrl+y", with_sheet + 1, true},
  };
  for (const Key& k : kKeys) {
    SCOPED_TRACE(k.what);
    Press(k.keys);
    EXPECT_TRUE(WaitUntil(k.what, [&] {
      return doc->LiveElementCount() == k.live && doc->IsElementAlive(drawn) == k.line;
    }));
    EXPECT_EQ(doc->LiveElementCount(), k.live);
    EXPECT_EQ(doc->IsElementAlive(drawn), k.line);
  }
  w.RunCommand("_BASEVIEW");
  Wait(50);
  Screenshot(w, "undo_redo_sheet_and_line");
}

}  // namespace
}  // namespace zelvart::gui
