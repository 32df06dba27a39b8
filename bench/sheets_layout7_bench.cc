// Benchmarks of the layout-7 sketch sheet on the generated drawings with sketch notes: the whole
// run from the tally's result to the end message (row order, classification, pages and sheet
// columns, rows, catalogue sketches, notes, legends, items), beside the tally of the same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "sheets/layouts/layout7.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// An A3 landscape sheet of two sheet columns of 10 rows of 20, a sketch line under every row of
// each column, column anchors on the first row and the legend anchors at the foot.
std::vector<TemplateEntity> SketchSheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 430, 290),
      TemplateText("$横幅=420", 430, 285),
      TemplateText("$行高さ=20", 430, 280),
      TemplateText("$行数=10", 430, 275),
      TemplateText("$余白=10", 430, 270),
      TemplateText("$列幅=200", 430, 265),
      TemplateText("切板発注書", 180, 275, 0, 0, 7, 8),
      TemplateText("$工事名", 20, 262),
      TemplateText("$ﾒｯｷ2", 300, 262),
  };
  for (int r = 0; r < 10; ++r) {
    t.push_back(TemplateLine(10, 216 - 20.0 * r, 210, 216 - 20.0 * r));
    t.push_back(TemplateLine(210, 216 - 20.0 * r, 410, 216 - 20.0 * r));
  }
  for (int n = 1; n <= 28; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 12.0 + 6.5 * (n - 1), 226, 1, 1));
  }
  for (int n = 30; n <= 36; ++n) {
    t.push_back(TemplateText("$" + std::to_string(n), 20.0 + 55 * (n - 30), 20));
  }
  t.push_back(TemplateText("$90", 105, 216, 1, 0));
  return t;
}

void BM_Layout7(benchmark::State& state) {
  SheetSettings settings;
  settings.layout_number = 7;
  settings.page_direction = "右";
  settings.head_symbol = "G";
  settings.order_sheet_number = "1";
  settings.bevel_keywords = {"開先"};
  settings.hole_keywords = {"穴"};
  settings.plating_keywords = {"ﾒｯｷ"};
  const std::vector<TemplateEntity> table = SketchSheetTemplate();
  std::int32_t pages = 0;
  TimeSheetOnFreshCopy(
      state,
      [&](TallyResult& result) {
        double x = 0, y = -1000;
        pages = OrderSheet_Layout7(x, y, result, settings, table).pages;
      },
      /*sketch_notes=*/true);
  state.counters["pages"] = pages;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_TallyOfSameDrawing(benchmark::State& state) {
  TimeTallyOfDrawing(state, /*sketch_notes=*/true);
}
BENCHMARK(BM_Layout7)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
