// Speed of the point-in-loop test over drawings of 200 000 lines and arcs: one huge loop, and
// many plate outlines each tested in turn as when texts are matched to plates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/element.h"
#include "engine/lists.h"
#include "host/point_in_loop.h"

namespace zelvart {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kElements = 200000;

engine::EngineElement LineEl(double x1, double y1, double x2, double y2) {
  engine::EngineElement e;
  e.Define(x1, y1, x2, y2);
  return e;
}

engine::EngineElement ArcEl(double cx, double cy, double r, double start, double sweep) {
  engine::EngineElement e;
  e.Define(cx, cy, r, start, sweep);
  return e;
}

// One counter-clockwise loop of kElements items around a circle of radius 100 000: chords and
// arcs of the circle in turn.
engine::EngineElementList HugeLoop() {
  engine::EngineElementList loop;
  const double r = 100000;
  const double step = 2 * kPi / kElements;
  for (int i = 0; i < kElements; ++i) {
    const double a0 = i * step;
    const double a1 = (i + 1) * step;
    if (i % 2 == 0) {
      loop.Add(LineEl(r * std::cos(a0), r * std::sin(a0), r * std::cos(a1), r * std::sin(a1)));
    } else {
      loop.Add(ArcEl(0, 0, r, a0, step));
    }
  }
  return loop;
}

// A plate outline: a 200 x 100 rectangle at (x, y) with corners rounded by 10 and each straight
// side split into three lines (16 items).
engine::EngineElementList Plate(double x, double y) {
  engine::EngineElementList loop;
  const double w = 200;
  const double h = 100;
  const double r = 10;
  auto side = [&](double x1, double y1, double x2, double y2) {
    for (int k = 0; k < 3; ++k) {
      loop.Add(LineEl(x1 + (x2 - x1) * k / 3, y1 + (y2 - y1) * k / 3, x1 + (x2 - x1) * (k + 1) / 3,
                      y1 + (y2 - y1) * (k + 1) / 3));
    }
  };
  side(x + r, y, x + w - r, y);
  loop.Add(ArcEl(x + w - r, y + r, r, -kPi / 2, kPi / 2));
  side(x + w, y + r, x + w, y + h - r);
  loop.Add(ArcEl(x + w - r, y + h - r, r, 0, kPi / 2));
  side(x + w - r, y + h, x + r, y + h);
  loop.Add(ArcEl(x + r, y + h - r, r, kPi / 2, kPi / 2));
  side(x, y + h - r, x, y + r);
  loop.Add(ArcEl(x + r, y + r, r, kPi, kPi / 2));
  return loop;
}

void BM_PointInOneLoopOf200000(benchmark::State& state) {
  const engine::EngineElementList loop = HugeLoop();
  int inside = 0;
  for (auto _ : state) {
    inside += PointInLoop(1.0, loop, loop.Count(), 123.0, -456.0, 1);
    benchmark::DoNotOptimize(inside);
  }
  if (inside != static_cast<int>(state.iterations())) state.SkipWithError("wrong answer");
  state.counters["elements"] = loop.Count();
}
BENCHMARK(BM_PointInOneLoopOf200000)->Unit(benchmark::kMillisecond);

// 12 500 plates of 16 items (200 000 in all) in a 100-column grid; one point (a text position)
// is tested against every plate, as when a text is matched to its plate.
void BM_PointAgainst12500PlateLoops(benchmark::State& state) {
  std::vector<engine::EngineElementList> plates;
  const int count = kElements / 16;
  plates.reserve(count);
  for (int k = 0; k < count; ++k) plates.push_back(Plate((k % 100) * 300.0, (k / 100) * 200.0));
  const double x = 57 * 300.0 + 100;
  const double y = 61 * 200.0 + 50;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const engine::EngineElementList& plate : plates) {
      hits += PointInLoop(1.0, plate, plate.Count(), x, y, 1);
    }
    benchmark::DoNotOptimize(hits);
  }
  if (hits != 1) state.SkipWithError("wrong answer");
  state.counters["loops"] = count;
}
BENCHMARK(BM_PointAgainst12500PlateLoops)->Unit(benchmark::kMillisecond);

// The same single plate tested at points spread over it (inside, outside, level with corners).
void BM_PointsAgainstOnePlate(benchmark::State& state) {
  const engine::EngineElementList plate = Plate(0, 0);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 10; ++j) points.push_back({-10 + i * 11.0, -5 + j * 11.0});
  }
  for (auto _ : state) {
    int hits = 0;
    for (const auto& [x, y] : points) hits += PointInLoop(1.0, plate, plate.Count(), x, y, 1);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_PointsAgainstOnePlate);

}  // namespace
}  // namespace zelvart
