// What the sheet benchmarks share: an engine and a forms application as the program globals, the
// generated drawing of n plates with its tally made once, and the timed tally of that drawing.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/document.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "plate_drawing_generator.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {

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

// The generated drawing of `plates` plates (with sketch notes or without) and its tally, made
// once.
struct Tallied {
  GeneratedDrawing drawing;
  TallyResult result;
};
inline const Tallied& TalliedDrawing(Session& s, int plates, bool sketch_notes = false) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Tallied>> cache;
  std::unique_ptr<Tallied>& t = cache[{plates, sketch_notes}];
  if (!t) {
    t = std::make_unique<Tallied>();
    t->drawing = GeneratePlateDrawing(
        plates, 1, GeneratorOptions{.known_answers = true, .sketch_notes = sketch_notes});
    engine::EngineDocument copy(t->drawing.doc);
    std::vector<std::int32_t> ids = t->drawing.ids;
    TallyRequests requests;
    RunTally(&copy, ids, TestSettings(), s.app, nullptr, t->result, requests);
  }
  return *t;
}

// Times `run(result)` (a sheet drawn from the tally's result) on a fresh copy of the drawing of
// state.range(0) plates and of its tally, made active; the copies are not timed. Counts the part
// groups and the elements the last run added (and the plates with sketch notes when asked for).
template <class Run>
void TimeSheetOnFreshCopy(benchmark::State& state, Run run, bool sketch_notes = false) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)), sketch_notes);
  std::int64_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineDocument& doc =
        s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
    TallyResult result = t.result;
    const std::int32_t before = doc.ElementCount();
    state.ResumeTiming();
    run(result);
    state.PauseTiming();
    added = doc.ElementCount() - before;
    s.engine.CloseDocument(&doc, false);
    state.ResumeTiming();
  }
  state.counters["groups"] = static_cast<double>(t.result.PartGroupCount());
  state.counters["elements_added"] = static_cast<double>(added);
  if (sketch_notes) state.counters["sketch_plates"] = t.drawing.sketch_plates;
}

// The tally of the drawing of state.range(0) plates on a fresh copy (the copy is not timed).
inline void TimeTallyOfDrawing(benchmark::State& state, bool sketch_notes = false) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)), sketch_notes);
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

}  // namespace zelvart::tally_testing
