// The view commands while a command waits, in the window: at the parts list's placement, and in
// 移動 and 伸縮, each view command by its key and by its tool-bar button changes the view and
// gives the waiting command back with its prompt and preview; the command then goes on and does
// its work as one undo step. Keys and clicks are a user's, through the X server.
#include <QApplication>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/program_folder.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "plates_window.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::Screenshot;
using testing::WaitUntil;

// How a view command is used once it runs.
enum class Use {
  kAtOnce,   // done when it starts (全体表示, 再表示)
  kScroll,   // two points, then Esc
  kZooming,  // a left click, then its コマンド中止 button
  kZoom,     // two corners, then Esc
};

struct ViewRow {
  const char* what;
  const char* button;  // the tool bar's text; null: by the key
  const char* key;     // xdotool's key name; null: by the button
  Use use;
  bool view_changes;
};

// In an order where each row changes the view when it should: F5 after a change, Home after a
// scroll.
const ViewRow kViewRows[] = {
    {"全体表示 button", "全体表示", nullptr, Use::kAtOnce, true},
    {"F5", nullptr, "F5", Use::kAtOnce, false},
    {"スクロール button", "スクロール", nullptr, Use::kScroll, true},
    {"Home", nullptr, "Home", Use::kAtOnce, true},
    {"再表示 button", "再表示", nullptr, Use::kAtOnce, false},
    {"拡大縮小 button", "拡大縮小", nullptr, Use::kZooming, true},
    {"窓拡大 button", "窓拡大", nullptr, Use::kZoom, true},
};

class ViewDuringCommandTest : public testing::RealInputTest {
 protected:
  static engine::EngineApp& Engine() { return *Globals().EngineRoot; }
  static std::string PromptText() { return Engine().PromptText(); }

  QWidget* ToolButton(MainWindow& w, const char* text) {
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
      for (QAction* a : bar->actions()) {
        if (a->text() == QString::fromUtf8(text)) return bar->widgetForAction(a);
      }
    }
    return nullptr;
  }
  QPushButton* PromptButton(MainWindow& w, const char* text) {
    for (QPushButton* b : w.prompt_bar().findChildren<QPushButton*>()) {
      if (b->isVisible() && b->text().contains(QString::fromUtf8(text))) return b;
    }
    return nullptr;
  }
  // Moves the pointer to `at` in the view and waits until the drawing has seen it there: the
  // keys and clicks sent before it have been handled by then.
  void PointerAt(DrawingView& view, QPoint at) {
    const QPoint g = view.mapToGlobal(at);
    X("mousemove " + std::to_string(g.x()) + " " + std::to_string(g.y()));
    ASSERT_TRUE(WaitUntil("the pointer seen in the drawing", [&] {
      const engine::ViewTransform& t = view.ActiveView()->transform();
      const engine::WorldPoint w = t.ToWorld(at.x(), at.y());
      return std::abs(Engine().Cursor().x - w.x) * t.scale() < 0.5 &&
             std::abs(Engine().Cursor().y - w.y) * t.scale() < 0.5;
    }));
  }
  // Waits for the view command's prompt `what` to show.
  static bool Asks(const char* what) {
    return WaitUntil(std::string("the prompt ") + what,
                     [what] { return PromptText().find(what) != std::string::npos; });
  }

  // Runs every view command of the table over the waiting command, by its key or its button;
  // after each, the waiting command is back at its step with its prompt and its preview.
  // `after_home` runs once the preview is back after Home (the screenshot).
  void UseEveryViewCommand(MainWindow& w, const std::function<void()>& after_home = {}) {
    const std::string waiting = Engine().RunningCommand()->Name();
    const std::int16_t step = Engine().CurrentStep();
    const std::string prompt = PromptText();
    const int depth = Engine().RunningDepth();
    DrawingView& view = w.view();
    const QPoint centre = view.rect().center();
    int row_number = 0;
    for (const ViewRow& row : kViewRows) {
      SCOPED_TRACE(row.what);
      // Where the pointer goes once the view command is done: not where it was.
      const QPoint sentinel = centre + QPoint(++row_number % 2 == 0 ? 30 : -30, 20);
      const engine::ViewTransform before = view.ActiveView()->transform();
      if (row.button != nullptr) {
        ClickOn(ToolButton(w, row.button));
      } else {
        ASSERT_TRUE(
            WaitUntil("the drawing window active for the key", [&] { return w.isActiveWindow(); }));
        Press(row.key);
      }
      switch (row.use) {
        case Use::kAtOnce:
          break;
        case Use::kScroll:
          ASSERT_TRUE(Asks("ここを"));
          EXPECT_TRUE(Engine().TempDrawing().items.empty()) << "the waiting preview rests";
          ClickOn(&view, centre);
          ASSERT_TRUE(Asks("ここまで"));
          ClickOn(&view, centre + QPoint(60, 40));
          ASSERT_TRUE(Asks("ここを"));
          Press("Escape");
          break;
        case Use::kZooming:
          ASSERT_TRUE(Asks("左ｸﾘｯｸ＝拡大"));
          ClickOn(&view, centre);
          ASSERT_TRUE(WaitUntil("the click zoom", [&] {
            return view.ActiveView()->transform().scale() > before.scale() * 1.4;
          }));
          ClickOn(PromptButton(w, "コマンド中止"));
          break;
        case Use::kZoom:
          ASSERT_TRUE(Asks("隅点１を指示"));
          ClickOn(&view, centre - QPoint(200, 150));
          ASSERT_TRUE(Asks("隅点２を指示"));
          ClickOn(&view, centre + QPoint(100, 100));
          ASSERT_TRUE(Asks("隅点１を指示"));
          Press("Escape");
          break;
      }
      PointerAt(view, sentinel);
      ASSERT_TRUE(WaitUntil("the waiting command back at its step",
                            [&] {
                              return Engine().RunningDepth() == depth &&
                                     Engine().RunningCommand() != nullptr &&
                                     Engine().RunningCommand()->Name() == waiting &&
                                     PromptText() == prompt;
                            }))
          << "running: " << (Engine().RunningCommand() ? Engine().RunningCommand()->Name() : "-")
          << ", prompt: " << PromptText();
      EXPECT_EQ(Engine().CurrentStep(), step);
      EXPECT_TRUE(Engine().InputArmed());
      const engine::ViewTransform& after = view.ActiveView()->transform();
      EXPECT_EQ(after.scale() != before.scale() || after.centre_x() != before.centre_x() ||
                    after.centre_y() != before.centre_y(),
                row.view_changes);
      // The preview shows again, at the pointer.
      EXPECT_TRUE(WaitUntil("the preview back at the pointer", [&] {
        const engine::TemporaryDrawing& temp = Engine().TempDrawing();
        return !temp.items.empty() || !temp.drag_preview.empty();
      }));
      if (row.key != nullptr && std::string(row.key) == "Home" && after_home) after_home();
    }
  }
};

