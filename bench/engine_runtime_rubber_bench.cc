// Pointer moves per second of a rubber band whose Draw emits 20 000 temporary elements per move
// (a whole block preview), headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/document.h"
#include "engine/headless/headless_front_end.h"
#include "engine/headless/input_driver.h"
#include "engine/runtime/engine_app.h"

namespace zelvart::engine {
namespace {

// Times one simulated pointer move at a time through a running command's rubber band. Executing
// the command starts the band; from then on each move should reach the update callback, which
// stores the point in the band's arguments, and the draw callback, which reads it back and emits
// the whole preview around it.
void BM_RubberBandMove(benchmark::State& state) {
  const int per_draw = static_cast<int>(state.range(0));
  HeadlessFrontEnd fe;
  EngineApp app(&fe);
  InputDriver drv(app);
  app.AddDocument(std::make_unique<EngineDocument>("bench.zrw"));

  auto rb = std::make_shared<EngineRubberBand>();
  // Captures rb by reference, so the band does not hold a shared_ptr to itself; rb must therefore
  // outlive its callbacks.
  rb->OnUpdate([&](EngineDocument*, double x, double y, double, bool& accept) {
    rb->Args().SetItem("p0x", x);
    rb->Args().SetItem("p0y", y);
    accept = true;
  });
  rb->OnDraw([&, per_draw](EngineDocument* doc, EngineDrawEnv& env) {
    double x = rb->Args().ItemDouble("p0x");
    double y = rb->Args().ItemDouble("p0y");
    EngineAttributes attrs(0, 3, 1, 1);
    EngineElement el;
    for (int i = 0; i < per_draw; ++i) {
      // Elements fill rows of 200 at a pitch of 10: i = 401 gives dx 10, dy 20 and, being odd, a
      // slanted line.
      double dx = (i % 200) * 10.0;
      double dy = (i / 200) * 10.0;
      if (i % 4 == 3) {
        el.Define(x + dx, y + dy, 4.0, 0.0, 3.0);
      } else {
        el.Define(x + dx, y + dy, x + dx + 8.0, y + dy + (i % 2) * 8.0);
      }
      doc->DrawTemp(env, attrs, el);
    }
  });
  EngineCommand& cmd = app.CommandTable().Add("PREVIEW", "bench");
  cmd.OnProc([&](std::int16_t& s, const EngineInput& in) {
    if (s != kStateStart) return;
    app.SetInputMode(kModeFreePoint, nullptr, 0);
    app.StartRubberBand(in.Document(), 1, rb);
    s = 0;
  });
  drv.Exec("PREVIEW");

  double x = 0;
  for (auto _ : state) {
    x += 1.0;
    drv.Move(x, 0.5 * x);
    benchmark::DoNotOptimize(drv.TempElements().data());
  }
  // Checks the last move only; elements piling up over moves would fail it too, as two moves would
  // leave 40000.
  if (drv.TempElements().size() != static_cast<std::size_t>(per_draw)) {
    state.SkipWithError("the preview did not draw every element");
  }
  state.SetItemsProcessed(state.iterations());  // items/s = moves per second
  state.counters["elements_per_move"] = per_draw;
}
BENCHMARK(BM_RubberBandMove)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart::engine
