// Benchmarks of the order sheets of layouts 1 and 3 on the generated drawings: the whole run from
// the tally's result to the end message (row order, plate sizes, pages copied from the sheet
// template, rows, figure cells, sketches, items), beside the tally of the same drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "plate_drawing_generator.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/list_layouts.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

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

struct Tallied {
  GeneratedDrawing drawing;
  TallyResult result;
};
const Tallied& TalliedDrawing(Session& s, int plates) {
  static std::map<int, std::unique_ptr<Tallied>> cache;
  std::unique_ptr<Tallied>& t = cache[plates];
  if (!t) {
    t = std::make_unique<Tallied>();
    t->drawing = GeneratePlateDrawing(plates, 1, GeneratorOptions{.known_answers = true});
    engine::EngineDocument copy(t->drawing.doc);
    std::vector<std::int32_t> ids = t->drawing.ids;
    TallyRequests requests;
    RunTally(&copy, ids, TestSettings(), s.app, nullptr, t->result, requests);
  }
  return *t;
}

TemplateEntity Text(const std::string& text, double x, double y, int h = 0, int v = 0,
                    double height = 3.5) {
  TemplateEntity e;
  e.Kind = 6;
  e.Text = text;
  e.X1 = x;
  e.Y1 = y;
  e.X2 = x + height * static_cast<double>(text.size()) / 3;
  e.Y2 = y + height;
  e.HAlign = static_cast<std::int16_t>(h);
  e.VAlign = static_cast<std::int16_t>(v);
  e.TextHeight = height;
  e.TextWidth = 1;
  e.Colour = 7;
  return e;
}

TemplateEntity Line(double x1, double y1, double x2, double y2) {
  TemplateEntity e;
  e.Kind = 2;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  e.LineType = 1;
  e.Colour = 7;
  return e;
}

// An A3 landscape sheet with the parameters of the shipped list sheets: 15 rows of 12, a figure
// cell 34.5 x 11, a frame, ruled rows with column lines, headings, the placeholders of layouts 1
// and 3 and every column anchor on the first row.
std::vector<TemplateEntity> ListSheetTemplate() {
  std::vector<TemplateEntity> t = {
      Text("$縦幅=297", 430, 290),
      Text("$横幅=420", 430, 285),
      Text("$行高さ=12", 430, 280),
      Text("$行数=15", 430, 275),
      Text("$図形領域横幅=34.5", 430, 270),
      Text("$図形領域縦幅=11", 430, 265),
      Text("切板発注書", 180, 275, 0, 0, 8),
      Text("$会社名称", 20, 262),
      Text("$工事名", 20, 255),
      Text("$作成日", 300, 262),
      Text("$作成者", 300, 255),
      Text("$明細番号", 360, 262),
      Text("$工番", 20, 248),
      Text("＄現寸", 380, 248),
      Text("＄担当", 395, 248),
      Text("$リストNo", 360, 255),
      Text("合計", 330, 12, 1, 1),
  };
  const double top = 235;  // the rows' top edge; 15 rows of 12 down to 55
  for (int r = 0; r <= 15; ++r) t.push_back(Line(10, top - 12.0 * r, 410, top - 12.0 * r));
  t.push_back(Line(10, 5, 410, 5));
  for (double x : {10.0, 60.0, 100.0, 190.0, 230.0, 265.0, 300.0, 340.0, 375.0, 410.0}) {
    t.push_back(Line(x, top + 10, x, 5));
  }
  for (double x : {0.0, 420.0}) t.push_back(Line(x, 0, x, 297));
  for (double y : {0.0, 297.0}) t.push_back(Line(0, y, 420, y));
  const char* headings[] = {"部材名", "材質", "寸法", "形状", "枚数", "重量", "図"};
  for (int i = 0; i < 7; ++i) t.push_back(Text(headings[i], 20.0 + 50 * i, top + 3, 1, 1));
  for (int n = 1; n <= 22; ++n) {
    const double x = n == 12 ? 357.5 : 12.0 + 17.5 * (n - 1);
    t.push_back(Text("$" + std::to_string(n), x, top - 6, n == 12 ? 1 : 0, 1));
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
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  const SheetSettings settings = OrderSheetSettings(layout);
  const std::vector<TemplateEntity> table = ListSheetTemplate();
  std::int32_t pages = 0;
  std::int64_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineDocument& doc =
        s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
    TallyResult result = t.result;
    CellList cells;
    const std::int32_t before = doc.ElementCount();
    state.ResumeTiming();
    pages = RunOrderSheet(style, 0, -1000, result, settings, table, cells).pages;
    state.PauseTiming();
    added = doc.ElementCount() - before;
    s.engine.CloseDocument(&doc, false);
    state.ResumeTiming();
  }
  state.counters["groups"] = static_cast<double>(t.result.PartGroupCount());
  state.counters["pages"] = pages;
  state.counters["elements_added"] = static_cast<double>(added);
}

void BM_OrderSheetLayout1(benchmark::State& state) { RunLayout(state, Layout1Style(), 1); }
void BM_OrderSheetLayout3(benchmark::State& state) { RunLayout(state, Layout3Style(), 3); }
BENCHMARK(BM_OrderSheetLayout1)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OrderSheetLayout3)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The tally of the same drawing, for comparison.
void BM_TallyOfSameDrawing(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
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
BENCHMARK(BM_TallyOfSameDrawing)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zelvart::tally_testing
