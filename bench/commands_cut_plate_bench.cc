// The cut-plate placement with 200, 2 000 and 20 000 plates on the sheet's pages (15 a page):
// the fill of the block when the command starts, its first preview, and one pointer move of the
// preview as the engine runs it (Update, the shift of what was drawn and the front end's notice).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/cut_plate_placement.h"
#include "engine/runtime/temp_collector.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// Every part group's first plate, 15 a page, as a layout-8 sheet lists them.
const std::string& PageLists(const Tallied& t) {
  static std::map<const Tallied*, std::string> cache;
  std::string& lists = cache[&t];
  if (lists.empty()) {
    for (std::size_t g = 0; g < t.result.PartGroups.size(); ++g) {
      if (t.result.PartGroups[g].empty()) continue;
      if (!lists.empty()) lists += g % 15 == 0 ? "$" : ",";
      lists += std::to_string(t.result.PartGroups[g].front());
    }
  }
  return lists;
}

void BM_CutPlateFill(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  std::size_t items = 0;
  for (auto _ : state) {
    const CutPlateBlock block = BuildCutPlateBlock(t.drawing.doc, PageLists(t), t.result);
    items = block.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CutPlateFill)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The preview drawn whole, once when the command starts.
void BM_CutPlateFirstDraw(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  engine::EngineDocument doc(t.drawing.doc);
  const CutPlateBlock block = BuildCutPlateBlock(doc, PageLists(t), t.result);
  double x = 0;
  for (auto _ : state) {
    x += 1.5;
    engine::TempCollector env;
    env.items.reserve(block.items.size());
    DrawCutPlatePreview(doc, env, block, x, 100);
    benchmark::DoNotOptimize(env.items.size());
  }
  state.counters["items"] = static_cast<double>(block.items.size());
}
BENCHMARK(BM_CutPlateFirstDraw)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A pointer move over the preview in the engine, after its first Draw.
void BM_CutPlateMove(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  engine::EngineDocument& doc =
      s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
  const CutPlateBlock block = BuildCutPlateBlock(doc, PageLists(t), t.result);
  auto rubber = std::make_shared<engine::EngineRubberBand>();
  ConnectCutPlatePreview(*rubber, block);
  s.engine.StartRubberBand(&doc, 1, rubber);
  double x = 0;
  for (auto _ : state) {
    x += 1.5;
    s.engine.MoveCursor(x, 100);
    benchmark::DoNotOptimize(s.engine.TempDrawing().offset);
  }
  if (s.engine.TempDrawing().items.size() != block.items.size()) {
    state.SkipWithError("the preview does not show the whole block");
  }
  state.counters["items"] = static_cast<double>(block.items.size());
  s.engine.CancelInput();
}
BENCHMARK(BM_CutPlateMove)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvart::tally_testing
