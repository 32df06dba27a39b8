// Painting a drawing of about 200 000 elements (generated cut plates with holes, slots and
// texts) into a 1920 x 1080 image: the whole drawing, and a zoomed-in view where the drawing's
// places leave out everything off screen; a drawing of free curves and ellipses, whole and close
// up.
// The generator names a field "slots", which Qt's keyword macros would take over.
#define QT_NO_KEYWORDS
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>
#include <memory>

#include "engine/runtime/shown_record.h"
#include "plate_drawing_generator.h"
#include "render/drawing_renderer.h"
#include "render/exports.h"

namespace zelvart {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void EnsureGuiApp() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "render_paint_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// 14 300 plates give about 200 000 elements.
const tally_testing::GeneratedDrawing& Drawing() {
  static const tally_testing::GeneratedDrawing* drawing =
      new tally_testing::GeneratedDrawing(tally_testing::GeneratePlateDrawing(14300));
  return *drawing;
}

// Paints `doc` through `view` into a screen-sized image once per iteration; the number of
// elements the last paint visited.
std::size_t PaintLoop(benchmark::State& state, const engine::EngineDocument& doc,
                      const engine::ViewTransform& view, bool antialias = true) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  render::RenderOptions options;
  options.antialias = antialias;
  render::DrawingRenderer renderer(options);
  for (auto _ : state) {
    QPainter painter(&image);
    renderer.PaintDocument(painter, doc, view);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  return renderer.last_visited();
}

void Paint(benchmark::State& state, const engine::ViewTransform& view, bool antialias) {
  EnsureGuiApp();
  const engine::EngineDocument& doc = Drawing().doc;
  const std::size_t visited = PaintLoop(state, doc, view, antialias);
  state.counters["elements"] = static_cast<double>(doc.LiveElementCount());
  state.counters["visited"] = static_cast<double>(visited);
}

void BM_PaintWholeDrawing(benchmark::State& state) {
  EnsureGuiApp();
  Paint(state, render::ExtentsView(Drawing().doc, kWidth, kHeight, 0.02), state.range(0) != 0);
}
BENCHMARK(BM_PaintWholeDrawing)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("antialias")
    ->Unit(benchmark::kMillisecond);

void BM_PaintZoomedIn(benchmark::State& state) {
  EnsureGuiApp();
  // About six plates across the screen, in the middle of the drawing.
  engine::ViewTransform whole = render::ExtentsView(Drawing().doc, kWidth, kHeight, 0.0);
  engine::ViewTransform view(kWidth, kHeight, whole.centre_x(), whole.centre_y(), kWidth / 5000.0);
  Paint(state, view, state.range(0) != 0);
}
BENCHMARK(BM_PaintZoomedIn)->Arg(1)->Arg(0)->ArgName("antialias")->Unit(benchmark::kMillisecond);

// The whole drawing highlighted over its painted image, as a print area over all of it is shown
// while the print dialog is open: every element in the shown record in the highlight style.
// Argument 1: the record changes before each paint (shown again); 0: it does not, as while a
// rubber band moves over the highlight.
void BM_PaintShownWholeDrawing(benchmark::State& state) {
  EnsureGuiApp();
  static engine::EngineDocument* doc = new engine::EngineDocument(Drawing().doc);
  static engine::ShownRecord* record = [] {
    auto* r = new engine::ShownRecord();
    for (std::int32_t id = doc->FirstElementId(); id != 0; id = doc->NextElementId(id)) {
      r->ShowElement(*doc, id, 2);
    }
    return r;
  }();
  const engine::ViewTransform view = render::ExtentsView(*doc, kWidth, kHeight, 0.02);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  render::DrawingRenderer renderer;
  for (auto _ : state) {
    if (state.range(0) == 1) record->ShowElement(*doc, doc->FirstElementId(), 2);
    QPainter painter(&image);
    renderer.PaintShown(painter, *doc, view, *record);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["shown"] = static_cast<double>(record->Entries().size());
  state.counters["layer_MB"] = static_cast<double>(renderer.shown_layer_bytes()) / 1e6;
}
BENCHMARK(BM_PaintShownWholeDrawing)
    ->ArgName("changed")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// One sheet highlighted on a 3840 x 2160 screen, as the print dialog shows it: a frame of 420 x
// 297 with 40 rules, 8 columns and a text a cell (about 370 elements) in the middle of the
// screen at 4 pixels a unit, painted anew each time (the record changes). Argument: the pen's
// width in pixels; the halo is five times as wide.
void BM_PaintShownSheet(benchmark::State& state) {
  EnsureGuiApp();
  engine::EngineDocument doc;
  engine::ShownRecord record;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    engine::EngineElement el;
    el.Define(x1, y1, x2, y2);
    record.ShowElement(doc, doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1)), 2);
  };
  line(0, 0, 420, 0);
  line(420, 0, 420, 297);
  line(420, 297, 0, 297);
  line(0, 297, 0, 0);
  for (int r = 1; r <= 40; ++r) line(0, r * 7.0, 420, r * 7.0);
  for (int c = 1; c <= 8; ++c) line(c * 50.0, 0, c * 50.0, 297);
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 8; ++c) {
      engine::EngineTextAttributes attrs;
      attrs.SetX(c * 50.0 + 2);
      attrs.SetY(r * 7.0 + 1.5);
      attrs.SetHeight(4);
      engine::EngineElement el;
      el.Define(attrs, "PL-12", 1);
      record.ShowElement(doc, doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1)), 2);
    }
  }
  const engine::ViewTransform view(3840, 2160, 210, 148.5, 4.0);
  QImage image(3840, 2160, QImage::Format_ARGB32_Premultiplied);
  render::RenderOptions options;
  options.line_width = static_cast<double>(state.range(0));
  render::DrawingRenderer renderer(options);
  for (auto _ : state) {
    record.ShowElement(doc, 1, 2);
    QPainter painter(&image);
    renderer.PaintShown(painter, doc, view, record);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["shown"] = static_cast<double>(record.Entries().size());
  state.counters["layer_MB"] = static_cast<double>(renderer.shown_layer_bytes()) / 1e6;
}
BENCHMARK(BM_PaintShownSheet)
    ->ArgName("pen_px")
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