TEST_F(ViewDuringCommandTest, AtThePartsListPlacement) {
  testing::PlatesWindow plates;
  ASSERT_NE(plates.Start(), nullptr);
  MainWindow& w = plates.window();
  ASSERT_TRUE(plates.TypeProjectName("工事A"));
  ASSERT_TRUE(plates.RunTally()) << "prompt: " << PromptText();
  ASSERT_EQ(Engine().RunningCommand()->Name(), "Buhinzu");
  engine::EngineDocument* doc = Engine().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::int32_t before = doc->LiveElementCount();

  UseEveryViewCommand(w, [&] { Screenshot(w, "view_during_placement_after_home"); });

  // Room found: the list goes where the user clicks, drawn once, and one undo takes it back.
  w.view().ActiveView()->ZoomWindow(-100, -200, 2000, 700);
  ClickOn(&w.view(), plates.Pixel(1000, 0));
  ASSERT_TRUE(WaitUntil(
      "the list placed and its command ended",
      [&] { return doc->LiveElementCount() > before && Engine().RunningCommand() == nullptr; }))
      << "prompt: " << PromptText();
  const std::int32_t placed = doc->LiveElementCount();
  EXPECT_TRUE(testing::InkNear(w.view().grab().toImage(), plates.Pixel(1010, 10).x(),
                               plates.Pixel(1010, 10).y(), 12));
  w.RunCommand("_UNDO");
  EXPECT_EQ(doc->LiveElementCount(), before) << "the placement is one undo step";
  w.RunCommand("_REDO");
  EXPECT_EQ(doc->LiveElementCount(), placed);
}

