// One pick (EngineApp::HitTest) on the generated drawing of 20 400 plates (284 880 elements),
// through the engine as a click reaches it: on a plate's edge and on the corner of a plate's grid
// cell, with the filter of 曲線分解 (any element) and of 伸縮 (kinds 2 to 5).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/element.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/protocol.h"
#include "plate_drawing_generator.h"

namespace zelvart::tally_testing {
namespace {

constexpr int kPlates = 20400;

struct PickSession {
  PickSession() {
    GeneratedDrawing g = GeneratePlateDrawing(kPlates);  // as zelvart_generated_drawing makes it
    doc = &engine.AddDocument(std::make_unique<engine::EngineDocument>(std::move(g.doc)));
    // A point on an element in the middle of the drawing: the first end of its first line.
    const std::int32_t middle = g.ids[g.ids.size() / 2];
    for (std::int32_t id = middle; id != 0; id = doc->NextElementId(id)) {
      const engine::EngineElement* e = doc->PeekElement(id);
      if (e != nullptr && e->Kind() == engine::kKindLine) {
        on_edge_x = e->StartX();
        on_edge_y = e->StartY();
        break;
      }
    }
  }
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine{&front_end};
  engine::EngineDocument* doc = nullptr;
  double on_edge_x = 0, on_edge_y = 0;
};

PickSession& Session() {
  static PickSession s;
  return s;
}

// state.range(0): 0 on a plate's edge, 1 on the corner of a grid cell; state.range(1) the
// filter. "found" says whether an element lay within the pick's aperture.
void BM_Pick(benchmark::State& state) {
  PickSession& s = Session();
  const bool on_edge = state.range(0) == 0;
  const double x = on_edge ? s.on_edge_x : kGeneratorCell * 50 + 1;
  const double y = on_edge ? s.on_edge_y : kGeneratorCell * 50 + 1;
  const auto filter = static_cast<std::int32_t>(state.range(1));
  std::int32_t found = 0;
  for (auto _ : state) {
    found = s.engine.HitTest(*s.doc, x, y, filter);
    benchmark::DoNotOptimize(found);
  }
  state.counters["elements"] = static_cast<double>(s.doc->LiveElementCount());
  state.counters["found"] = found != 0 ? 1 : 0;
}
BENCHMARK(BM_Pick)
    ->ArgsProduct({{0, 1}, {engine::kFilterAnyElement, engine::kFilterKinds2To5}})
    ->ArgNames({"corner", "filter"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvart::tally_testing
