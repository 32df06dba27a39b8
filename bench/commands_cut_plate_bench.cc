// The cut-plate placement with 200, 2 000 and 20 000 plates on the sheet's pages (15 a page):
// the fill of the block when the command starts, beside one pointer move over its preview.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/cut_plate_placement.h"
#include "plate_drawing_generator.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

struct Recognised {
  GeneratedDrawing drawing;
  TallyResult tally;
  std::string page_lists;  // every part group's first plate, 15 a page
};

const Recognised& Tallied(int plates) {
  static std::map<int, std::unique_ptr<Recognised>> cache;
  std::unique_ptr<Recognised>& r = cache[plates];
  if (!r) {
    r = std::make_unique<Recognised>();
    r->drawing = GeneratePlateDrawing(plates, 1, GeneratorOptions{.known_answers = true});
    ui::ManualLoop loop;
    ui::ScriptedMessageBoxes boxes(/*strict=*/false);
    ui::ScriptedFileDialogs dialogs(/*strict=*/false);
    ui::App app(loop, boxes, dialogs);
    std::vector<std::int32_t> ids = r->drawing.ids;
    TallyRequests requests;
    RunTally(&r->drawing.doc, ids, TestSettings(), app, nullptr, r->tally, requests);
    for (std::size_t g = 0; g < r->tally.PartGroups.size(); ++g) {
      if (r->tally.PartGroups[g].empty()) continue;
      if (!r->page_lists.empty()) r->page_lists += g % 15 == 0 ? "$" : ",";
      r->page_lists += std::to_string(r->tally.PartGroups[g].front());
    }
  }
  return *r;
}

class Collector : public engine::EngineDrawEnv {
 public:
  void DrawTemp(const engine::EngineAttributes& attrs, const engine::EngineElement& el) override {
    items.push_back({attrs, el});
  }
  std::vector<engine::TempItem> items;
};

void BM_CutPlateFill(benchmark::State& state) {
  const Recognised& r = Tallied(static_cast<int>(state.range(0)));
  std::size_t items = 0;
  for (auto _ : state) {
    const CutPlateBlock block = BuildCutPlateBlock(r.drawing.doc, r.page_lists, r.tally);
    items = block.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CutPlateFill)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CutPlateMove(benchmark::State& state) {
  const Recognised& r = Tallied(static_cast<int>(state.range(0)));
  engine::EngineDocument doc(r.drawing.doc);
  const CutPlateBlock block = BuildCutPlateBlock(doc, r.page_lists, r.tally);
  double x = 0;
  for (auto _ : state) {
    x += 1.5;
    Collector env;
    env.items.reserve(block.items.size());
    DrawCutPlatePreview(doc, env, block, x, 100);
    benchmark::DoNotOptimize(env.items.size());
  }
  state.counters["items"] = static_cast<double>(block.items.size());
}
BENCHMARK(BM_CutPlateMove)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart::tally_testing
