// Highlighting a window of a drawing of about 170 000 elements (12 200 generated cut plates) in
// the drawing window, and taking the highlight back, as a window selection of the move command
// does: every element inside is shown highlighted through the window front end, then the
// selection is cleared. Argument 1: the window over the whole drawing; 0: over its top half.
// The generator names a field "slots", which Qt's keyword macros would take over.
#define QT_NO_KEYWORDS
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "engine/runtime/engine_app.h"
#include "gui/main_window.h"
#include "gui/window_front_end.h"
#include "host/window_selection.h"
#include "plate_drawing_generator.h"

namespace zelvart {
namespace {

constexpr int kPlates = 12200;

void EnsureApp() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "gui_shown_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

struct Window {
  Window() : front_end(window), engine(&front_end) {
    window.SetEngineSource([this] { return &engine; }, [] { return nullptr; });
    window.resize(1200, 800);
    window.show();
    tally_testing::GeneratedDrawing g = tally_testing::GeneratePlateDrawing(kPlates);
    columns = g.columns;
    rows = (kPlates + columns - 1) / columns;
    doc = &engine.AddDocument(std::make_unique<engine::EngineDocument>(std::move(g.doc)));
  }
  gui::MainWindow window;
  gui::WindowFrontEnd front_end;
  engine::EngineApp engine;
  engine::EngineDocument* doc = nullptr;
  int columns = 1;
  int rows = 1;
};

Window& Shared() {
  EnsureApp();
  static Window* window = new Window();
  return *window;
}

void BM_HighlightWindowAndClear(benchmark::State& state) {
  Window& w = Shared();
  const double width = w.columns * tally_testing::kGeneratorCell;
  const double height = w.rows * tally_testing::kGeneratorCell;
  const double bottom = state.range(0) == 1 ? -1.0 : height / 2;
  std::int32_t shown = 0;
  for (auto _ : state) {
    shown = HighlightWindow(*w.doc, -1.0, bottom, width + 1, height + 1, /*replace=*/true);
    ClearHighlight(*w.doc);
  }
  state.counters["elements"] = static_cast<double>(w.doc->LiveElementCount());
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_HighlightWindowAndClear)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace zelvart
