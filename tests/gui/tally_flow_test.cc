// The system's main flow in the window, as a user does it: keyword set chosen on the command
// panel, 集計実行 pressed, the two corners clicked in the drawing, the parts-list preview
// following the pointer, the base point clicked and the list drawn. Screenshots of the preview
// and of the result are written for people to look at.
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "plates_window.h"

namespace zelvart::gui {
namespace {

using testing::Click;
using testing::InkNear;
using testing::Screenshot;
using testing::Wait;
using testing::WaitUntil;

TEST(TallyFlowWindowTest, TallyThenPlaceThePartsListWithTheMouse) {
  testing::EnsureApp();
  testing::PlatesWindow plates;
  ComMenu_Form* panel = plates.Start();
  ASSERT_NE(panel, nullptr);
  MainWindow& w = plates.window();
  const std::int32_t original = plates.original();

  // The keyword set was chosen in the panel's drop-down; the project name typed.
  ASSERT_TRUE(plates.TypeProjectName("工事A"));

  // 集計実行, then the window's two corners in the drawing; the tally ends with its box and the
  // placement command then shows the preview at the pointer.
  ASSERT_TRUE(plates.RunTally()) << "prompt: " << Globals().EngineRoot->PromptText();
  auto pixel = [&](double wx, double wy) { return plates.Pixel(wx, wy); };
  const QPoint base = pixel(1000, 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(base), w.view().mapToGlobal(QPointF(base)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &move);
  EXPECT_TRUE(WaitUntil("the preview at the pointer",
                        [] { return !Globals().EngineRoot->TempDrawing().items.empty(); }));
  Screenshot(w, "tally_preview");

  Click(&w.view(), base);
  ASSERT_TRUE(WaitUntil("the list placed and its command ended", [&] {
    engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
    return doc != nullptr && doc->LiveElementCount() > original &&
           Globals().EngineRoot->RunningCommand() == nullptr;
  }));
  // Zoomed to everything, the list shows right of the plates (drawn in colour 8, white, which
  // white paper shows black).
  w.RunCommand("_BASEVIEW");
  Wait(50);
  QImage result = Screenshot(w, "tally_parts_list");
  EXPECT_TRUE(Globals().EngineRoot->TempDrawing().items.empty()) << "the preview is gone";
  // The list is drawn where the base point was given.
  const QPoint list = pixel(1010, 10);
  EXPECT_TRUE(InkNear(w.view().grab().toImage(), list.x(), list.y(), 12));
  bool finished = false;
  for (const auto& shown : plates.boxes().Log()) {
    if (shown.request.text.find("集計完了") != std::string::npos) finished = true;
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zelvart::gui
