// Pointer moves over the page-block preview of the parts-list placement with 200, 2 000 and
// 20 000 plates recognised: the engine's move (Update, Draw into the temporary drawing and the
// front end's notice), beside a preview that walks the plate table again on every move.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "commands/kukei_rubber.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/temp_collector.h"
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
};

// One generated drawing per plate count, tallied once.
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
  }
  return *r;
}

void SizeArgs(engine::EngineArgList& args) {
  args.SetItem("page", std::int32_t{4});
  args.SetItem("takasa", 4 * 294.0);
  args.SetItem("haba", 209.9);
}

// The preview as the placement command runs it: built once, then every pointer move.
void BM_PreviewMove(benchmark::State& state) {
  const Recognised& r = Tallied(static_cast<int>(state.range(0)));
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine(&front_end);
  engine::EngineDocument& doc =
      engine.AddDocument(std::make_unique<engine::EngineDocument>(r.drawing.doc));
  auto rubber = std::make_shared<engine::EngineRubberBand>();
  SizeArgs(rubber->Args());
  auto preview =
      std::make_shared<const PageBlockPreview>(doc, rubber->Args(), "上", kOutline, r.tally);
  ConnectPageBlockPreview(*rubber, preview);
  engine.StartRubberBand(&doc, 1, rubber);
  double x = 0;
  for (auto _ : state) {
    x += 1.5;
    engine.MoveCursor(x, 100);
    benchmark::DoNotOptimize(engine.TempDrawing().items.size());
  }
  state.counters["boxes"] = preview->PlateBoxCount();
  state.counters["items"] = static_cast<double>(engine.TempDrawing().items.size());
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewMove)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same move when the plate boxes are made afresh from the plate table each time.
void BM_PreviewRebuiltEachMove(benchmark::State& state) {
  const Recognised& r = Tallied(static_cast<int>(state.range(0)));
  engine::EngineDocument doc(r.drawing.doc);
  engine::EngineArgList args;
  SizeArgs(args);
  double x = 0;
  for (auto _ : state) {
    x += 1.5;
    const PageBlockPreview preview(doc, args, "上", kOutline, r.tally);
    preview.Update(x, 100, args);
    engine::TempCollector env;
    preview.Draw(doc, env, args);
    benchmark::DoNotOptimize(env.items.size());
  }
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewRebuiltEachMove)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvart::tally_testing