// A parts list on screen: 60 rows of 12 readable Japanese and ASCII cells (720 texts).
void BM_PaintPartsListTexts(benchmark::State& state) {
  EnsureGuiApp();
  engine::EngineDocument doc;
  const char* cells[] = {"G12", "ﾌﾟﾚｰﾄ", "PL-12", "SS400",    "300",  "450",
                         "2枚", "部材A", "12.5",  "孔 4-φ22", "開先", "備考"};
  for (int row = 0; row < 60; ++row) {
    for (int col = 0; col < 12; ++col) {
      engine::EngineTextAttributes attrs;
      attrs.SetX(col * 160.0);
      attrs.SetY(-row * 18.0);
      attrs.SetHeight(12);
      engine::EngineElement el;
      el.Define(attrs, cells[col], 1);
      doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
    }
  }
  const engine::ViewTransform view = render::ExtentsView(doc, kWidth, kHeight, 0.01);
  state.counters["texts"] = static_cast<double>(PaintLoop(state, doc, view));
  state.counters["text_px"] = 12 * view.scale();
}
BENCHMARK(BM_PaintPartsListTexts)->Unit(benchmark::kMillisecond);

// A drawing of free curves and ellipses: 2 000 cells of 4 000 units, each with a free curve
// through six fit points, a free curve by control points, an ellipse and an elliptic arc.
const engine::EngineDocument& CurveDrawing() {
  static const engine::EngineDocument* doc = [] {
    auto* d = new engine::EngineDocument();
    const engine::EngineAttributes attrs(0, 1, 1, 1);
    for (int i = 0; i < 2000; ++i) {
      const double x = (i % 50) * 4000.0;
      const double y = (i / 50) * 4000.0;
      const double k = 0.5 + (i % 7) * 0.1;
      engine::EngineSplineData fit;
      fit.fit_points = {{x, y},
                        {x + 500 * k, y + 400 * k},
                        {x + 1000 * k, y - 100 * k},
                        {x + 1500 * k, y + 600 * k},
                        {x + 2200 * k, y},
                        {x + 3000 * k, y + 300 * k}};
      engine::EngineSplineData ctrl;
      ctrl.control_points = {{x, y + 1500},
                             {x + 800, y + 2500},
                             {x + 1600, y + 900},
                             {x + 2400, y + 2600},
                             {x + 3200, y + 1400}};
      engine::EngineElement el;
      if (el.DefineSpline(fit)) d->AddElement(el, attrs);
      if (el.DefineSpline(ctrl)) d->AddElement(el, attrs);
      el.Define(x + 1000, y + 3000, 900 * k, 400 * k, 0.3 * (i % 5), 0, 2 * M_PI);
      d->AddElement(el, attrs);
      el.Define(x + 3000, y + 3000, 700, 250, 0.5, 0.4, 3.5);
      d->AddElement(el, attrs);
    }
    return d;
  }();
  return *doc;
}

// Argument 1: the whole drawing on screen; 0: about one cell across the screen.
void BM_PaintCurves(benchmark::State& state) {
  EnsureGuiApp();
  const engine::EngineDocument& doc = CurveDrawing();
  engine::ViewTransform view = render::ExtentsView(doc, kWidth, kHeight, 0.02);
  if (state.range(0) == 0) {
    view = engine::ViewTransform(kWidth, kHeight, 2000, 2000, kWidth / 4500.0);
  }
  state.counters["visited"] = static_cast<double>(PaintLoop(state, doc, view));
}
BENCHMARK(BM_PaintCurves)->Arg(1)->Arg(0)->ArgName("whole")->Unit(benchmark::kMillisecond);

// A printed page of the generated drawing of state.range(0) plates: an A3 page at 1:50 (a
// region of 21 000 x 14 850 drawing units, some 26 x 18 plates) in the middle of the drawing,
// painted as a PDF page is (300 dots a mm).
void BM_PaintPage(benchmark::State& state) {
  EnsureGuiApp();
  static std::map<int, std::unique_ptr<tally_testing::GeneratedDrawing>> cache;
  auto& g = cache[static_cast<int>(state.range(0))];
  if (!g) {
    g = std::make_unique<tally_testing::GeneratedDrawing>(
        tally_testing::GeneratePlateDrawing(static_cast<int>(state.range(0))));
  }
  engine::EngineDocument& doc = g->doc;
  engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  group.SetScaleX(0.02);
  group.SetScaleY(0.02);
  doc.UpdateLayerGroup(group);
  const double side = g->columns * tally_testing::kGeneratorCell * 0.02;
  const render::PaperRect paper{side / 2 - 210, side / 2 - 148.5, 420, 297};
  QImage image(420 * 3, 297 * 3, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    render::PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), 3.0, doc, paper,
                           1.0, render::RenderOptions());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["elements"] = doc.LiveElementCount();
}
BENCHMARK(BM_PaintPage)->Arg(600)->Arg(2400)->Arg(20400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart
