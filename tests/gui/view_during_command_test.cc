// The view commands while a command waits, in the window: at the parts list's placement, and in
// 移動 and 伸縮, each view command by its key and by its tool-bar button changes the view and
// gives the waiting command back with its prompt and preview; the command then goes on and does
// its work as one undo step. Keys and clicks are a user's, through the X server.
#include <QApplication>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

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
  // after each, the waiting command is back at its step with its prompt and its preview (when it
  // had one), and `after_each` runs. The scroll, the click zoom and the zoom window take place
  // around the drawing point `focus` (by default the view's centre), which stays in view.
  void UseEveryViewCommand(MainWindow& w,
                           const std::function<void(const ViewRow&)>& after_each = {},
                           std::optional<engine::Vec2> focus = std::nullopt) {
    const std::string waiting = Engine().RunningCommand()->Name();
    const std::int16_t step = Engine().CurrentStep();
    const std::string prompt = PromptText();
    const int depth = Engine().RunningDepth();
    const bool previews =
        !Engine().TempDrawing().items.empty() || !Engine().TempDrawing().drag_preview.empty();
    DrawingView& view = w.view();
    int row_number = 0;
    for (const ViewRow& row : kViewRows) {
      SCOPED_TRACE(row.what);
      const QPoint centre =
          focus ? testing::ViewPixel(w, focus->x, focus->y) : view.rect().center();
      // Where the pointer goes once the view command is done: not where it was.
      const QPoint sentinel = centre + QPoint(++row_number % 2 == 0 ? 30 : -30, 20);
      const engine::ViewTransform before = view.ActiveView()->transform();
      if (row.button != nullptr) {
        ClickOn(ToolButton(w, row.button));
      } else {
        ASSERT_TRUE(WaitUntil("the drawing window active for the key",
                              [&] { return w.isActiveWindow() && ActiveForTheManager(&w); }));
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
      if (previews) {
        EXPECT_TRUE(WaitUntil("the preview back at the pointer", [&] {
          const engine::TemporaryDrawing& temp = Engine().TempDrawing();
          return !temp.items.empty() || !temp.drag_preview.empty();
        }));
      }
      if (after_each) after_each(row);
    }
  }
};

bool IsHome(const ViewRow& row) { return row.key != nullptr && std::string(row.key) == "Home"; }

// The pixels within `radius` of `at` whose colour is `colour` (each channel within 12).
int PixelsNear(const QImage& image, QPoint at, int radius, QColor colour) {
  int n = 0;
  for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
    for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= 12 && std::abs(c.green() - colour.green()) <= 12 &&
          std::abs(c.blue() - colour.blue()) <= 12) {
        ++n;
      }
    }
  }
  return n;
}

// What the drawing area shows once the layouts have taken in what changed (a new prompt).
QImage DrawingPixels(DrawingView& view) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return view.grab().toImage();
}

// The pixels in which two pictures differ; where one of them has no pixel, they differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  const int width = std::max(a.width(), b.width()), height = std::max(a.height(), b.height());
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool in_a = a.valid(x, y), in_b = b.valid(x, y);
      n += in_a != in_b || (in_a && a.pixel(x, y) != b.pixel(x, y));
    }
  }
  return n;
}

// The colours in which the drawing shows what a command shows over it, on the white paper: the
// orange halo of a chosen element, the stretch command's dashed magenta and its marker.
const QColor kHighlightHalo(255, 193, 105);
const QColor kStretchDash(220, 0, 160);
const QColor kStretchMarker(220, 0, 60);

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

  UseEveryViewCommand(w, [&](const ViewRow& row) {
    if (IsHome(row)) Screenshot(w, "view_during_placement_after_home");
  });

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

  UseEveryViewCommand(w, [&](const ViewRow& row) {
    if (IsHome(row)) Screenshot(w, "view_during_cut_plates_after_home");
  });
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
  // Clicks the panel's button `button`, turning the panel's tool pages until it shows.
  void ClickPanelButton(ui::Button& button) {
    QWidget* widget = session_->binder().WidgetOf(button);
    QWidget* panel = widget->window();
    const auto shown = [&] {
      return panel->rect().contains(widget->mapTo(panel, widget->rect().center()));
    };
    for (int page = 0; page < 3 && !shown(); ++page) {
      const int left = widget->mapTo(panel, QPoint()).x();
      ClickOn(session_->binder().WidgetOf(panel_->Command24));
      ASSERT_TRUE(WaitUntil("the next tool page",
                            [&] { return widget->mapTo(panel, QPoint()).x() != left; }));
    }
    ASSERT_TRUE(shown()) << "the button on a tool page";
    ClickOn(widget);
  }
  // The line from (0, 50) to (100, 50) is shown chosen (its halo) now and after every view
  // command, at the new scale; `shot` names the screenshot after Home. The pointer goes 40 above
  // the line first, so that a copy dragged with it is clear of the line.
  void ExpectLineChosenThroughViewCommands(MainWindow& w, const std::string& shot) {
    const auto shown = [&] {
      testing::MoveOver(w.view(), Pixel(30, 90));
      return PixelsNear(w.view().grab().toImage(), Pixel(60, 50), 6, kHighlightHalo) > 0;
    };
    ASSERT_TRUE(shown());
    UseEveryViewCommand(
        w,
        [&](const ViewRow& row) {
          EXPECT_TRUE(shown()) << "the chosen line's halo";
          if (IsHome(row)) Screenshot(w, shot);
        },
        engine::Vec2{50, 50});
  }

  zelvart::testing::ProgramFolder app_;
  ui::ScriptedMessageBoxes boxes_{false};
  ui::ScriptedFileDialogs dialogs_{false};
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

