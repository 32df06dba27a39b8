// Benchmarks of the order sheets of layouts 1, 3, 6 and 8 on the generated drawings: the whole run
// from the tally's result to the end message (row order, plate sizes, pages copied from the
// layout's shipped sheet template, rows, figure cells, sketches, items), beside the tally of the
// same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panel/template_loader.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/layouts/plate_list_layouts.h"
#include "sheets/row_order.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// The template table of the shipped sheet template frm/<name>.zrw, read once through the loader;
// empty when it did not load.
const std::vector<TemplateEntity>& ShippedTemplate(const std::string& name) {
  static std::map<std::string, std::vector<TemplateEntity>> cache;
  const auto [it, added] = cache.try_emplace(name);
  if (added) {
    Session s;
    ClearTemplateTable();
    const TemplateLoadResult r =
        LoadSheetTemplateFrom(s.engine, "切板発注書 $" + name, ZELVART_INSTALL_DIR, nullptr);
    if (r.outcome == TemplateLoadOutcome::kLoaded) it->second = TemplateTable();
    ClearTemplateTable();
  }
  return it->second;
}

SheetSettings OrderSheetSettings(int layout) {
  SheetSettings settings;
  settings.layout_number = layout;
  settings.use_outline_colour = true;
  settings.outline_colour = TestSettings().outline_colour;
  settings.rotate_part_sketch = true;
  settings.page_direction = "右";
  settings.project_name = "工事";
  settings.sheet_date = "2020/04/05";
  settings.bevel_keywords = {"開先"};
  settings.hole_keywords = {"穴"};
  settings.plating_keywords = {"ﾒｯｷ"};
  settings.shot_keywords = {"ｼｮｯﾄ"};
  return settings;
}

// One run of the layout's sheet, `draw(result, settings, table)`, with the layout's shipped
// template, on a fresh copy of the drawing (the copy is not timed).
template <class Draw>
void RunLayout(benchmark::State& state, int layout, Draw draw) {
  const SheetSettings settings = OrderSheetSettings(layout);
  const std::string name = "f" + std::to_string(layout) + "-1";
  const std::vector<TemplateEntity>& table = ShippedTemplate(name);
  if (table.empty()) {
    state.SkipWithError(("the sheet template frm/" + name + ".zrw did not load").c_str());
    return;
  }
  std::int32_t pages = 0;
  TimeSheetOnFreshCopy(state,
                       [&](TallyResult& result) { pages = draw(result, settings, table).pages; });
  state.counters["pages"] = pages;
}
// The same for a layout that is a style alone.
void RunLayout(benchmark::State& state, const OrderSheetStyle& style, int layout) {
  RunLayout(state, layout,
            [&](TallyResult& result, const SheetSettings& settings,
                const std::vector<TemplateEntity>& table) {
              CellList cells;
              return RunOrderSheet(style, 0, -1000, result, settings, table, cells);
            });
}

// 200, 2 000 and 20 000 plates.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_OrderSheetLayout1(benchmark::State& state) { RunLayout(state, Layout1Style(), 1); }
void BM_OrderSheetLayout3(benchmark::State& state) { RunLayout(state, Layout3Style(), 3); }
void BM_OrderSheetLayout6(benchmark::State& state) { RunLayout(state, Layout6Style(), 6); }
void BM_OrderSheetLayout8(benchmark::State& state) {
  RunLayout(state, 8,
            [](TallyResult& result, const SheetSettings& settings,
               const std::vector<TemplateEntity>& table) {
              double x = 0, y = -1000;
              return OrderSheet_Layout8(x, y, result, settings, table);
            });
}
// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }
BENCHMARK(BM_OrderSheetLayout1)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout3)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout6)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout8)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

// The row orders of layouts 1 and 3 alone.
void BM_RowOrderByGroup(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OrderRowsByGroup(t.result));
}
void BM_RowOrderByFields(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  const SheetSettings settings = OrderSheetSettings(3);
  for (auto _ : state) benchmark::DoNotOptimize(OrderRowsByFields(t.result, settings));
}
BENCHMARK(BM_RowOrderByGroup)->Apply(Sizes);
BENCHMARK(BM_RowOrderByFields)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
