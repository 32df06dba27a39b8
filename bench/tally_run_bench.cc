// Benchmarks of the whole tally run (intake, joint repair, tracing, nesting, texts, grouping,
// inner and contained elements) and of the plate sizes on generated drawings of 200, 2 000 and
// 20 000 plates, beside reading the same drawings from DXF; of the run and of the grouping alone
// on 10 200 and 20 400 plates of a few types under names of their own.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/document.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "plate_drawing_generator.h"
#include "platform/text.h"
#include "tally/part_grouping.h"
#include "tally/plate_size.h"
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
// (A large mmap threshold cannot be set: the allocator caps it at 32 MB, below the plate table of
// 20 000 plates, so blocks are kept off mmap altogether.)
const bool kWarmHeap = [] {
  return mallopt(M_MMAP_MAX, 0) == 1 && mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) == 1;
}();

// One generated drawing per plate count, made once: with known answers (types repeated, names
// shared) when `types` is 0, else of `types` plate types, each plate under a name of its own.
const GeneratedDrawing& Drawing(int plates, int types = 0) {
  static std::map<std::pair<int, int>, std::unique_ptr<GeneratedDrawing>> cache;
  std::unique_ptr<GeneratedDrawing>& g = cache[{plates, types}];
  if (!g) {
    g = std::make_unique<GeneratedDrawing>(GeneratePlateDrawing(
        plates, 1, GeneratorOptions{.known_answers = types == 0, .types = types}));
  }
  return *g;
}

// The plate types of the drawings of many plates of one size under names of their own: 1 700
// plates a type on 20 400 plates.
constexpr int kNamedApartTypes = 12;

// A progress window that times the stages: the time from each stage's start to the next one's,
// summed over the iterations by stage caption.
class StageClock : public TallyProgress {
 public:
  void Open(std::string_view caption, std::string_view, std::string_view) override {
    Switch(caption);
  }
  void SetStage(std::string_view caption, std::string_view) override { Switch(caption); }
  void SetBar(std::string_view) override {}
  void SetMessage(std::string_view) override {}
  void Close() override { Switch(""); }
  std::map<std::string, double> seconds;

 private:
  void Switch(std::string_view caption) {
    const auto now = std::chrono::steady_clock::now();
    if (!current_.empty()) seconds[current_] += std::chrono::duration<double>(now - since_).count();
    current_ = std::string(caption);
    since_ = now;
  }
  std::string current_;
  std::chrono::steady_clock::time_point since_;
};

// The whole run on a fresh copy of the drawing (the copy is not timed: the repair edits it).
// `TallyRun` on the drawings with known answers; `TallyRunSplitByName` on those of 12 types, each
// plate named apart, with 同形状のｶﾞｾｯﾄを部品名で分ける ticked.
void TimeTallyRun(benchmark::State& state, int types, bool split_by_name) {
  if (!kWarmHeap) state.SkipWithError("the allocator refused the warm-heap settings");
  platform::PrepareTextTables();  // as the program does at start-up
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)), types);
  TallySettings settings = TestSettings();
  settings.split_same_shape_by_name = split_by_name;
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  std::int64_t records = 0;
  std::int64_t groups = 0;
  StageClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<engine::EngineDocument>(g.doc);
    std::vector<std::int32_t> ids = g.ids;
    auto result = std::make_unique<TallyResult>();
    TallyRequests requests;
    state.ResumeTiming();
    RunTally(doc.get(), ids, settings, app, &clock, *result, requests);
    records = result->PlateCount();
    groups = result->PartGroupCount();
    // Freeing the drawing and the table is not part of the run.
    state.PauseTiming();
    doc.reset();
    result.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(g.ids.size());
  state.counters["records"] = static_cast<double>(records);
  state.counters["expected"] = g.Records();
  for (const auto& [caption, secs] : clock.seconds) {
    // " ｶﾞｾｯﾄの集計(3/7)" -> "ms 3/7"; the stages before tracing by their order.
    const std::size_t open = caption.find('(');
    const std::string name =
        open == std::string::npos
            ? (caption.find("重複") != std::string::npos ? "0 pass" : "0 joints")
            : caption.substr(open + 1, 3);
    state.counters["ms " + name] =
        benchmark::Counter(secs * 1000, benchmark::Counter::kAvgIterations);
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["expected_groups"] = static_cast<double>(g.expected_groups.size());
}
void BM_TallyRun(benchmark::State& state) { TimeTallyRun(state, 0, false); }
BENCHMARK(BM_TallyRun)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
void BM_TallyRunSplitByName(benchmark::State& state) {
  TimeTallyRun(state, kNamedApartTypes, true);
}
BENCHMARK(BM_TallyRunSplitByName)
    ->Arg(10200)
    ->Arg(20400)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The grouping of identical plates alone, on the table of a tally of the drawings of 12 types,
// each plate named apart: names splitting groups (range 1) or not. Twice the plates should take
// about twice the time.
void BM_GroupParts(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)), kNamedApartTypes);
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  TallySettings settings = TestSettings();
  auto doc = std::make_unique<engine::EngineDocument>(g.doc);
  std::vector<std::int32_t> ids = g.ids;
  TallyResult result;
  TallyRequests requests;
  RunTally(doc.get(), ids, settings, app, nullptr, result, requests);
  settings.split_same_shape_by_name = state.range(1) != 0;
  std::size_t groups = 0;
  for (auto _ : state) groups = GroupParts(result.PlateTable, settings, nullptr).size();
  state.counters["records"] = static_cast<double>(result.PlateCount());
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_GroupParts)
    ->ArgsProduct({{10200, 20400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reading the same drawing from DXF text written by the engine's writer.
void BM_DxfRead(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  const std::string dxf = engine::io::WriteDxf(g.doc);
  for (auto _ : state) {
    auto doc = std::make_unique<engine::EngineDocument>();
    const engine::io::DxfReadReport report = engine::io::ImportDxf(dxf, *doc);
    if (!report.ok) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(doc->ElementCount());
    // Freeing the drawing is not part of loading it (nor of the tally run beside it).
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(dxf.size());
}
BENCHMARK(BM_DxfRead)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Size and net ratio of every group's representative, as the output asks for them.
void BM_PlateSizes(benchmark::State& state) {
  const GeneratedDrawing& g = Drawing(static_cast<int>(state.range(0)));
  auto doc = std::make_unique<engine::EngineDocument>(g.doc);
  std::vector<std::int32_t> ids = g.ids;
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  TallyResult result;
  TallyRequests requests;
  RunTally(doc.get(), ids, TestSettings(), app, nullptr, result, requests);
  for (auto _ : state) {
    for (const std::vector<std::int32_t>& row : result.PartGroups) ComputePlateSize(result, row[0]);
  }
  state.counters["groups"] = static_cast<double>(result.PartGroupCount());
}
BENCHMARK(BM_PlateSizes)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zelvart::tally_testing
