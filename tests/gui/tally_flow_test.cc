// The system's main flow in the window, as a user does it: keyword set chosen on the command
// panel, 集計実行 pressed, the two corners clicked in the drawing, the parts-list preview
// following the pointer, the base point clicked and the list drawn. Screenshots of the preview
// and of the result are written for people to look at.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "engine/io/native_format.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tally/drawing_builder.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::Click;
using testing::InkNear;
using testing::Screenshot;
using testing::Wait;
using testing::WaitFor;

TEST(TallyFlowWindowTest, TallyThenPlaceThePartsListWithTheMouse) {
  testing::EnsureApp();
  zelvart::testing::ProgramFolder app;
  zelvart::testing::TempDir dir;
  std::vector<std::string> categories(22);
  categories[0] = "SS400";
  categories[1] = "PL";
  categories[2] = "枚";
  categories[3] = "G";
  ASSERT_TRUE(platform::WriteFileAtomic(
      app.File("data/試験.kwd"), platform::JoinFileLines({platform::Join(categories, "&")}).bytes));
  engine::EngineDocument plan;
  tally_testing::DrawingBuilder b(plan);
  double x = 0;
  for (const auto& [height, name] :
       std::vector<std::pair<double, std::string>>{{100, "G1"}, {120, "G2"}, {140, "G3"}}) {
    b.SetPlacement({0, false, {x, 0}});
    b.Polygon({{0, 0}, {200, 0}, {200, height}, {0, height}}, 3);
    b.Text({20, height * 0.8}, "SS400");
    b.Text({20, height * 0.6}, "PL12");
    b.Text({20, height * 0.4}, "2枚");
    b.Text({20, height * 0.2}, name);
    x += 300;
  }
  const std::int32_t original = plan.LiveElementCount();
  const std::string drawing = dir.Put("plan.zrw", engine::io::WriteNative(plan));

  ui::ScriptedMessageBoxes boxes(false);  // every box takes its default answer (OK)
  ui::ScriptedFileDialogs dialogs(false);
  WindowOptions options;
  options.app_folder = app.path();
  options.drawing = drawing;
  options.hooks = app::ProgramStartupHooks();
  options.boxes = &boxes;
  options.dialogs = &dialogs;
  WindowSession session(options);
  session.window().resize(1200, 800);
  ASSERT_EQ(session.Start(), Draxon_Form::LoadOutcome::kRunning);
  MainWindow& w = session.window();
  ComMenu_Form* panel = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    panel = session.forms().Loaded<ComMenu_Form>();
    return panel != nullptr && panel->DrawingSeen == 1;
  }));

  // The keyword set is chosen in the panel's drop-down; the project name typed.
  auto* chooser = qobject_cast<QComboBox*>(session.binder().WidgetOf(panel->Combo8));
  ASSERT_NE(chooser, nullptr);
  const int set = chooser->findText("試験");
  ASSERT_GE(set, 0) << "keyword sets offered: " << chooser->count();
  emit chooser->activated(set);
  Wait(1000);
  auto* project = qobject_cast<QLineEdit*>(session.binder().WidgetOf(panel->Text2));
  ASSERT_NE(project, nullptr);
  project->setFocus();
  project->setText("工事A");
  emit project->textEdited("工事A");
  EXPECT_EQ(panel->Text2.Text(), "工事A");

  // 集計実行, then the window's two corners in the drawing.
  auto* run = qobject_cast<QPushButton*>(session.binder().WidgetOf(panel->Command3));
  ASSERT_NE(run, nullptr);
  run->click();
  ASSERT_TRUE(WaitFor([&] {
    return Globals().EngineRoot->PromptText().find("隅点１を指示") != std::string::npos;
  }));
  w.view().ActiveView()->ZoomWindow(-100, -200, 2000, 700);
  auto pixel = [&](double wx, double wy) {
    const engine::ScreenPoint p = w.view().ActiveView()->transform().ToScreen(wx, wy);
    return QPoint(p.x, p.y);
  };
  Click(&w.view(), pixel(-10, -10));
  Click(&w.view(), pixel(900, 200));

  // The tally ends with its box; the placement command then shows the preview at the pointer.
  ASSERT_TRUE(WaitFor([&] {
    return Globals().EngineRoot != nullptr &&
           Globals().EngineRoot->PromptText().find("作図基準点を指示") != std::string::npos;
  })) << "prompt: "
      << (Globals().EngineRoot ? Globals().EngineRoot->PromptText() : "");
  const QPoint base = pixel(1000, 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(base), w.view().mapToGlobal(QPointF(base)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &move);
  Wait(50);
  EXPECT_FALSE(Globals().EngineRoot->TempDrawing().items.empty()) << "the preview follows";
  Screenshot(w, "tally_preview");

  Click(&w.view(), base);
  ASSERT_TRUE(WaitFor([&] {
    engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
    return doc != nullptr && doc->LiveElementCount() > original;
  }));
  Wait(300);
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
  for (const auto& shown : boxes.Log()) {
    if (shown.request.text.find("集計完了") != std::string::npos) finished = true;
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zelvart::gui
