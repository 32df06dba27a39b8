// Opening the print dialog on a drawing of about 200 000 elements (generated cut plates) holding
// 20 sheet blocks: the list of print areas (the group name of every live element read) and the
// first highlight, then closing it (the highlight taken back); beside it, one paint of the whole
// drawing, which the dialog should take less time than. Then the drawing of 20 400 plates with
// one sheet of 1 361 pages over all of it (as layout 3's order sheet of those plates lies over
// its own rows): the list the dialog opens with, the first highlight of that sheet alone, and the
// whole opening with the memory it adds.
#define QT_NO_KEYWORDS
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "big_sheet_drawing.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "host/window_selection.h"
#include "output/print_area_list.h"
#include "output/print_form.h"
#include "plate_drawing_generator.h"
#include "render/drawing_renderer.h"
#include "render/exports.h"
#include "sheets/frame/output_items.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart {
namespace {

// The generated plates and 20 sheet blocks of three pages each; block 1 lies over the first
// tenth of the plates, so its highlight marks real elements.
const engine::EngineDocument& Drawing() {
  static const engine::EngineDocument* doc = [] {
    auto* d = new engine::EngineDocument(tally_testing::GeneratePlateDrawing(14300).doc);
    const std::optional<render::PaperRect> extents = render::DrawingPaperExtents(*d);
    const double w = extents ? extents->width / 10 : 1000;
    const double h = extents ? extents->height / 3 : 1000;
    const double x0 = extents ? extents->x : 0, y0 = extents ? extents->y : 0;
    engine::EngineElement marker;
    for (int block = 1; block <= 20; ++block) {
      const double x = x0 + (block - 1) * w;
      const std::string name = PrintAreaName(block, std::string("S-") + std::to_string(block), w, h,
                                             {{x, y0}, {x, y0 + h}, {x, y0 + 2 * h}}, 1);
      marker.Define(x, y0);
      d->BeginGroup(name);
      d->AddElement(marker, {});
      d->EndGroup(name);
    }
    return d;
  }();
  return *doc;
}

// A headless program with `drawing` open and shown, for the print dialog to open on.
struct HeadlessProgram {
  explicit HeadlessProgram(const engine::EngineDocument& drawing) {
    engine.AddDocument(std::make_unique<engine::EngineDocument>(drawing));
    Globals().EngineRoot = &engine;
    Globals().Forms = &forms;
  }
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes{false};
  ui::ScriptedFileDialogs dialogs{false};
  ui::App forms{loop, boxes, dialogs};
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine{&front_end};
};

void BM_OpenPrintDialog(benchmark::State& state) {
  HeadlessProgram program(Drawing());
  ui::App& forms = program.forms;
  std::int64_t highlighted = 0;
  for (auto _ : state) {
    OpenPrintDialog();
    Print_Form* form = forms.Loaded<Print_Form>();
    highlighted = static_cast<std::int64_t>(
        program.engine.ActiveDocument()->GatherSignedEntys(1).Ids().size());
    form->Unload();
    forms.CollectUnloaded();
  }
  state.counters["elements"] = static_cast<double>(Drawing().LiveElementCount());
  state.counters["highlighted"] = static_cast<double>(highlighted);
  Globals().EngineRoot = nullptr;
  Globals().Forms = nullptr;
}
BENCHMARK(BM_OpenPrintDialog)->Unit(benchmark::kMillisecond);

// The generated 20 400 plates (284 880 elements) and one print area item of 1 361 pages in a
// grid over all of them; its places are caught up, as those of a drawing opened and shown are.
const engine::EngineDocument& BigSheetDrawing() {
  static const engine::EngineDocument* doc = [] {
    auto* d = new engine::EngineDocument(tally_testing::GeneratePlateDrawing(20400).doc);
    bench::AddSheetOverAll(*d, 1361);
    std::vector<std::int32_t> ids;
    d->ElementsNear({{-1e300, -1e300}, {1e300, 1e300}}, ids);
    return d;
  }();
  return *doc;
}

// The resident memory of the process now, in MiB.
double ResidentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The first run of a benchmark in the process: what a session pays the first time (its memory
// fresh from the system); the later runs reuse what the allocator kept.
struct FirstRun {
  double ms = -1;
  double added_mib = 0;
};

// What the dialog's list needs: one entry a print area item, the first one's page count.
void BM_BigSheetPrintList(benchmark::State& state) {
  const engine::EngineDocument& doc = BigSheetDrawing();
  std::int64_t pages = 0;
  for (auto _ : state) {
    const std::vector<std::string> entries = PrintAreaEntries(doc);
    pages = entries.empty() ? 0 : EntryPageCount(entries.front());
  }
  state.counters["elements"] = static_cast<double>(doc.LiveElementCount());
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_BigSheetPrintList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first highlight of that sheet alone and the clearing when the dialog closes. Argument 0:
// the drawing marks its elements alone (no display attached, nothing shown); 1: through the
// engine, each marked element shown in its shown record. Counters: the elements highlighted, the
// first run's time and the resident memory it adds.
void BM_BigSheetHighlight(benchmark::State& state) {
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine(&front_end);
  std::unique_ptr<engine::EngineDocument> alone;
  engine::EngineDocument* doc = nullptr;
  if (state.range(0) == 1) {
    doc = &engine.AddDocument(std::make_unique<engine::EngineDocument>(BigSheetDrawing()));
  } else {
    alone = std::make_unique<engine::EngineDocument>(BigSheetDrawing());
    doc = alone.get();
  }
  const std::vector<std::string> entries = PrintAreaEntries(*doc);
  const std::string entry = entries.empty() ? std::string() : entries.front();
  static FirstRun first[2];
  FirstRun& once = first[state.range(0) == 1 ? 1 : 0];
  std::int64_t highlighted = 0;
  for (auto _ : state) {
    const double before = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    highlighted = HighlightPrintArea(*doc, entry);
    if (once.ms < 0) {
      once.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
      once.added_mib = ResidentMiB() - before;
    }
    ClearHighlight(*doc);
  }
  state.counters["highlighted"] = static_cast<double>(highlighted);
  state.counters["first_ms"] = once.ms;
  state.counters["first_added_MiB"] = once.added_mib;
}
BENCHMARK(BM_BigSheetHighlight)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole opening through the engine (its shown record included) and the closing, the list and
// the first highlight with it; counters: the elements highlighted, the first opening's time and
// the resident memory the open dialog adds, and the time until the dialog could paint (the last
// opening's).
void BM_BigSheetOpenPrintDialog(benchmark::State& state) {
  HeadlessProgram program(BigSheetDrawing());
  ui::App& forms = program.forms;
  static FirstRun once;
  std::int64_t highlighted = 0;
  double until_paint = -1;
  for (auto _ : state) {
    const double before = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    // The dialog paints at the first pump of the loop.
    program.loop.AtNextPump([&] {
      until_paint =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    });
    OpenPrintDialog();
    if (once.ms < 0) {
      once.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
      once.added_mib = ResidentMiB() - before;
    }
    Print_Form* form = forms.Loaded<Print_Form>();
    highlighted = static_cast<std::int64_t>(
        program.engine.ActiveDocument()->GatherSignedEntys(1).Ids().size());
    form->Unload();
    forms.CollectUnloaded();
  }
  state.counters["highlighted"] = static_cast<double>(highlighted);
  state.counters["first_ms"] = once.ms;
  state.counters["first_added_MiB"] = once.added_mib;
  state.counters["until_paint_ms"] = until_paint;
  Globals().EngineRoot = nullptr;
  Globals().Forms = nullptr;
}
BENCHMARK(BM_BigSheetOpenPrintDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintWholeDrawingOnce(benchmark::State& state) {
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "output_print_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  const engine::EngineDocument& doc = Drawing();
  const engine::ViewTransform view = render::ExtentsView(doc, 1920, 1080, 0.02);
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  render::DrawingRenderer renderer;
  for (auto _ : state) {
    QPainter painter(&image);
    renderer.PaintDocument(painter, doc, view);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintWholeDrawingOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart
