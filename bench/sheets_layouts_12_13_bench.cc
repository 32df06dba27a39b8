// Benchmarks of the order sheets of layouts 12 and 13 on the generated drawings, each beside the
// parts list of the same drawing: the whole run from the tally's result to the end message.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "sheets/layouts/layout12.h"
#include "sheets/layouts/layout13.h"
#include "sheets/output_dispatcher.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// A sheet with the shipped templates' parameters (`width` x `height`, `rows` rows of 10), a
// frame, ruled rows with column lines, headings, the header placeholders and the anchors given
// on the first row.
std::vector<TemplateEntity> Sheet(double width, double height, int rows,
                                  const std::map<int, double>& anchors) {
  // The parameter texts sit at width + 5, to the right of the sheet's frame. The sizes are cast to
  // int because std::to_string on a double would write "297.000000" rather than "297".
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=" + std::to_string(static_cast<int>(height)), width + 5, 290),
      TemplateText("$横幅=" + std::to_string(static_cast<int>(width)), width + 5, 285),
      TemplateText("$行高さ=10", width + 5, 280),
      TemplateText("$行数=" + std::to_string(rows), width + 5, 275),
      TemplateText("$余白=0", width + 5, 270),
      TemplateText("切板発注書", width / 2, height - 15, 1, 1, 8, 7),
      TemplateText("$工事名", 20, height - 30),
      TemplateText("$工事番号", 20, height - 38),
      TemplateText("$部位", 20, height - 46),
      TemplateText("$ﾘｽﾄNo", width / 2, height - 30),
      TemplateText("$作成日", width / 2, height - 38),
      TemplateText("$寸型", width / 2, height - 46),
      TemplateText("開先長＝", width - 60, 12),
  };
  // The top 60 units are kept for the title and header texts. Rows run down from here, so 60 + 10
  // * rows must stay within the height: 14 rows on a height of 210 go from 150 to 10, and 20 rows
  // on 297 go from 237 to 37.
  const double top = height - 60;
  // Runs to r == rows inclusive, since the last row needs a line below it: 14 rows take 15 lines.
  for (int r = 0; r <= rows; ++r)
    t.push_back(TemplateLine(10, top - 10.0 * r, width - 10, top - 10.0 * r));
  for (const auto& [n, x] : anchors) {
    t.push_back(TemplateLine(x - 3, top + 10, x - 3, top - 10.0 * rows));
    t.push_back(TemplateText("見出し", x, top + 5));
    t.push_back(TemplateText("$" + std::to_string(n), x, top - 5, 0, 1));
  }
  // Added at the foot whatever the anchors are; layout 13 also lists 39 as a column, so its table
  // holds that text twice.
  t.push_back(TemplateText("$39", 15, 16));
  // The frame runs along the sheet's outer edges, while the row lines stop 10 short of them on
  // both sides.
  for (double x : {0.0, width}) t.push_back(TemplateLine(x, 0, x, height));
  for (double y : {0.0, height}) t.push_back(TemplateLine(0, y, width, y));
  return t;
}

// Shared by all three runs, so apart from the layout number they work under the same settings. The
// outline colour is taken from TestSettings() so that it is not repeated here as a second value to
// keep in step.
SheetSettings Settings(int layout) {
  SheetSettings settings;
  settings.layout_number = layout;
  settings.use_outline_colour = true;
  settings.outline_colour = TestSettings().outline_colour;
  settings.rotate_part_sketch = true;
  settings.page_direction = "右";
  settings.project_name = "工事";
  settings.sheet_date = "2024/05/03";
  settings.running_number = "12";
  settings.hole_keywords = {"穴"};
  settings.bevel_keywords = {"開先"};
  settings.plating_keywords = {"ﾒｯｷ"};
  settings.bend_keywords = {"曲げ"};
  settings.diameter_keywords = {"φ"};
  return settings;
}

// Applied to every benchmark below, so their figures can be compared size by size; the times are
// wall-clock times.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The baseline: layout number 0 and an empty template table.
void BM_PartsListOfSameDrawing(benchmark::State& state) {
  SheetSettings settings = Settings(0);
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    // Set inside the callback so that each run starts at (0, -1000), whatever the call does to the
    // two variables.
    double x = 0, y = -1000;
    DispatchOutput(x, y, result, settings, {});
  });
}

void BM_OrderSheetLayout12(benchmark::State& state) {
  const SheetSettings settings = Settings(12);
  // The table is built once, before the timed runs, and passed to each of them. This one is A4
  // landscape.
  const std::vector<TemplateEntity> table = Sheet(297, 210, 14,
                                                  {{1, 17},
                                                   {38, 62},
                                                   {5, 82},
                                                   {6, 115},
                                                   {37, 120},
                                                   {35, 125},
                                                   {15, 157},
                                                   {19, 172},
                                                   {36, 187},
                                                   {21, 202},
                                                   {22, 212}});
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    PanelWriteBack write_back;
    // Assigned rather than added up, so the counter shows the page count of the last run, not a
    // sum over the runs.
    state.counters["pages"] = RunLayout12(0, -1000, result, settings, table, write_back).pages;
  });
}

void BM_OrderSheetLayout13(benchmark::State& state) {
  const SheetSettings settings = Settings(13);
  // A4 portrait with 20 rows, against 14 on layout 12's sheet, so the page counts of the two
  // layouts differ in what they measure.
  const std::vector<TemplateEntity> table = Sheet(
      210, 297, 20,
      {{1, 17}, {2, 57}, {5, 76}, {38, 88}, {7, 112}, {37, 117}, {9, 122}, {15, 146}, {39, 154}});
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    // A new object for each run, so nothing written back by one run carries over into the next.
    PanelWriteBack write_back;
    state.counters["pages"] = RunLayout13(0, -1000, result, settings, table, write_back).pages;
  });
}

BENCHMARK(BM_PartsListOfSameDrawing)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout12)->Apply(Sizes);
BENCHMARK(BM_OrderSheetLayout13)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
