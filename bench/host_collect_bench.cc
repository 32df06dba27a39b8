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

namespace zelvart {
namespace {

constexpr int kElements = 200000;
constexpr int kPerPlate = 8;  // four sides, two holes, a fillet arc and a text
constexpr int kColumns = 160;

// Plates of 80 x 40 on a 100 x 60 grid; every tenth plate lies in the group "PArea,1".
std::unique_ptr<engine::EngineDocument> Drawing() {
  auto doc = std::make_unique<engine::EngineDocument>();
  engine::EngineAttributes attrs;
  for (int p = 0; p < kElements / kPerPlate; ++p) {
    double x = (p % kColumns) * 100.0;
    double y = (p / kColumns) * 60.0;
    bool grouped = p % 10 == 0;
    if (grouped) doc->BeginGroup("PArea,1");
    engine::EngineElement el;
    el.Define(x, y, x + 80, y);
    doc->AddElement(el, attrs);
    el.Define(x + 80, y, x + 80, y + 30);
    doc->AddElement(el, attrs);
    el.Define(x + 70, y + 30, 10, 0, M_PI / 2);
    doc->AddElement(el, attrs);
    el.Define(x + 70, y + 40, x, y + 40);
    doc->AddElement(el, attrs);
    el.Define(x, y + 40, x, y);
    doc->AddElement(el, attrs);
    el.Define(x + 15, y + 20, 5, 0, 2 * M_PI);
    doc->AddElement(el, attrs);
    el.Define(x + 65, y + 20, 5, 0, 2 * M_PI);
    doc->AddElement(el, attrs);
    engine::EngineTextAttributes ta;
    ta.SetX(x + 30);
    ta.SetY(y + 15);
    ta.SetHeight(5);
    el.Define(ta, "PL-12 SS400 " + std::to_string(p), 1);
    doc->AddElement(el, attrs);
    if (grouped) doc->EndGroup("PArea,1");
  }
  return doc;
}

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
