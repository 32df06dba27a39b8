// Area queries through the drawing's places on generated drawings of 600, 2 400 and 20 400
// plates: a pick (EngineApp::HitTest), the marking of a window a plate large as a sheet row
// marks it (clear, mark the edges and the inside, gather), the picture of a plate's region, a
// query after each added element as a sheet drawn row by row makes them, the building of the
// places, and the memory they keep per element.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/headless/headless_front_end.h"
#include "engine/io/emf_writer.h"
#include "engine/runtime/engine_app.h"
#include "plate_drawing_generator.h"

namespace zelvart::tally_testing {
namespace {

const GeneratedDrawing& Drawing(int plates) {
  static std::map<int, std::unique_ptr<GeneratedDrawing>> cache;
  std::unique_ptr<GeneratedDrawing>& g = cache[plates];
  if (!g) {
    g = std::make_unique<GeneratedDrawing>(GeneratePlateDrawing(plates));
    std::vector<std::int32_t> ids;
    g->doc.ElementsNear({{0, 0}, {1, 1}}, ids);  // places built before timing
  }
  return *g;
}

// Points over the drawing's grid of plate cells, the same each run.
std::vector<Vec2> Points(const GeneratedDrawing& g, std::size_t n) {
  std::mt19937 rng(7);
  const double rows = std::ceil(static_cast<double>(g.plates) / g.columns);
  std::uniform_real_distribution<> x(0, g.columns * kGeneratorCell), y(0, rows * kGeneratorCell);
  std::vector<Vec2> points(n);
  for (Vec2& p : points) p = {x(rng), y(rng)};
  return points;
}

void Counters(benchmark::State& state, const engine::EngineDocument& doc) {
  state.counters["elements"] = doc.LiveElementCount();
  state.counters["place_bytes_per_element"] =
      static_cast<double>(doc.ElementPlacesBytes()) / std::max(doc.LiveElementCount(), 1);
}

void BM_Pick(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp app(&front_end);
  const std::vector<Vec2> points = Points(g, 1024);
  std::size_t i = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    const Vec2 p = points[i++ % points.size()];
    const std::int32_t id = app.HitTest(g.doc, p.x, p.y, 127);
    hits += id != 0;
    benchmark::DoNotOptimize(id);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / std::max<double>(state.iterations(), 1);
  Counters(state, g.doc);
}
BENCHMARK(BM_Pick)->Arg(600)->Arg(2400)->Arg(20400)->Unit(benchmark::kMicrosecond);

// A window of one plate cell marked as the window selection marks it.
void BM_AreaMarking(benchmark::State& state) {
  GeneratedDrawing& g = const_cast<GeneratedDrawing&>(Drawing(static_cast<int>(state.range(0))));
  const std::vector<Vec2> points = Points(g, 256);
  std::size_t i = 0;
  std::size_t marked = 0;
  for (auto _ : state) {
    const Vec2 p = points[i++ % points.size()];
    const double s = kGeneratorCell;
    const Vec2 corners[] = {p, {p.x + s, p.y}, {p.x + s, p.y + s}, {p.x, p.y + s}};
    g.doc.AllClearEntySign(1);
    for (int e = 0; e < 4; ++e) {
      const Vec2 edge[] = {corners[e], corners[(e + 1) % 4]};
      g.doc.SignEntysInArea(edge, 1, true, 0x7F);
    }
    g.doc.SignEntysInArea(corners, 1, true, 0x7F);
    marked += g.doc.GatherSignedEntys(1).Ids().size();
  }
  g.doc.AllClearEntySign(1);
  state.counters["marked"] = static_cast<double>(marked) / std::max<double>(state.iterations(), 1);
  Counters(state, g.doc);
}
BENCHMARK(BM_AreaMarking)->Arg(600)->Arg(2400)->Arg(20400)->Unit(benchmark::kMicrosecond);

// A line added beside the drawing, then a query near it: the places catch up with one element.
void BM_QueryAfterEachAddition(benchmark::State& state) {
  engine::EngineDocument doc = Drawing(static_cast<int>(state.range(0))).doc;
  std::vector<std::int32_t> ids;
  double y = -1000;
  for (auto _ : state) {
    engine::EngineElement line;
    line.Define(0, y, 300, y);
    doc.AddElement(line, engine::EngineAttributes(0, 1, 1, 1));
    doc.ElementsNear({{100, y - 5}, {200, y + 5}}, ids);
    benchmark::DoNotOptimize(ids.data());
    y -= 10;
  }
  Counters(state, doc);
}
BENCHMARK(BM_QueryAfterEachAddition)
    ->Arg(600)
    ->Arg(2400)
    ->Arg(20400)
    ->Unit(benchmark::kMicrosecond);

// The picture of one plate cell as a row of the spreadsheet hand-off takes it.
void BM_RegionPicture(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  const std::vector<Vec2> points = Points(g, 256);
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Vec2 p = points[i++ % points.size()];
    const std::optional<std::string> emf = engine::io::WriteEmf(
        g.doc, engine::MakeRect(p.x, p.y, p.x + kGeneratorCell, p.y + kGeneratorCell), 1.0);
    bytes += emf ? emf->size() : 0;
  }
  state.counters["bytes"] = static_cast<double>(bytes) / std::max<double>(state.iterations(), 1);
  Counters(state, g.doc);
}
BENCHMARK(BM_RegionPicture)->Arg(600)->Arg(2400)->Arg(20400)->Unit(benchmark::kMicrosecond);

// Building the places of a whole drawing (a copy's first query after every element changed).
void BM_BuildPlaces(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> ids;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineDocument doc;
    for (std::int32_t id = g.doc.FirstElementId(); id != 0; id = g.doc.NextElementId(id)) {
      doc.AddElement(*g.doc.PeekElement(id), *g.doc.GetAttributes(id));
    }
    state.ResumeTiming();
    doc.ElementsNear({{0, 0}, {1, 1}}, ids);
    benchmark::DoNotOptimize(ids.data());
    state.PauseTiming();
    doc = engine::EngineDocument();
    state.ResumeTiming();
  }
  Counters(state, g.doc);
}
BENCHMARK(BM_BuildPlaces)->Arg(600)->Arg(2400)->Arg(20400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart::tally_testing
