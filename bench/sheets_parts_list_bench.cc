// Benchmarks of the parts list on the generated drawings: the whole dispatch (row order, plate
// sizes, pages, sketches, items) from the tally's result to the last text, beside the tally of
// the same drawing, the row orders and page counts the order sheets use, the undo and redo of
// the list, and what a session of tallies, lists and undos keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/document.h"
#include "sheets/output_dispatcher.h"
#include "sheets/page_count.h"
#include "sheets/row_order.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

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
  const SheetSettings settings = PartsListSettings();
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    double x = 0, y = -1000;
    DispatchOutput(x, y, result, settings, {});
  });
}
BENCHMARK(BM_PartsListDispatch)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }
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

// Undo and redo of the list drawn as one step. Counters: the drawing's elements and the bytes of
// its element table (element and attributes a slot), and what the history holds with the list
// as its step and with the list undone (the redo step, which keeps the list's slots and data), in
// bytes and recorded element states.
void BM_PartsListUndoRedo(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  engine::EngineDocument& doc =
      s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
  doc.ClearUndoHistory();
  TallyResult result = t.result;
  double x = 0, y = -1000;
  DispatchOutput(x, y, result, PartsListSettings(), {});
  doc.CommitEdit();
  const engine::EngineDocument::HistorySize drawn = doc.UndoHistorySize();
  for (auto _ : state) {
    doc.Undo();
    doc.Redo();
  }
  doc.Undo();
  const engine::EngineDocument::HistorySize undone = doc.UndoHistorySize();
  state.counters["drawing_elements"] = doc.ElementCount();
  state.counters["drawing_table_bytes"] =
      static_cast<double>(static_cast<std::size_t>(doc.ElementCount()) *
                          (sizeof(engine::EngineElement) + sizeof(engine::EngineAttributes)));
  state.counters["step_bytes"] = static_cast<double>(drawn.bytes);
  state.counters["step_states"] = static_cast<double>(drawn.states);
  state.counters["undone_bytes"] = static_cast<double>(undone.bytes);
  state.counters["undone_states"] = static_cast<double>(undone.states);
}
BENCHMARK(BM_PartsListUndoRedo)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's peak resident memory so far, in MiB.
double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// The heap's bytes in use and held from the system (in the main arena's pages and in mappings
// of their own), in MB.
struct HeapBytes {
  double in_use = 0, held = 0;
};
HeapBytes HeapNow() {
  const struct mallinfo2 m = mallinfo2();
  return {static_cast<double>(m.uordblks + m.hblkhd) / 1e6,
          static_cast<double>(m.arena + m.hblkhd) / 1e6};
}

// A window around every plate of the generated drawings.
const engine::Vec2 kAroundEverything[] = {{-1e8, -1e8}, {1e8, -1e8}, {1e8, 1e8}, {-1e8, 1e8}};

// A session on the drawing: rounds of window marking, tally, parts list and undo of the list, as
// a user who redraws the list. Each round's tally and list go to the same drawing; the undone
// list can be redone until the next round's edits. Counters (taken after the first round, after
// half of them and after all of them): the process's peak memory (the drawing and its tally,
// made before the first round, included) and its ratio to the first round's, the heap's bytes in
// use and held after the first round and after all of them, the drawing's
// element ids and live elements, the bytes of its element table, of its places and of its
// per-sign lists, and the history's size. Run each length alone (a filter such as
// BM_PartsListRounds/2000/48), so that the peak is that session's.
void BM_PartsListRounds(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  const int rounds = static_cast<int>(state.range(1));
  const SheetSettings settings = PartsListSettings();
  double first_peak = 0, half_peak = 0, last_peak = 0;
  HeapBytes first_heap, last_heap;
  engine::EngineDocument::HistorySize history;
  std::int32_t elements = 0, live = 0;
  std::size_t table_bytes = 0, places_bytes = 0, sign_bytes = 0;
  for (auto _ : state) {
    engine::EngineDocument& doc =
        s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
    doc.ClearUndoHistory();
    for (int round = 0; round < rounds; ++round) {
      // The window dragged over the plates to tally them marks them through the drawing's
      // places, as the panel's range selection does.
      doc.AllClearEntySign(1);
      doc.SignEntysInArea(kAroundEverything, 1, true, engine::kKindMaskAll);
      std::vector<std::int32_t> ids = t.drawing.ids;
      TallyResult result;
      TallyRequests requests;
      RunTally(&doc, ids, TestSettings(), s.app, nullptr, result, requests);
      double x = 0, y = -1000;
      DispatchOutput(x, y, result, settings, {});
      doc.CommitEdit();
      doc.Undo();
      if (round == 0) {
        first_peak = PeakMemoryMiB();
        first_heap = HeapNow();
      }
      if (round + 1 == rounds / 2) half_peak = PeakMemoryMiB();
    }
    last_peak = PeakMemoryMiB();
    history = doc.UndoHistorySize();
    elements = doc.ElementCount();
    live = doc.LiveElementCount();
    table_bytes = doc.ElementTableBytes();
    places_bytes = doc.ElementPlacesBytes();
    sign_bytes = doc.SignListsBytes();
    last_heap = HeapNow();
    s.engine.CloseDocument(&doc, false);
  }
  state.counters["peak_first_MiB"] = first_peak;
  state.counters["peak_half_MiB"] = half_peak;
  state.counters["peak_last_MiB"] = last_peak;
  state.counters["half_ratio"] = first_peak > 0 ? half_peak / first_peak : 0;
  state.counters["peak_ratio"] = first_peak > 0 ? last_peak / first_peak : 0;
  state.counters["heap_in_use_first_MB"] = first_heap.in_use;
  state.counters["heap_in_use_last_MB"] = last_heap.in_use;
  state.counters["heap_held_first_MB"] = first_heap.held;
  state.counters["heap_held_last_MB"] = last_heap.held;
  state.counters["element_ids"] = elements;
  state.counters["live_elements"] = live;
  state.counters["history_steps"] = static_cast<double>(history.steps);
  state.counters["history_bytes"] = static_cast<double>(history.bytes);
  state.counters["history_group_stacks"] = static_cast<double>(history.group_stacks);
  state.counters["table_bytes"] = static_cast<double>(table_bytes);
  state.counters["places_bytes"] = static_cast<double>(places_bytes);
  state.counters["sign_list_bytes"] = static_cast<double>(sign_bytes);
}
BENCHMARK(BM_PartsListRounds)
    ->Args({2000, 24})
    ->Args({2000, 48})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zelvart::tally_testing