// Layout 8: the order sheet's placement, then the block of its cut plates, each waiting for its
// base point while the user zooms and pans; each placement is one undo step.
TEST_F(ViewDuringCommandTest, AtAnOrderSheetAndItsCutPlatePlacement) {
  testing::PlatesWindow plates(8);
  ASSERT_NE(plates.Start(), nullptr);
  MainWindow& w = plates.window();
  ASSERT_TRUE(plates.TypeProjectName("工事A"));
  ASSERT_TRUE(plates.RunTally()) << "prompt: " << PromptText();
  engine::EngineDocument* doc = Engine().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::int32_t before = doc->LiveElementCount();

  UseEveryViewCommand(w);
  w.view().ActiveView()->ZoomWindow(-100, -3000, 6000, 700);
  ClickOn(&w.view(), plates.Pixel(1000, 0));
  ASSERT_TRUE(WaitUntil("the sheet placed and the cut plates waiting for their base point",
                        [&] {
                          return doc->LiveElementCount() > before &&
                                 PromptText().find("部材基準点をクリック") != std::string::npos;
                        }))
      << "prompt: " << PromptText();
  const std::int32_t with_sheet = doc->LiveElementCount();

  UseEveryViewCommand(w, [&] { Screenshot(w, "view_during_cut_plates_after_home"); });
  w.view().ActiveView()->ZoomWindow(-100, -3000, 6000, 700);
  ClickOn(&w.view(), plates.Pixel(1000, -2000));
  ASSERT_TRUE(WaitUntil(
      "the cut plates placed and the command ended",
      [&] { return doc->LiveElementCount() > with_sheet && Engine().RunningCommand() == nullptr; }))
      << "prompt: " << PromptText();
  w.RunCommand("_UNDO");
  EXPECT_EQ(doc->LiveElementCount(), with_sheet) << "the block is one undo step";
  w.RunCommand("_UNDO");
  EXPECT_EQ(doc->LiveElementCount(), before) << "the sheet is one undo step";
}

class EditViewDuringCommandTest : public ViewDuringCommandTest {
 protected:
  void SetUp() override {
    ViewDuringCommandTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = std::string(ZELVART_TEST_DATA) + "/dxf/edit_commands.dxf";
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    session_ = testing::StartWindow(options, QSize(1200, 800));
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_TRUE(panel_ != nullptr && panel_->DrawingSeen == 1);
  }
  QPoint Pixel(double x, double y) { return testing::ViewPixel(session_->window(), x, y); }

  zelvart::testing::ProgramFolder app_;
  ui::ScriptedMessageBoxes boxes_{false};
  ui::ScriptedFileDialogs dialogs_{false};
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

// 移動: with an element picked, the drag waits for the target; after the view commands it
// still follows the pointer and the element moves where the user clicks.
TEST_F(EditViewDuringCommandTest, InMove) {
  MainWindow& w = session_->window();
  engine::EngineDocument* doc = Engine().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const engine::EngineElement original = *doc->PeekElement(2);
  w.RunCommand("MOVEFREE");
  ASSERT_TRUE(Asks("要素を指示"));
  ASSERT_EQ(Engine().SendPick(2, 30, 50), engine::InputStatus::kDelivered);
  ASSERT_TRUE(Engine().DragActive());

  UseEveryViewCommand(w);

  w.RunCommand("_BASEVIEW");  // a view command over 移動 too: the drag still waits
  ASSERT_TRUE(Engine().DragActive());
  ClickOn(&w.view(), w.view().rect().center());
  ASSERT_TRUE(WaitUntil("the element moved",
                        [&] {
                          const engine::EngineElement* el = doc->PeekElement(2);
                          return el == nullptr || !(el->StartPoint() == original.StartPoint());
                        }))
      << "prompt: " << PromptText();
  w.RunCommand("_UNDO");
  ASSERT_NE(doc->PeekElement(2), nullptr);
  EXPECT_EQ(doc->PeekElement(2)->StartPoint(), original.StartPoint()) << "one undo step";
}

// 伸縮: with the arc picked, the stretch preview waits for the new end; after the view commands
// it follows the pointer again and the arc is stretched where the user clicks.
TEST_F(EditViewDuringCommandTest, InStretch) {
  MainWindow& w = session_->window();
  engine::EngineDocument* doc = Engine().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  auto* stretch = qobject_cast<QPushButton*>(session_->binder().WidgetOf(panel_->Command58));
  ASSERT_NE(stretch, nullptr);
  stretch->click();
  ASSERT_TRUE(Asks("伸縮要素を指示"));
  const double sweep = doc->PeekElement(3)->SweepAngle();
  ASSERT_EQ(Engine().SendPick(3, 235.355, 35.355), engine::InputStatus::kDelivered);
  ASSERT_TRUE(Engine().RubberBandActive());

  UseEveryViewCommand(w);

  w.view().ActiveView()->ZoomWindow(0, -100, 400, 200);
  ClickOn(&w.view(), Pixel(170, 48));
  ASSERT_TRUE(WaitUntil("the arc stretched",
                        [&] {
                          const engine::EngineElement* el = doc->PeekElement(3);
                          return el != nullptr && el->SweepAngle() > sweep + 0.5;
                        }))
      << "prompt: " << PromptText();
  w.RunCommand("_UNDO");
  EXPECT_DOUBLE_EQ(doc->PeekElement(3)->SweepAngle(), sweep) << "one undo step";
}

}  // namespace
}  // namespace zelvart::gui
