// Benchmarks of the numbered layout-4 order sheets on the generated drawings: option "1" (each
// row marks its plate's area in the drawing), option "2" (for the
// drawing and the spreadsheet: row order by name, plate sizes, pages, rows, circle marks, cells)
// and option "7" (row order by fields, pages by material, rows, marks, page and sheet totals, the
// CSV table), each the whole run from the tally's result to the end message, beside the tally of
// the same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/layout4.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// An A3 landscape sheet with the parameters of the shipped layout-4 sheets: 18 rows of 10, a
// margin of 10, circles 6 wide, a frame, ruled rows, headings, the header keys of option "2" and
// its column anchors on the first row.
std::vector<TemplateEntity> Layout4SheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 430, 290),       TemplateText("$横幅=420", 430, 285),
      TemplateText("$余白=10", 430, 280),        TemplateText("$行高さ=10", 430, 275),
      TemplateText("$行数=18", 430, 270),        TemplateText("$図形領域横幅=6", 430, 265),
      TemplateText("$図形領域縦幅=8", 430, 260), TemplateText("切板発注書", 180, 275, 0, 0, 7, 8),
  };
  for (const char* key : {"$会社名称", "$工事名", "$作成日", "$作成者", "$明細番号", "$工事番号",
                          "$区分2", "$区分", "$年", "$月", "$日"}) {
    t.push_back(TemplateText(key, 20 + 30.0 * t.size() / 2, 240));
  }
  const double top = 210;
  for (int r = 0; r <= 18; ++r) t.push_back(TemplateLine(10, top - 10.0 * r, 410, top - 10.0 * r));
  for (double x :
       {10.0, 70.0, 105.0, 135.0, 215.0, 240.0, 268.0, 296.0, 324.0, 352.0, 380.0, 410.0}) {
    t.push_back(TemplateLine(x, top + 12, x, top - 180));
  }
  for (double x : {10.0, 410.0}) t.push_back(TemplateLine(x, 10, x, 287));
  for (double y : {10.0, 287.0}) t.push_back(TemplateLine(10, y, 410, y));
  const char* headings[] = {"部品名", "材質", "板厚", "形状・寸法", "数量", "孔なし", "孔あり"};
  for (int i = 0; i < 7; ++i) t.push_back(TemplateText(headings[i], 20.0 + 40 * i, top + 6, 1, 1));
  const double xs[] = {0, 13,  87.5,  0,     0,   132, 0,   0,   0,   0,   0,  0,
                       0, 113, 113.5, 227.5, 138, 254, 282, 310, 338, 366, 395};
  for (int n = 1; n <= 22; ++n) {
    if (xs[n] > 0) t.push_back(TemplateText("$" + std::to_string(n), xs[n], top - 5, 1, 1));
  }
  return t;
}

// Option "7"'s sheet: the same page with option "7"'s header keys, anchor 24 on the first row and
// the totals anchors 25, 26 and 27 under the rows.
std::vector<TemplateEntity> Option7SheetTemplate() {
  std::vector<TemplateEntity> t = Layout4SheetTemplate();
  for (const char* key : {"$工番", "$工事名", "$工事番号", "$納入先", "$作成日", "＄現寸", "＄担当",
                          "$加工班", "$構造名", "$リストNo", "＄検査", "＄会社名"}) {
    t.push_back(TemplateText(key, 20 + 25.0 * (t.size() % 12), 250));
  }
  t.push_back(TemplateText("$24", 400, 205, 1, 1));
  for (int n = 25; n <= 27; ++n) t.push_back(TemplateText("$" + std::to_string(n), 10.0 * n, 20));
  return t;
}

SheetSettings Layout4Settings() {
  SheetSettings settings;
  settings.layout_number = 4;
  settings.layout_option = "2";
  settings.output_target = "図面とｴｸｾﾙ";
  settings.page_direction = "右";
  settings.project_name = "工事";
  settings.supplier = "切板センター";
  settings.detail_number = "A-12";
  settings.running_number = "1";
  settings.sheet_date = "2024/05/01";
  settings.hole_keywords = {"穴"};
  settings.bevel_keywords = {"開先"};
  settings.plating_keywords = {"ﾒｯｷ"};
  settings.bend_keywords = {"曲げ"};
  return settings;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// One run of option "2" on a fresh copy of the drawing (the copy is not timed).
void BM_Layout4Option2(benchmark::State& state) {
  const SheetSettings settings = Layout4Settings();
  const std::vector<TemplateEntity> table = Layout4SheetTemplate();
  std::int32_t pages = 0;
  std::size_t cells_made = 0;
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    CellList cells;
    pages = RunOrderSheet(*Layout4Style("2"), 0, -1000, result, settings, table, cells).pages;
    cells_made = cells.Cells().size();
  });
  state.counters["pages"] = pages;
  state.counters["cells"] = static_cast<double>(cells_made);
}

// One run of option "1" on a fresh copy of the drawing: each row marks its plate's area.
void BM_Layout4Option1(benchmark::State& state) {
  SheetSettings settings = Layout4Settings();
  settings.layout_option = "1";
  const std::vector<TemplateEntity> table = Layout4SheetTemplate();
  std::int32_t pages = 0;
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    CellList cells;
    pages = RunOrderSheet(*Layout4Style("1"), 0, -1000, result, settings, table, cells).pages;
  });
  state.counters["pages"] = pages;
}

// One run of option "7" on a fresh copy of the drawing.
void BM_Layout4Option7(benchmark::State& state) {
  SheetSettings settings = Layout4Settings();
  settings.layout_option = "7";
  settings.output_target = "図面";
  settings.drill_keywords = {"ﾄﾞﾘﾙ"};
  const std::vector<TemplateEntity> table = Option7SheetTemplate();
  std::int32_t pages = 0;
  std::size_t csv_bytes = 0;
  TimeSheetOnFreshCopy(state, [&](TallyResult& result) {
    const OrderSheetRun run = RunLayout4Option7(0, -1000, result, settings, table);
    pages = run.pages;
    csv_bytes = run.csv_table_name.size();
  });
  state.counters["pages"] = pages;
  state.counters["csv_bytes"] = static_cast<double>(csv_bytes);
}

// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }

BENCHMARK(BM_Layout4Option1)->Apply(Sizes);
BENCHMARK(BM_Layout4Option2)->Apply(Sizes);
BENCHMARK(BM_Layout4Option7)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
