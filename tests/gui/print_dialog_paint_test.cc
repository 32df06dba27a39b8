// The print dialog opened in the window over a drawn sheet: its list is on the screen before the
// sheet's pages are highlighted (on a big sheet that highlight takes a while), and the highlight
// comes once it is; with the dialog open the drawing still zooms at the mouse wheel.
#include <QApplication>
#include <QListWidget>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "output/print_form.h"
#include "plates_window.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// Notes the first paint of the print dialog's list with its entries, and whether anything was
// highlighted by then.
class ListPaintWatch : public QObject {
 public:
  explicit ListPaintWatch(WindowSession& session) : session_(session) {
    qApp->installEventFilter(this);
  }
  ~ListPaintWatch() override { qApp->removeEventFilter(this); }

  bool painted = false;
  bool highlighted_before = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (painted || event->type() != QEvent::Paint) return false;
    Print_Form* print = session_.forms().Loaded<Print_Form>();
    auto* list = print != nullptr
                     ? qobject_cast<QListWidget*>(session_.binder().WidgetOf(print->List1))
                     : nullptr;
    if (list == nullptr || watched != list->viewport() || list->count() == 0) return false;
    painted = true;
    highlighted_before = !Globals().EngineRoot->Shown().Entries().empty();
    return false;
  }

 private:
  WindowSession& session_;
};

// The parts list drawn in the window, then 印 刷 clicked on the panel.
class PrintDialogPaintTest : public testing::RealInputTest {
 protected:
  void DrawTheList() {
    panel = plates.Start();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(plates.DrawPartsList(), nullptr);
  }
  // The print dialog once it has highlighted its first sheet.
  void OpenTheDialog() {
    ClickOn(plates.session().binder().WidgetOf(panel->Command10));  // 印 刷
    ASSERT_TRUE(WaitUntil("the print dialog to highlight its first sheet", [&] {
      print = plates.session().forms().Loaded<Print_Form>();
      return print != nullptr && print->Activated() &&
             !Globals().EngineRoot->Shown().Entries().empty();
    }));
  }

  testing::PlatesWindow plates;
  ComMenu_Form* panel = nullptr;
  Print_Form* print = nullptr;
};

TEST_F(PrintDialogPaintTest, TheListIsOnTheScreenBeforeTheSheetIsHighlighted) {
  ASSERT_NO_FATAL_FAILURE(DrawTheList());
  ASSERT_TRUE(Globals().EngineRoot->Shown().Entries().empty());
  ListPaintWatch watch(plates.session());
  ASSERT_NO_FATAL_FAILURE(OpenTheDialog());
  EXPECT_TRUE(watch.painted);
  EXPECT_FALSE(watch.highlighted_before) << "the list was first painted over a highlight";
  EXPECT_EQ(print->List1.ListCount(), 1);
}

// The wheel turned over a part of the drawing the open dialog leaves free, through the X server:
// each notch zooms in, the highlight repainted at the new scale.
TEST_F(PrintDialogPaintTest, TheWheelZoomsTheDrawingWithTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(DrawTheList());
  ASSERT_NO_FATAL_FAILURE(OpenTheDialog());
  WindowSession& session = plates.session();
  DrawingView& view = plates.window().view();
  QWidget* dialog = session.binder().WindowOf(*print);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil("the print dialog active for the window manager",
                        [&] { return ActiveForTheManager(dialog); }));
  const QRect free = view.rect().adjusted(30, 30, -30, -30);
  QPoint at(-1, -1);
  for (const QPoint p : {free.topLeft(), free.topRight(), free.bottomLeft(), free.bottomRight()}) {
    if (!dialog->frameGeometry().contains(view.mapToGlobal(p))) {
      at = view.mapToGlobal(p);
      break;
    }
  }
  ASSERT_GE(at.x(), 0) << "the print dialog covers every corner of the drawing";
  X("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
  for (int notch = 1; notch <= 2; ++notch) {
    const double scale = view.ActiveView()->transform().scale();
    X("click 4");
    EXPECT_TRUE(WaitUntil("notch " + std::to_string(notch) + " of the wheel to zoom in",
                          [&] { return view.ActiveView()->transform().scale() > scale; }));
  }
  EXPECT_EQ(session.forms().Loaded<Print_Form>(), print) << "the dialog stays open";
}

// Layout 4's first sheet placed with a click whose drawing point is off the 0.1 grid, so that its
// print area names the origin rounded down, then 印 刷: every element of the sheet is highlighted,
// the frame and the rules that run to the area's right and top sides with the rest.
TEST_F(PrintDialogPaintTest, EveryLineOfASheetPlacedOffTheGridIsHighlighted) {
  panel = plates.Start(4);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(plates.TypeProjectName("工事A"));
  ASSERT_TRUE(plates.RunTally());
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // A pixel a drawing unit, the view's centre 0.02 past whole units, as every pixel's point.
  DrawingView& view = plates.window().view();
  view.ActiveView()->transform().Set(1000.02, 100.02, 1.0);
  view.Invalidate();
  const QPoint base = plates.Pixel(1000.02, 100.02);
  ASSERT_EQ(view.ActiveView()->transform().ToWorld(base.x(), base.y()).x, 1000.02);
  ClickOn(&view, base);
  ASSERT_TRUE(WaitUntil("the sheet placed and its command ended", [&] {
    return doc->LiveElementCount() > plates.original() &&
           Globals().EngineRoot->RunningCommand() == nullptr;
  }));
  ASSERT_NO_FATAL_FAILURE(OpenTheDialog());
  std::int32_t drawn = 0, highlighted = 0;
  for (std::int32_t id = plates.original() + 1; id <= doc->ElementCount(); ++id) {
    if (!doc->IsElementAlive(id)) continue;
    ++drawn;
    const engine::ShownEntry* e = Globals().EngineRoot->Shown().FindElement(doc, id);
    if (e != nullptr && e->style == 2) ++highlighted;
  }
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(highlighted, drawn);
  testing::Screenshot(plates.window(), "print_dialog_sheet_off_the_grid");
}

}  // namespace
}  // namespace zelvart::gui
