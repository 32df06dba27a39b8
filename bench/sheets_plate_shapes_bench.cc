// Benchmarks of the plate shape classification: every representative plate of the generated
// drawings of 200, 2 000 and 20 000 plates (some carrying arrows, bend marks and "天" marks)
// classified beside the tally of the same drawing, and one plate carrying thousands of hatch
// lines.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "plate_drawing_generator.h"
#include "platform/text.h"
#include "sheets/sketch/shape_classification.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

// Freed memory stays with the process (see tally_run_bench.cc).
const bool kWarmHeap = [] {
  return mallopt(M_MMAP_MAX, 0) == 1 && mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) == 1;
}();

// The generated drawing with, on every third plate, a 90-degree bend line with its two cross
// marks and note, an arrow at a bevel note and a "天" mark, all within 35 of the plate's middle.
const GeneratedDrawing& MarkedDrawing(int plates) {
  static std::map<int, std::unique_ptr<GeneratedDrawing>> cache;
  std::unique_ptr<GeneratedDrawing>& g = cache[plates];
  if (g) return *g;
  g = std::make_unique<GeneratedDrawing>(
      GeneratePlateDrawing(plates, 1, GeneratorOptions{.known_answers = true}));
  DrawingBuilder b(g->doc);
  for (int i = 0; i < plates; i += 3) {
    const Vec2 c{(i % g->columns) * kGeneratorCell + kGeneratorCell / 2,
                 (i / g->columns) * kGeneratorCell + kGeneratorCell / 2};
    auto at = [&c](double dx, double dy) { return Vec2{c.x + dx, c.y + dy}; };
    b.Line(at(-34, -5), at(34, -5), kTextColour);
    for (double x : {-25.0, 25.0}) {
      b.Line(at(x - 2, -7), at(x + 2, -3), kTextColour);
      b.Line(at(x - 2, -3), at(x + 2, -7), kTextColour);
    }
    b.Text(at(-20, 5), "曲げ90°", kTextColour, 3);
    const Vec2 tip = at(0, -20);
    b.Line(at(20, -20), tip, kTextColour);
    for (double deg : {30.0, -30.0}) {
      b.Line(tip, {tip.x + 3 * std::cos(Rad(deg)), tip.y + 3 * std::sin(Rad(deg))}, kTextColour);
    }
    b.Text(at(5, -17), "開先", kTextColour, 2);
    b.Text(at(20, 10), "天", kTextColour, 3);
  }
  g->ids.insert(g->ids.end(), b.ids().begin(), b.ids().end());
  return *g;
}

struct Tallied {
  std::unique_ptr<engine::EngineDocument> doc;
  TallyResult result;
};

TallyResult RunOn(engine::EngineDocument& doc, std::vector<std::int32_t> ids) {
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  TallyResult result;
  TallyRequests requests;
  RunTally(&doc, ids, TestSettings(), app, nullptr, result, requests);
  return result;
}

const Tallied& TalliedDrawing(int plates) {
  static std::map<int, std::unique_ptr<Tallied>> cache;
  std::unique_ptr<Tallied>& t = cache[plates];
  if (!t) {
    const GeneratedDrawing& g = MarkedDrawing(plates);
    t = std::make_unique<Tallied>();
    t->doc = std::make_unique<engine::EngineDocument>(g.doc);
    t->result = RunOn(*t->doc, g.ids);
  }
  return *t;
}

SheetSettings Layout5() {
  SheetSettings s;
  s.layout_number = 5;
  s.use_outline_colour = true;
  s.outline_colour = kOutline;
  s.hole_keywords = {"孔"};
  s.bevel_keywords = {"開先"};
  return s;
}

