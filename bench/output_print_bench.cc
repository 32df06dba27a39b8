// Opening the print dialog on a drawing of about 200 000 elements (generated cut plates) holding
// 20 sheet blocks: the list of print areas (the group name of every live element read) and the
// first highlight, then closing it (the highlight taken back); beside it, one paint of the whole
// drawing, which the dialog should take less time than.
#define QT_NO_KEYWORDS
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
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

void BM_OpenPrintDialog(benchmark::State& state) {
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(false);
  ui::ScriptedFileDialogs dialogs(false);
  ui::App forms(loop, boxes, dialogs);
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine(&front_end);
  engine.AddDocument(std::make_unique<engine::EngineDocument>(Drawing()));
  Globals().EngineRoot = &engine;
  Globals().Forms = &forms;
  std::int64_t highlighted = 0;
  for (auto _ : state) {
    OpenPrintDialog();
    Print_Form* form = forms.Loaded<Print_Form>();
    highlighted =
        static_cast<std::int64_t>(engine.ActiveDocument()->GatherSignedEntys(1).Ids().size());
    form->Unload();
    forms.CollectUnloaded();
  }
  state.counters["elements"] = static_cast<double>(Drawing().LiveElementCount());
  state.counters["highlighted"] = static_cast<double>(highlighted);
  Globals().EngineRoot = nullptr;
  Globals().Forms = nullptr;
}
BENCHMARK(BM_OpenPrintDialog)->Unit(benchmark::kMillisecond);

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