// 移動: with an element picked, the drag waits for the target; after the view commands it
// still follows the pointer, the element is still shown chosen, at the new scale, and it moves
// where the user clicks.
TEST_F(EditViewDuringCommandTest, InMove) {
  MainWindow& w = session_->window();
  engine::EngineDocument* doc = Engine().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const engine::EngineElement original = *doc->PeekElement(2);
  w.RunCommand("MOVEFREE");
  ASSERT_TRUE(Asks("要素を指示"));
  ASSERT_EQ(Engine().SendPick(2, 30, 50), engine::InputStatus::kDelivered);
  ASSERT_TRUE(Engine().DragActive());

  ExpectLineChosenThroughViewCommands(w, "view_during_move_after_home");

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
// it follows the pointer again, the arc is still shown picked (dashed magenta) with the marker at
// the pick, at the new scale, and it is stretched where the user clicks.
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
  // With the pointer just past the arc's fixed start the preview is a short piece there, clear
  // of the picked part of the arc (at 70 degrees) and of the marker.
  const auto picked_shown = [&] {
    testing::MoveOver(w.view(), Pixel(250, 1));
    const QImage image = w.view().grab().toImage();
    EXPECT_GT(PixelsNear(image, Pixel(217.101, 46.985), 6, kStretchDash), 0) << "the dashed arc";
    EXPECT_GT(PixelsNear(image, Pixel(235.355, 35.355), 6, kStretchMarker), 0) << "the marker";
  };
  picked_shown();

  UseEveryViewCommand(
      w,
      [&](const ViewRow& row) {
        picked_shown();
        if (IsHome(row)) Screenshot(w, "view_during_stretch_after_home");
      },
      engine::Vec2{235.355, 35.355});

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

// 線色線種変更: the elements chosen by a window wait for Enter, shown in the highlight colour;
// after the view commands they are still shown so, at the new scale.
TEST_F(EditViewDuringCommandTest, InLineColourChange) {
  MainWindow& w = session_->window();
  w.RunCommand("SENSYU");
  ASSERT_TRUE(Asks("要素を指示"));
  ASSERT_EQ(Engine().SendButton(1), engine::InputStatus::kDelivered);
  ASSERT_TRUE(Asks("点１を指示"));
  ASSERT_EQ(Engine().SendPoint(-10, 40), engine::InputStatus::kDelivered);
  ASSERT_EQ(Engine().SendPoint(110, 60), engine::InputStatus::kDelivered);
  ASSERT_TRUE(Asks("追加、削除要素を指示"));

  ExpectLineChosenThroughViewCommands(w, "view_during_line_colour_after_home");
  Engine().SendCancel();
}

// The drawing holds still while the prompt changes: as 移動 starts and waits at 要素を指示 with
// its mode buttons, and after Esc, the drawing area shows the same pixels.
TEST_F(EditViewDuringCommandTest, TheDrawingHoldsStillAsThePromptChanges) {
  MainWindow& w = session_->window();
  DrawingView& view = w.view();
  const QImage before = DrawingPixels(view);
  Screenshot(w, "prompt_before_move");
  ClickPanelButton(panel_->Command59);
  ASSERT_TRUE(Asks("要素を指示"));
  ASSERT_NE(PromptButton(w, "範囲選択"), nullptr);
  const QImage waiting = DrawingPixels(view);
  Screenshot(w, "prompt_move_waiting");
  ASSERT_TRUE(WaitUntil("the drawing window active for Esc",
                        [&] { return w.isActiveWindow() && ActiveForTheManager(&w); }));
  Press("Escape");
  ASSERT_TRUE(WaitUntil("移動 ended", [] { return Engine().RunningCommand() == nullptr; }));
  const QImage after = DrawingPixels(view);
  EXPECT_EQ(DifferingPixels(before, waiting), 0) << "while 移動 waits";
  EXPECT_EQ(DifferingPixels(before, after), 0) << "after Esc";
}

// The user picks an edge where it is drawn while 移動 waits, presses Esc, starts 伸縮 and clicks
// the same place: 伸縮 takes the edge.
TEST_F(EditViewDuringCommandTest, AnEdgeStaysWhereItWasPicked) {
  MainWindow& w = session_->window();
  ClickPanelButton(panel_->Command59);
  ASSERT_TRUE(Asks("要素を指示"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QPoint edge = Pixel(50, 50);
  ClickOn(&w.view(), edge);
  ASSERT_TRUE(WaitUntil("the edge picked", [] { return Engine().DragActive(); }));
  Press("Escape");
  ClickPanelButton(panel_->Command58);
  ASSERT_TRUE(Asks("伸縮要素を指示"));
  ClickOn(&w.view(), edge);
  EXPECT_TRUE(Asks("伸縮位置を指示")) << Engine().last_refusal();
  Engine().SendCancel();
}

}  // namespace
}  // namespace zelvart::gui