// The tally of the marked drawing, on a fresh copy each time (not timed).
void BM_TallyMarkedDrawing(benchmark::State& state) {
  if (!kWarmHeap) state.SkipWithError("the allocator refused the warm-heap settings");
  platform::PrepareTextTables();
  const GeneratedDrawing& g = MarkedDrawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<engine::EngineDocument>(g.doc);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunOn(*doc, g.ids).PlateCount());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(g.ids.size());
}
BENCHMARK(BM_TallyMarkedDrawing)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every part group's representative classified, as the page count of layout 5 does.
void BM_ClassifyRepresentatives(benchmark::State& state) {
  platform::PrepareTextTables();
  const Tallied& t = TalliedDrawing(static_cast<int>(state.range(0)));
  const SheetSettings settings = Layout5();
  std::map<int, int> kinds;
  int bent = 0, rotated = 0, labelled = 0;
  for (auto _ : state) {
    kinds.clear();
    bent = rotated = labelled = 0;
    for (const std::vector<std::int32_t>& group : t.result.PartGroups) {
      const PlateShape shape = ClassifyPlateShape(
          *t.doc, t.result.PlateTable[static_cast<std::size_t>(group[0])], settings);
      ++kinds[static_cast<int>(shape.kind)];
      bent += shape.leg_length1 > 0 ? 1 : 0;
      rotated += shape.rotation_angle ? 1 : 0;
      labelled += shape.labels.empty() ? 0 : 1;
    }
  }
  state.counters["plates"] = static_cast<double>(t.result.PartGroupCount());
  for (const auto& [kind, n] : kinds) state.counters["kind " + std::to_string(kind)] = n;
  state.counters["flanges"] = bent;
  state.counters["rotated"] = rotated;
  state.counters["labelled"] = labelled;
}
BENCHMARK(BM_ClassifyRepresentatives)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One chamfered 1000 x 600 plate with n parallel hatch lines, a bend line across them with its
// two cross marks and an arrow: the crossing and junction searches over n lines.
void BM_ClassifyHatchedPlate(benchmark::State& state) {
  platform::PrepareTextTables();
  const int n = static_cast<int>(state.range(0));
  engine::EngineDocument doc;
  DrawingBuilder b(doc);
  PlateRecord plate;
  const std::vector<Vec2> outline = {{0, 0}, {1000, 0}, {1000, 550}, {950, 600}, {0, 600}};
  for (std::size_t k = 0; k < outline.size(); ++k) {
    engine::EngineElement e;
    const Vec2 p = outline[k];
    const Vec2 q = outline[(k + 1) % outline.size()];
    e.Define(p.x, p.y, q.x, q.y);
    plate.Elements.Add(e);
  }
  plate.Area = 1000 * 600 - 50 * 50 / 2.0;
  plate.CentroidX = 500;
  plate.CentroidY = 300;
  plate.Colour = kOutline;
  plate.Thickness = 9;
  for (int i = 0; i < n; ++i) {
    const double x = 10 + 800.0 * i / n;
    plate.InnerElementIds.push_back(b.Line({x, 10}, {x + 100, 590}, kTextColour));
  }
  plate.InnerElementIds.push_back(b.Line({5, 300}, {995, 300}, kTextColour));
  for (double x : {50.0, 950.0}) {
    plate.InnerElementIds.push_back(b.Line({x - 3, 297}, {x + 3, 303}, kTextColour));
    plate.InnerElementIds.push_back(b.Line({x - 3, 303}, {x + 3, 297}, kTextColour));
  }
  plate.InnerElementIds.push_back(b.Line({520, 100}, {500, 100}, kTextColour));
  plate.InnerElementIds.push_back(b.Line({500, 100}, {502.6, 101.5}, kTextColour));
  plate.InnerElementIds.push_back(b.Text({20, 500}, "曲げ90°", kTextColour, 5));
  plate.InnerElementIds.push_back(b.Text({490, 95}, "開先", kTextColour, 3));
  const SheetSettings settings = Layout5();
  PlateShape shape;
  for (auto _ : state) {
    shape = ClassifyPlateShape(doc, plate, settings);
    benchmark::DoNotOptimize(shape);
  }
  state.counters["kind"] = static_cast<int>(shape.kind);
  state.counters["leg1"] = shape.leg_length1;
  state.counters["leg2"] = shape.leg_length2;
  state.SetComplexityN(n);
}
BENCHMARK(BM_ClassifyHatchedPlate)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace zelvart::tally_testing
