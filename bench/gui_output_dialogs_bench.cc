// The print and CSV dialogs opened from the command panel in the window, on the drawing of
// 20 400 generated plates (284 880 elements) with a sheet of 1 361 pages over all of them (as in
// output_print_bench) and a one-page sheet beside it. Run it on an X display under a window
// manager, as a user meets the window:
//   xvfb-run -a tests/with_window_manager.sh build/default/bench/gui_output_dialogs_bench
// Each opening: the panel's button clicked, then, as soon as the dialog's list is painted, a click
// on its second entry, as a user does; then the dialog is closed. Counters (medians over the
// openings, from the click on the panel's button): list_ms, until the dialog's list is painted;
// ready_ms, until the dialog has done all its opening and the window takes the next event;
// answer_ms, until the click on the second entry is answered (its highlight done and the window
// taking events again). Then, from a click on an entry of the open dialog until it is answered
// and painted: to_big_ms, to the big sheet (every element highlighted), from_big_ms, back to the
// small one. Argument: the layout number (3: 印 刷, 8: CSV出力).
// The generator names a field "slots", which Qt's keyword macros would take over.
#define QT_NO_KEYWORDS
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program_hooks.h"
#include "big_sheet_drawing.h"
#include "engine/io/drawing_files.h"
#include "gui/main_window.h"
#include "gui/window_session.h"
#include "output/csv_save_form.h"
#include "output/print_form.h"
#include "panel/com_menu_form.h"
#include "plate_drawing_generator.h"
#include "render/exports.h"
#include "sheets/frame/output_items.h"

namespace zelvart {
namespace {

namespace fs = std::filesystem;

constexpr int kPlates = 20400;
constexpr int kPages = 1361;
constexpr int kWaitMs = 120000;  // a step that takes longer is reported as failed

// The program folder (a copy of the shipped one on `layout`) and the drawing saved in it.
struct Files {
  explicit Files(int layout) {
    root = fs::temp_directory_path() / ("gui_output_dialogs_bench." + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "program");
    for (const fs::directory_entry& entry : fs::directory_iterator(ZELVART_INSTALL_DIR)) {
      if (entry.path().filename() == "src") continue;
      fs::copy(entry.path(), root / "program" / entry.path().filename(),
               fs::copy_options::recursive);
    }
    std::ofstream(root / "program" / "mykey.dat", std::ios::binary | std::ios::trunc)
        << layout << "\r\n";
    engine::EngineDocument doc = tally_testing::GeneratePlateDrawing(kPlates).doc;
    const bench::SheetGrid grid = bench::AddSheetOverAll(doc, kPages);
    // The second sheet: one page beside the drawing, over nothing.
    const double x2 = grid.x0 + (grid.columns + 1) * grid.width;
    const std::string name =
        PrintAreaName(2, std::string("A-2"), grid.width, grid.height, {{x2, grid.y0}}, 1);
    engine::EngineElement marker;
    marker.Define(x2, grid.y0);
    doc.BeginGroup(name);
    doc.AddElement(marker, {});
    doc.EndGroup(name);
    drawing = (root / "big.zrw").string();
    engine::io::SaveDrawing(doc, drawing);
  }
  ~Files() { fs::remove_all(root); }
  fs::path root;
  std::string drawing;
};

bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > kWaitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void Click(QWidget* w, QPoint at, bool post) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  auto press = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(at), global,
                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  auto release = std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, QPointF(at), global,
                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (post) {
    // As the X server hands a user's click to the program: taken when the loop gets to it.
    QCoreApplication::postEvent(w, press.release());
    QCoreApplication::postEvent(w, release.release());
  } else {
    QCoreApplication::sendEvent(w, press.get());
    QCoreApplication::sendEvent(w, release.get());
  }
}

// Notes the paints of the program's widgets: from before the click that opens a dialog, so
// that a paint inside that click's handler is seen too.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<void(QObject*)> painted) : painted_(std::move(painted)) {
    qApp->installEventFilter(this);
  }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_(watched);
    return false;
  }

 private:
  std::function<void(QObject*)> painted_;
};

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class Dialog>
void OpenDialogs(benchmark::State& state, int layout) {
  gui::EnsureApplication();
  if (!gui::DisplayAvailable()) {
    state.SkipWithError("no display");
    return;
  }
  Files files(layout);
  gui::WindowOptions options;
  options.app_folder = (files.root / "program").string();
  options.drawing = files.drawing;
  options.hooks = app::ProgramStartupHooks();
  gui::WindowSession session(options);
  session.window().resize(1200, 800);
  if (session.Start() != Draxon_Form::LoadOutcome::kRunning || !RunUntil([&] {
        ComMenu_Form* panel = session.forms().Loaded<ComMenu_Form>();
        return panel != nullptr && panel->DrawingSeen == 1;
      })) {
    state.SkipWithError("the window did not start on the drawing");
    return;
  }
  ComMenu_Form* panel = session.forms().Loaded<ComMenu_Form>();
  ui::Button& button = layout == 8 ? panel->Command47 : panel->Command10;
  auto* push = qobject_cast<QPushButton*>(session.binder().WidgetOf(button));
  if (push == nullptr || !push->isVisible()) {
    state.SkipWithError("the panel's button is not shown");
    return;
  }
  RunUntil([&] { return session.window().view().cached_paints() > 0; });
  std::vector<double> list_ms, ready_ms, answer_ms, to_big_ms, from_big_ms;
  for (auto _ : state) {
    QElapsedTimer clock;
    double listed = -1;
    Dialog* dialog = nullptr;
    QListWidget* list = nullptr;
    // The dialog's list widget, watched for its first paint with the entries; the click on the
    // second entry goes in as soon as it is painted.
    PaintWatch watch([&](QObject* painted) {
      if (listed >= 0) return;
      if (list == nullptr) {
        dialog = session.forms().Loaded<Dialog>();
        if (dialog != nullptr)
          list = qobject_cast<QListWidget*>(session.binder().WidgetOf(dialog->List1));
      }
      if (list == nullptr || painted != list->viewport() || list->count() < 2) return;
      listed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      Click(list->viewport(), list->visualItemRect(list->item(1)).center(), true);
    });
    clock.start();
    Click(push, push->rect().center(), false);
    const bool opened = RunUntil([&] {
      dialog = session.forms().Loaded<Dialog>();
      return dialog != nullptr && dialog->Activated() && listed >= 0;
    });
    const double ready = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool answered = opened && RunUntil([&] { return dialog->List1.ListIndex() == 1; });
    QCoreApplication::processEvents();  // what the answer left to paint
    const double answer = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!answered) {
      state.SkipWithError("the dialog did not open or answer");
      break;
    }
    state.SetIterationTime(answer / 1000);
    list_ms.push_back(listed);
    ready_ms.push_back(ready);
    answer_ms.push_back(answer);
    // A click on the entry `index` of the open dialog, timed until it is answered and painted.
    const auto choose = [&](int index, std::vector<double>& times) {
      QElapsedTimer chosen;
      chosen.start();
      Click(list->viewport(), list->visualItemRect(list->item(index)).center(), true);
      if (!RunUntil([&] { return dialog->List1.ListIndex() == index; })) return false;
      QCoreApplication::processEvents();
      times.push_back(static_cast<double>(chosen.nsecsElapsed()) / 1e6);
      return true;
    };
    if (!choose(0, to_big_ms) || !choose(1, from_big_ms)) {
      state.SkipWithError("the dialog did not answer a click on an entry");
      break;
    }
    dialog->Unload();
    RunUntil([&] { return session.forms().Loaded<Dialog>() == nullptr; });
    QCoreApplication::processEvents();
  }
  state.counters["list_ms"] = Median(list_ms);
  state.counters["ready_ms"] = Median(ready_ms);
  state.counters["answer_ms"] = Median(answer_ms);
  state.counters["to_big_ms"] = Median(to_big_ms);
  state.counters["from_big_ms"] = Median(from_big_ms);
}

void BM_PrintDialogInTheWindow(benchmark::State& state) { OpenDialogs<Print_Form>(state, 3); }
BENCHMARK(BM_PrintDialogInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_CsvDialogInTheWindow(benchmark::State& state) { OpenDialogs<CsvSave_Form>(state, 8); }
BENCHMARK(BM_CsvDialogInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
}  // namespace zelvart
