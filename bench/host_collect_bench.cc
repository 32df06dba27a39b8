// Speed of collecting the elements inside a window of a drawing of 200 000 elements (lines,
// arcs, circles and texts of many small plates on a grid), as the range selection of a tally
// does: a quarter window and the whole drawing, with and without the edge pass and a group name.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/document.h"
#include "engine/lists.h"
#include "host/window_selection.h"
#include "plate_grid_drawing.h"

namespace zelvart {
namespace {

using bench_drawing::kColumns;
using bench_drawing::kElements;
using bench_drawing::kPerPlate;

std::unique_ptr<engine::EngineDocument> Drawing() { return bench_drawing::PlateGrid(); }

engine::EngineDocument& Shared() {
  static std::unique_ptr<engine::EngineDocument> doc = Drawing();
  return *doc;
}

engine::EnginePointList Window(double x1, double y1, double x2, double y2) {
  engine::EnginePointList corners;
  corners.SetItem(0, engine::MakePoint(x1, y1));
  corners.SetItem(1, engine::MakePoint(x2, y1));
  corners.SetItem(2, engine::MakePoint(x2, y2));
  corners.SetItem(3, engine::MakePoint(x1, y2));
  return corners;
}

// Args: window (0 = a quarter, cutting through plates; 1 = everything), edges, group filter.
void BM_CollectElementsInWindow(benchmark::State& state) {
  engine::EngineDocument& doc = Shared();
  double width = kColumns * 100.0;
  double height = (kElements / kPerPlate / kColumns + 1) * 60.0;
  engine::EnginePointList corners = state.range(0) == 0
                                        ? Window(-5, -5, width / 2 + 35, height / 2 + 25)
                                        : Window(-10, -10, width + 10, height + 10);
  const char* group = state.range(2) != 0 ? "PArea,1" : "";
  std::int32_t taken = 0;
  for (auto _ : state) {
    engine::EngineLongList ids;
    taken = CollectElementsInWindow(doc, corners, 4, group, ids, static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(ids);
  }
  state.counters["taken"] = taken;
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(doc.LiveElementCount()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CollectElementsInWindow)
    ->ArgNames({"all", "edges", "group"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart
