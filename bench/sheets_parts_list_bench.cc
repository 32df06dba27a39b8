// Benchmarks of the parts list on the generated drawings: the whole dispatch (row order, plate
// sizes, pages, sketches, items) from the tally's result to the last text, beside the tally of
// the same drawing, and the row orders and page counts the order sheets use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/document.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "plate_drawing_generator.h"
#include "sheets/output_dispatcher.h"
#include "sheets/page_count.h"
#include "sheets/row_order.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

// An engine and a forms application with boxes that answer themselves, as the program globals.
struct Session {
  Session() {
    Globals().EngineRoot = &engine;
    Globals().Forms = &app;
  }
  ~Session() { ResetGlobals(); }
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes{/*strict=*/false};
  ui::ScriptedFileDialogs dialogs{/*strict=*/false};
  ui::App app{loop, boxes, dialogs};
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine{&front_end};
};

// The generated drawing of `plates` plates and its tally, made once.
struct Tallied {
  GeneratedDrawing drawing;
  TallyResult result;
};
const Tallied& TalliedDrawing(Session& s, int plates) {
  static std::map<int, std::unique_ptr<Tallied>> cache;
  std::unique_ptr<Tallied>& t = cache[plates];
  if (!t) {
    t = std::make_unique<Tallied>();
    t->drawing = GeneratePlateDrawing(plates, 1, GeneratorOptions{.known_answers = true});
    engine::EngineDocument copy(t->drawing.doc);
    std::vector<std::int32_t> ids = t->drawing.ids;
    TallyRequests requests;
    RunTally(&copy, ids, TestSettings(), s.app, nullptr, t->result, requests);
  }
  return *t;
}

SheetSettings PartsListSettings() {
  SheetSettings settings;
  settings.use_outline_colour = true;
  settings.outline_colour = TestSettings().outline_colour;
  settings.rotate_part_sketch = true;
  settings.page_direction = "右";
  return settings;
}

// The dispatch for layout 0 on a fresh copy of the drawing (the copy is not timed).
void BM_PartsListDispatch(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  const SheetSettings settings = PartsListSettings();
  std::int64_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineDocument& doc =
        s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
    TallyResult result = t.result;
    const std::int32_t before = doc.ElementCount();
    state.ResumeTiming();
    double x = 0, y = -1000;
    DispatchOutput(x, y, result, settings, {});
    state.PauseTiming();
    added = doc.ElementCount() - before;
    s.engine.CloseDocument(&doc, false);
    state.ResumeTiming();
  }
  state.counters["groups"] = static_cast<double>(t.result.PartGroupCount());
  state.counters["elements_added"] = static_cast<double>(added);
}
BENCHMARK(BM_PartsListDispatch)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<engine::EngineDocument>(t.drawing.doc);
    std::vector<std::int32_t> ids = t.drawing.ids;
    TallyResult result;
    TallyRequests requests;
    state.ResumeTiming();
    RunTally(doc.get(), ids, TestSettings(), s.app, nullptr, result, requests);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TallyOfSameDrawing)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The row orders and page counts of the order sheets on the same tally.
void BM_RowOrdersAndPageCounts(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  SheetSettings settings = PartsListSettings();
  settings.plating_keywords = {"ﾒｯｷ"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(OrderRowsByName(t.result, settings, &t.drawing.doc));
    benchmark::DoNotOptimize(OrderRowsByFields(t.result, settings));
    benchmark::DoNotOptimize(OrderRowsByGroup(t.result));
    settings.layout_number = 5;
    settings.layout_option = "1";
    benchmark::DoNotOptimize(CountPartListPages(t.drawing.doc, t.result, settings, 54));
    settings.layout_number = 0;
  }
}
BENCHMARK(BM_RowOrdersAndPageCounts)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zelvart::tally_testing
