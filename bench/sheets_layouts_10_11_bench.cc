// Benchmarks of the order sheets of layouts 10 and 11 on the generated drawings with a processing
// text and a count text in every part group's plate: the whole run from the tally's result to
// the end message, beside layout 3 on the same drawing and template and the tally itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/sheets/frame/template_builder.h"
#include "../tests/tally/drawing_builder.h"
#include "engine/document.h"
#include "sheets/layouts/layout10.h"
#include "sheets/layouts/layout11.h"
#include "sheets/layouts/list_layouts.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

constexpr int kNoteColour = 1;
constexpr int kShotColour = 4;

// An A3 landscape sheet: 15 rows of 12, a figure cell 34.5 x 11, ruled rows, the header texts of
// the layouts, the row anchors 1..27 and the key anchors 21..55 / 61..95 (layout 11 reads them).
std::vector<TemplateEntity> SheetTemplate() {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 430, 290),
      TemplateText("$横幅=420", 430, 285),
      TemplateText("$行高さ=12", 430, 280),
      TemplateText("$行数=15", 430, 275),
      TemplateText("$図形領域横幅=34.5", 430, 270),
      TemplateText("$図形領域縦幅=11", 430, 265),
      TemplateText("$余白=10", 430, 260),
      TemplateText("切板発注書", 180, 275),
      TemplateText("$工事名", 20, 262),
      TemplateText("$作成日", 300, 262),
      TemplateText("$リストNo", 360, 262),
      TemplateText("$明細番号", 360, 255),
  };
  for (int r = 0; r <= 15; ++r) t.push_back(TemplateLine(10, 235 - 12.0 * r, 410, 235 - 12.0 * r));
  for (int n = 1; n <= 27; ++n) t.push_back(TemplateText("$" + std::to_string(n), 8.0 * n, 229));
  for (int k = 0; k < 35; ++k) {
    t.push_back(TemplateText("$" + std::to_string(21 + k), 230 + 5.0 * k, 240));
    t.push_back(TemplateText("$" + std::to_string(61 + k), 230 + 5.0 * k, 229));
  }
  return t;
}

SheetSettings Settings(int layout) {
  SheetSettings s;
  s.layout_number = layout;
  s.use_outline_colour = true;
  s.outline_colour = TestSettings().outline_colour;
  s.rotate_part_sketch = true;
  s.page_direction = "右";
  s.project_name = "工事";
  s.sheet_date = "2020/04/05";
  s.list_number = "1";
  s.running_number = "1";
  s.bevel_keywords = {"開先"};
  s.hole_keywords = {"孔"};
  s.plating_keywords = {"ﾒｯｷ"};
  s.shot_keywords = {"ｼｮｯﾄ"};
  s.bend_keywords = {"曲げ"};
  s.use_note_colour = true;
  s.note_colour = kNoteColour + 10;
  s.use_shot_colour = true;
  s.shot_colour = kShotColour;
  return s;
}

// Times `run(result, count_text_ids)` on a fresh copy of the drawing of state.range(0) plates and
// of its tally, with a processing text and a count text added at every group's representative
// (the copies and the texts are not timed).
template <class Run>
void TimeWithTexts(benchmark::State& state, Run run) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  std::int32_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineDocument& doc =
        s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
    TallyResult result = t.result;
    DrawingBuilder builder(doc);
    std::vector<std::int32_t> count_ids;
    for (std::int32_t g = 0; g < result.PartGroupCount(); ++g) {
      const auto& members = result.PartGroups[static_cast<std::size_t>(g)];
      if (members.empty()) continue;
      PlateRecord& p = result.PlateTable[static_cast<std::size_t>(members.front())];
      const std::int32_t note =
          builder.Text({p.CentroidX, p.CentroidY}, "4-22孔 開先", kNoteColour, 2);
      p.InnerElementIds.push_back(note);
      p.ContainedElementIds.push_back(note);
      count_ids.push_back(builder.Text({p.CentroidX + 3, p.CentroidY + 3},
                                       "A" + std::to_string(g % 12) + "　2枚", kShotColour, 2));
    }
    state.ResumeTiming();
    pages = run(result, count_ids);
    state.PauseTiming();
    s.engine.CloseDocument(&doc, false);
    state.ResumeTiming();
  }
  state.counters["groups"] = static_cast<double>(t.result.PartGroupCount());
  state.counters["pages"] = pages;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Layout3SameDrawing(benchmark::State& state) {
  const SheetSettings settings = Settings(3);
  const std::vector<TemplateEntity> table = SheetTemplate();
  TimeWithTexts(state, [&](TallyResult& result, const std::vector<std::int32_t>&) {
    CellList cells;
    return RunOrderSheet(Layout3Style(), 0, -1000, result, settings, table, cells).pages;
  });
}
void BM_Layout10(benchmark::State& state) {
  const SheetSettings settings = Settings(10);
  const std::vector<TemplateEntity> table = SheetTemplate();
  TimeWithTexts(state, [&](TallyResult& result, const std::vector<std::int32_t>&) {
    PanelWriteBack back;
    return RunLayout10(0, -1000, result, settings, table, back).sheet.pages;
  });
}
void BM_Layout11(benchmark::State& state) {
  const SheetSettings settings = Settings(11);
  const std::vector<TemplateEntity> table = SheetTemplate();
  TimeWithTexts(state, [&](TallyResult& result, const std::vector<std::int32_t>& ids) {
    CellList cells;
    PanelWriteBack back;
    return RunLayout11(0, -1000, result, settings, table, ids, cells, back).sheet.pages;
  });
}
void BM_TallyOfSameDrawing(benchmark::State& state) { TimeTallyOfDrawing(state); }
BENCHMARK(BM_Layout3SameDrawing)->Apply(Sizes);
BENCHMARK(BM_Layout10)->Apply(Sizes);
BENCHMARK(BM_Layout11)->Apply(Sizes);
BENCHMARK(BM_TallyOfSameDrawing)->Apply(Sizes);

}  // namespace
}  // namespace zelvart::tally_testing
