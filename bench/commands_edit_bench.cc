// Speed of the drawing-edit commands on the 200 000-element plate grid: a window selection
// moved by typed offsets through the move command, and the bulk colour change, each for about
// 10 000 and 100 000 elements; and the stretch preview's Draw for a line, an arc, an ellipse and
// a free curve of 1 000 control points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "commands/class_user_cad.h"
#include "commands/color_chg_form.h"
#include "commands/stretch_command.h"
#include "engine/headless/input_driver.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "plate_grid_drawing.h"

namespace zelvart {
namespace {

using bench_drawing::kColumns;
using bench_drawing::kElements;
using bench_drawing::kPerPlate;

constexpr double kRowHeight = 60.0;

// Rows of plates holding about `elements` elements.
int RowsFor(std::int64_t elements) {
  return static_cast<int>(std::lround(static_cast<double>(elements) / (kColumns * kPerPlate)));
}

struct Program {
  engine::EngineApp engine;
  std::unique_ptr<ClassUserCAD> cad;
  engine::EngineDocument* doc = nullptr;
  Program() {
    engine.Startup();
    Globals().EngineRoot = &engine;
    cad = std::make_unique<ClassUserCAD>(engine);
    doc = &engine.AddDocument(bench_drawing::PlateGrid());
  }
  ~Program() {
    cad.reset();
    Globals().EngineRoot = nullptr;
  }
};

// MOVEFREE: window over the first rows, Enter, base point, X and Y typed: the elements go right
// and, in the next iteration, back.
void BM_WindowSelectAndMove(benchmark::State& state) {
  Program program;
  engine::InputDriver driver(program.engine);
  const double top = RowsFor(state.range(0)) * kRowHeight - 10;
  std::int64_t moved = 0;
  double dx = 10;
  for (auto _ : state) {
    driver.Exec("MOVEFREE");
    driver.Button(1);
    driver.Point(-50, -5);
    driver.Point(kColumns * 100.0 + 50, top);
    moved = static_cast<std::int64_t>(program.doc->GatherSignedEntys(1).Ids().size());
    driver.Field(100, "");
    driver.Point(0, 0);
    driver.Field(100, dx > 0 ? "10" : "-10");
    if (driver.Step() == 5) driver.Field(101, "0");  // later moves keep the typed Y
    dx = -dx;
    state.PauseTiming();
    driver.Cancel();
    program.doc->ClearUndoHistory();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(moved);
}
BENCHMARK(BM_WindowSelectAndMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The bulk colour change of the elements of the first rows, from colour 2 to 5 and back.
void BM_BulkColourChange(benchmark::State& state) {
  Program program;
  engine::EngineDocument& doc = *program.doc;
  const std::int32_t held = RowsFor(state.range(0)) * kColumns * kPerPlate;
  for (std::int32_t id = 1; id <= held; ++id) {
    doc.ReplaceElement(id, *doc.PeekElement(id), engine::MakeAttributes(0, 2, 1, 0));
  }
  doc.CommitEdit();
  doc.ClearUndoHistory();
  bool forth = true;
  std::int32_t changed = 0;
  for (auto _ : state) {
    changed = forth ? ReplaceElementColour(2, 5) : ReplaceElementColour(5, 2);
    forth = !forth;
    state.PauseTiming();
    doc.ClearUndoHistory();
    state.ResumeTiming();
  }
  state.counters["elements"] = changed;
}
BENCHMARK(BM_BulkColourChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

class CountingEnv : public engine::EngineDrawEnv {
 public:
  void DrawTemp(const engine::EngineAttributes&, const engine::EngineElement& el) override {
    benchmark::DoNotOptimize(el);
    ++drawn;
  }
  std::int64_t drawn = 0;
};

// Args: 0 line, 1 arc, 2 ellipse, 3 free curve of 1 000 control points. The pointer wanders
// past the moving end.
void BM_StretchPreviewDraw(benchmark::State& state) {
  engine::EngineDocument doc;
  engine::EngineElement el;
  switch (state.range(0)) {
    case 0:
      el.Define(0, 0, 100, 0);
      break;
    case 1:
      el.Define(0, 0, 100, 0, std::numbers::pi / 2);
      break;
    case 2:
      el.Define(0, 0, 100, 50, 0.3, 0, std::numbers::pi / 2);
      break;
    default: {
      engine::EngineSplineData data;
      for (int i = 0; i < 1000; ++i) data.control_points.push_back({i * 1.0, (i % 7) * 3.0});
      el.DefineSpline(data);
    }
  }
  const std::int32_t id = doc.AddElement(el, engine::MakeAttributes(0, 1, 1, 0));
  engine::EngineRubberBand rubber;
  rubber.Args().SetItem("hEnty", id);
  rubber.Args().SetItem("wingF", std::int32_t{1});
  const engine::Vec2 end = el.EndPoint();
  CountingEnv env;
  int step = 0;
  for (auto _ : state) {
    bool accept = false;
    const double wobble = (step++ % 50) * 0.2;
    TndkSinsyukuRubber_Update(rubber, end.x + wobble, end.y + wobble, accept);
    TndkSinsyukuRubber_Draw(rubber, &doc, env);
  }
  state.counters["draws/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = static_cast<double>(env.drawn);
}
BENCHMARK(BM_StretchPreviewDraw)->ArgName("kind")->DenseRange(0, 3);

}  // namespace
}  // namespace zelvart
