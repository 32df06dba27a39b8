// Benchmarks of a tally run's intake, joint repair and loop tracing on generated drawings of
// 200, 2 000 and 20 000 plates, beside reading the 2 000-plate drawing from DXF.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "plate_drawing_generator.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

// Freed memory stays with the process, as in a program that has been running for a while: every
// size is then measured with a warm heap. Otherwise the allocator hands large blocks back to the
// system after each iteration and the first-touch page faults of the next one (very costly on a
// virtual machine) depend on which allocation size class a drawing falls into.
const bool kWarmHeap = [] {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  return true;
}();

// One generated drawing per plate count, made once.
const GeneratedDrawing& Drawing(int plates) {
  static std::map<int, std::unique_ptr<GeneratedDrawing>> cache;
  std::unique_ptr<GeneratedDrawing>& g = cache[plates];
  if (!g) g = std::make_unique<GeneratedDrawing>(GeneratePlateDrawing(plates));
  return *g;
}

// Intake, duplicate check, joint repair and loop tracing of a fresh copy of the drawing (the
// copy is not timed: the repair edits it).
void BM_TallyIntakeRepairTrace(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  const TallySettings settings = TestSettings();
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  std::int64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<engine::EngineDocument>(g.doc);
    std::vector<std::int32_t> ids = g.ids;
    TallyResult result;
    TallyRequests requests;
    state.ResumeTiming();
    RunTally(doc.get(), ids, settings, app, nullptr, result, requests);
    records = result.PlateCount();
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(g.ids.size());
  state.counters["records"] = static_cast<double>(records);
  state.counters["expected"] = g.Records();
}
BENCHMARK(BM_TallyIntakeRepairTrace)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Reading the same drawing from DXF text written by the engine's writer.
void BM_DxfRead(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  const std::string dxf = engine::io::WriteDxf(g.doc);
  for (auto _ : state) {
    engine::EngineDocument doc;
    const engine::io::DxfReadReport report = engine::io::ImportDxf(dxf, doc);
    if (!report.ok) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(doc.ElementCount());
  }
  state.counters["bytes"] = static_cast<double>(dxf.size());
}
BENCHMARK(BM_DxfRead)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zelvart::tally_testing
