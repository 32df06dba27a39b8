// The system's main flow in the window, as a user does it: keyword set chosen on the command
// panel, 集計実行 pressed, the two corners clicked in the drawing, the parts-list preview
// following the pointer, the base point clicked and the list drawn. Screenshots of the preview
// and of the result are written for people to look at.
#include <QPushButton>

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

// The texts of the boxes shown, for a failure's message.
std::string BoxTexts(const testing::PlatesWindow& plates) {
  std::string texts;
  for (const auto& shown : plates.boxes().Log()) texts += "[" + shown.request.text + "] ";
  return texts;
}

// The window's title names the drawing on screen: an order-sheet tally opens its sheet template
// and closes it again, and the title names the user's drawing as soon as that is active again,
// with no click in it.
TEST(TallyFlowWindowTest, TheTitleFollowsTheActiveDrawingThroughAnOrderSheetTally) {
  testing::EnsureApp();
  testing::PlatesWindow plates;
  ComMenu_Form* panel = plates.Start(13);
  ASSERT_NE(panel, nullptr);
  MainWindow& w = plates.window();
  auto names_the_drawing = [&] {
    return w.windowTitle().endsWith("plan.zrw") || w.windowTitle().endsWith("plan.zrw *");
  };
  ASSERT_TRUE(WaitUntil("the title to name plan.zrw", names_the_drawing))
      << w.windowTitle().toStdString();
  ASSERT_TRUE(plates.TypeProjectName("工事A"));
  std::string seen_template;
  QObject::connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString& title) {
    if (title.contains("f13-1.zrw")) seen_template = title.toStdString();
  });
  auto* run = qobject_cast<QPushButton*>(plates.session().binder().WidgetOf(panel->Command3));
  ASSERT_NE(run, nullptr);
  run->click();
  ASSERT_TRUE(WaitUntil("the tally to ask for the window's first corner", [] {
    return Globals().EngineRoot->PromptText().find("隅点１を指示") != std::string::npos;
  }));
  // The template was read and closed again before the tally asks for the window: the title
  // names the user's drawing before any click in it.
  ASSERT_TRUE(Globals().EngineRoot->ActiveDocument()->FilePath().ends_with("plan.zrw"));
  EXPECT_TRUE(
      WaitUntil("the title to name plan.zrw while the corner is asked for", names_the_drawing))
      << w.windowTitle().toStdString() << " (the template's title was " << seen_template << ")";
  w.view().ActiveView()->ZoomWindow(-100, -200, 2000, 700);
  Click(&w.view(), plates.Pixel(-10, -10));
  Click(&w.view(), plates.Pixel(900, 200));
  // The tally has drawn nothing yet and asks where the sheet goes.
  ASSERT_TRUE(WaitUntil("the tally to ask for the sheet's base point",
                        [] {
                          return Globals().EngineRoot->PromptText().find("作図基準点を指示") !=
                                 std::string::npos;
                        }))
      << "prompt: " << Globals().EngineRoot->PromptText() << "; boxes: " << BoxTexts(plates);
  ASSERT_TRUE(Globals().EngineRoot->ActiveDocument()->FilePath().ends_with("plan.zrw"));
  EXPECT_TRUE(WaitUntil("the title to name plan.zrw again", names_the_drawing))
      << w.windowTitle().toStdString() << " (the template's title was " << seen_template << ")";
  Click(&w.view(), plates.Pixel(1000, 0));
  ASSERT_TRUE(WaitUntil("the order sheet drawn and the tally ended",
                        [&] {
                          engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
                          return doc != nullptr && doc->LiveElementCount() > plates.original() &&
                                 Globals().EngineRoot->RunningCommand() == nullptr;
                        }))
      << "prompt: " << Globals().EngineRoot->PromptText() << "; boxes: " << BoxTexts(plates);
  EXPECT_TRUE(WaitUntil("the title to name the changed plan.zrw", [&] {
    return w.windowTitle().endsWith("plan.zrw *");
  })) << w.windowTitle().toStdString();
}

}  // namespace
}  // namespace zelvart::gui
