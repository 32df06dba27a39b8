// Benchmarks of the drawing: adding elements and marking elements by window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/attributes.h"
#include "engine/constants.h"
#include "engine/document.h"
#include "engine/element.h"
#include "engine/text_format.h"

namespace zelvart::engine {
namespace {

// A drawing of `plates` rectangular plates with a hole, a corner arc and a text each: 5 lines
// or arcs... about 10 elements per plate, laid out on a grid.
EngineDocument MakeDrawing(int plates) {
  EngineDocument doc;
  const EngineAttributes attrs = MakeAttributes(0, 3, 1, 1, 0);
  const int columns = 100;
  for (int i = 0; i < plates; ++i) {
    // Plates fill the grid row by row, 100 to a row: plate 250 gets column 50 and row 2, so its
    // origin is (50000, 1600).
    const double x = (i % columns) * 1000.0;
    const double y = (i / columns) * 800.0;
    EngineElement e;
    e.Define(x, y, x + 600, y);
    doc.AddElement(e, attrs);
    e.Define(x + 600, y, x + 600, y + 350);
    doc.AddElement(e, attrs);
    // The corner arc has centre (x + 550, y + 350) and radius 50. Its quarter turn runs from (x +
    // 600, y + 350), where the right edge ends, to (x + 550, y + 400), where the top edge starts,
    // so the outline closes.
    e.Define(x + 550, y + 350, 50, 0, kPi / 2);
    doc.AddElement(e, attrs);
    e.Define(x + 550, y + 400, x, y + 400);
    doc.AddElement(e, attrs);
    e.Define(x, y + 400, x, y);
    doc.AddElement(e, attrs);
    e.Define(x + 150, y + 200, 22, 0, 2 * kPi);
    doc.AddElement(e, attrs);
    e.Define(x + 450, y + 200, 22, 0, 2 * kPi);
    doc.AddElement(e, attrs);
    e.Define(x + 300, y + 100, x + 300, y + 300);
    doc.AddElement(e, attrs);
    e.Define(x + 200, y + 200, x + 400, y + 200);
    doc.AddElement(e, attrs);
    EngineTextAttributes t;
    t.SetX(x + 300);
    t.SetY(y + 420);
    t.SetHeight(30);
    t.SetFormat(MakeTextFormat(1, 0, 0));
    e.Define(t, "PL-12 SS400 2枚", 1);
    doc.AddElement(e, attrs);
  }
  return doc;
}

void BM_AddElement(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const EngineAttributes attrs = MakeAttributes(0, 3, 1, 1, 0);
  for (auto _ : state) {
    // A new drawing for each pass, since one kept across passes would grow by n elements a time;
    // making and destroying it is part of the measured time.
    EngineDocument doc;
    EngineElement e;
    for (std::int32_t i = 0; i < n; ++i) {
      e.Define(i, 0.0, i + 10.0, 5.0);
      benchmark::DoNotOptimize(doc.AddElement(e, attrs));
    }
    benchmark::DoNotOptimize(doc.ElementCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddElement)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SignEntysInArea(benchmark::State& state) {
  EngineDocument doc = MakeDrawing(20000);  // 200 000 elements
  // A window over about a quarter of the plates, as a closed 5-point list.
  EngineDoubleList xs, ys;
  // Starting at -10 keeps the edges at x = 0 and y = 0 off the window's border. The far sides lie
  // where column 50 and row 10 begin, so the outlines of columns 0 to 49 in rows 0 to 9 are
  // enclosed whole.
  const double corners[5][2] = {{-10, -10}, {50000, -10}, {50000, 8000}, {-10, 8000}, {-10, -10}};
  for (int i = 0; i < 5; ++i) {
    xs.SetItem(i, corners[i][0]);
    ys.SetItem(i, corners[i][1]);
  }
  std::int32_t marked = 0;
  for (auto _ : state) {
    // Clearing first gives every pass the same starting state; its cost is timed with the marking.
    doc.AllClearEntySign(1);
    marked = doc.SignEntysInArea(4, xs, ys, 1, true, 2, 0x4000007F);
    benchmark::DoNotOptimize(marked);
  }
  state.counters["elements"] = doc.ElementCount();
  state.counters["marked"] = marked;
  state.SetItemsProcessed(state.iterations() * doc.ElementCount());
}
BENCHMARK(BM_SignEntysInArea)->Unit(benchmark::kMillisecond);

void BM_SignEntysInAreaFence(benchmark::State& state) {
  EngineDocument doc = MakeDrawing(20000);
  EngineDoubleList xs, ys;
  // The fence is the vertical x = 300, which meets column 0 alone: it crosses the bottom and top
  // edges of those 200 plates and runs along their upright middle line. The last outline ends at y
  // = 199 * 800 + 400 = 159600, short of the fence's end.
  xs.SetItem(0, 300);
  ys.SetItem(0, -100);
  xs.SetItem(1, 300);
  ys.SetItem(1, 200000);
  std::int32_t marked = 0;
  for (auto _ : state) {
    doc.AllClearEntySign(1);
    marked = doc.SignEntysInArea(2, xs, ys, 1, true, 1, 0x4000006F);
    benchmark::DoNotOptimize(marked);
  }
  state.counters["marked"] = marked;
  state.SetItemsProcessed(state.iterations() * doc.ElementCount());
}
BENCHMARK(BM_SignEntysInAreaFence)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart::engine
