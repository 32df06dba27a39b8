// Benchmarks of the layout-5 sheets (options "1", "2" and "3") on the generated drawings: the
// whole run from the tally's result to the end message (row order, plate sizes and shapes, pages,
// rows, notes and marks, legends, items), beside the tally of the same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "sheets/layouts/layout5.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// An A3 landscape sheet of 20 rows of 10 with the header texts of all options, ruled rows,
// column anchors 1 to 28 on the first row and legend anchors 30 to 35 at the foot.
std::vector<TemplateEntity> TableSheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 430, 290),  TemplateText("$横幅=420", 430, 285),
      TemplateText("$行高さ=10", 430, 280), TemplateText("$行数=20", 430, 275),
      TemplateText("$余白=0", 430, 270),    TemplateText("切板発注書", 180, 275, 0, 0, 7, 8),
      TemplateText("$工事名", 20, 262),     TemplateText("$項目", 20, 255),
      TemplateText("$ﾘｽﾄNo", 300, 262),     TemplateText("$発注日", 300, 255),
      TemplateText("$作成日", 360, 262),    TemplateText("$メッキ名称", 250, 275),
      TemplateText("$会社名", 360, 255),    TemplateText("$列幅=200", 430, 265),
      TemplateText("$倍率=1", 430, 260),    TemplateText("$ﾒｯｷ", 250, 262),
  };
  const double top = 235;
  for (int r = 0; r <= 20; ++r) t.push_back(TemplateLine(10, top - 10.0 * r, 410, top - 10.0 * r));
  for (double x : {10.0, 60.0, 100.0, 190.0, 230.0, 265.0, 300.0, 340.0, 375.0, 410.0}) {
    t.push_back(TemplateLine(x, top + 10, x, top - 200));
  }
  for (int n = 1; n <= 28; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 12.0 + 16.5 * (n - 1), top - 5, 0, 1));
  }
  for (int n = 30; n <= 35; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 20.0 + 60 * (n - 30), 20, 0, 1));
  }
  return t;
}

SheetSettings TableSheetSettings(const char* option) {
  SheetSettings settings;
  settings.layout_number = 5;
  settings.layout_option = option;
  settings.page_direction = "右";
  settings.project_name = "工事";
  settings.list_number2 = "A-1";
  settings.order_sheet_number = "A-1";
  settings.sheet_date = "2020/04/05";
  settings.bevel_keywords = {"開先"};
  settings.hole_keywords = {"穴"};
  settings.plating_keywords = {"ﾒｯｷ"};
  settings.material_keywords = {"SS400"};
  return settings;
}

using Generator = OrderSheetRun (*)(double&, double&, TallyResult&, const SheetSettings&,
                                    const SheetTemplate&);

// One run of the option's sheet on a fresh copy of the drawing (the copy is not timed).
void RunOption(benchmark::State& state, Generator generator, const char* option) {
  const SheetSettings settings = TableSheetSettings(option);
  const std::vector<TemplateEntity> table = TableSheetTemplate();
  std::int32_t pages = 0;
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    double x = 0, y = -1000;
    pages = generator(x, y, result, settings, table).pages;
  });
  state.counters["pages"] = pages;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Layout5Option1(benchmark::State& state) { RunOption(state, OrderSheet_Layout5_Opt1, "1"); }
void BM_Layout5Option2(benchmark::State& state) { RunOption(state, OrderSheet_Layout5_Opt2, "2"); }
void BM_Layout5Option3(benchmark::State& state) { RunOption(state, OrderSheet_Layout5_Opt3, "3"); }
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }
BENCHMARK(BM_Layout5Option1)->Apply(Sizes);
BENCHMARK(BM_Layout5Option2)->Apply(Sizes);
BENCHMARK(BM_Layout5Option3)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
