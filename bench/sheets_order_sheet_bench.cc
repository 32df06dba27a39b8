// Benchmarks of the order sheets of layouts 1 and 3 on the generated drawings: the whole run from
// the tally's result to the end message (row order, plate sizes, pages copied from the sheet
// template, rows, figure cells, sketches, items), beside the tally of the same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "engine/document.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/layouts/plate_list_layouts.h"
#include "sheets/row_order.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// An A3 landscape sheet with the parameters of the shipped list sheets: 15 rows of 12, a figure
// cell 34.5 x 11, a frame, ruled rows with column lines, headings, the placeholders of layouts 1
// and 3 and every column anchor on the first row.
std::vector<TemplateEntity> ListSheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 430, 290),
      TemplateText("$横幅=420", 430, 285),
      TemplateText("$行高さ=12", 430, 280),
      TemplateText("$行数=15", 430, 275),
      TemplateText("$図形領域横幅=34.5", 430, 270),
      TemplateText("$図形領域縦幅=11", 430, 265),
      TemplateText("切板発注書", 180, 275, 0, 0, 7, 8),
      TemplateText("$会社名称", 20, 262),
      TemplateText("$工事名", 20, 255),
      TemplateText("$作成日", 300, 262),
      TemplateText("$作成者", 300, 255),
      TemplateText("$明細番号", 360, 262),
      TemplateText("$工番", 20, 248),
      TemplateText("＄現寸", 380, 248),
      TemplateText("＄担当", 395, 248),
      TemplateText("$リストNo", 360, 255),
      TemplateText("合計", 330, 12, 1, 1),
  };
  const double top = 235;  // the rows' top edge; 15 rows of 12 down to 55
  for (int r = 0; r <= 15; ++r) t.push_back(TemplateLine(10, top - 12.0 * r, 410, top - 12.0 * r));
  t.push_back(TemplateLine(10, 5, 410, 5));
  for (double x : {10.0, 60.0, 100.0, 190.0, 230.0, 265.0, 300.0, 340.0, 375.0, 410.0}) {
    t.push_back(TemplateLine(x, top + 10, x, 5));
  }
  for (double x : {0.0, 420.0}) t.push_back(TemplateLine(x, 0, x, 297));
  for (double y : {0.0, 297.0}) t.push_back(TemplateLine(0, y, 420, y));
  const char* headings[] = {"部材名", "材質", "寸法", "形状", "枚数", "重量", "図"};
  for (int i = 0; i < 7; ++i) t.push_back(TemplateText(headings[i], 20.0 + 50 * i, top + 3, 1, 1));
  for (int n = 1; n <= 22; ++n) {
    const double x = n == 12 ? 357.5 : 12.0 + 17.5 * (n - 1);
    t.push_back(TemplateText("$" + std::to_string(n), x, top - 6, n == 12 ? 1 : 0, 1));
  }
  return t;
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

// One run of the layout's sheet on a fresh copy of the drawing (the copy is not timed).
void RunLayout(benchmark::State& state, const OrderSheetStyle& style, int layout) {
  const SheetSettings settings = OrderSheetSettings(layout);
  const std::vector<TemplateEntity> table = ListSheetTemplate();
  std::int32_t pages = 0;
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    CellList cells;
    pages = RunOrderSheet(style, 0, -1000, result, settings, table, cells).pages;
  });
  state.counters["pages"] = pages;
}

// 200, 2 000 and 20 000 plates.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_OrderSheetLayout1(benchmark::State& state) { RunLayout(state, Layout1Style(), 1); }
void BM_OrderSheetLayout3(benchmark::State& state) { RunLayout(state, Layout3Style(), 3); }
void BM_OrderSheetLayout6(benchmark::State& state) { RunLayout(state, Layout6Style(), 6); }
void BM_OrderSheetLayout8(benchmark::State& state) { RunLayout(state, Layout8Style(), 8); }
// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }
BENCHMARK(BM_OrderSheetLayout1)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout3)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout6)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout8)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

// The row orders of the two layouts alone.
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
