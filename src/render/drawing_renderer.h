// Paints an engine drawing on a QPainter: every element kind in its colour and line type, texts
// with the engine's text-box model, highlighted elements, markers and the temporary drawing of
// previews. One renderer serves the screen, images, PDF files and printers.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/document.h"
#include "engine/runtime/front_end.h"
#include "engine/runtime/shown_record.h"
#include "engine/runtime/view_transform.h"
#include "render/colours.h"
#include "render/text_painter.h"

namespace zelvart::render {

struct RenderOptions {
  ColourTable colours = DefaultColourTable();
  QColor background = Qt::white;
  bool antialias = true;
  // Pen width in device units (screen pixels; printers pass the width of about 0.2 mm).
  double line_width = 1.0;
  // Largest distance between a drawn curve and its chords, in device units: a fraction of a
  // pixel on screen; printers and PDF files pass a fixed length on paper.
  double chord_error = 0.33;
  // Texts whose characters are lower than this many device units are drawn as a thin bar.
  double min_text_height = 4.0;
  // Elements not painted (ids in ascending order): what a drawing keeps for its own use but a
  // printed page does not show.
  std::vector<std::int32_t> left_out;
  // Pages on paper: the points of the output items are not painted either (each point painted
  // is tested, so no page looks through the whole drawing for them).
  bool leave_out_item_points = false;
  // Pages on paper: the points of a dimension's drawn block (its defining points) are not
  // painted; the window shows them as dots.
  bool leave_out_dimension_points = false;
};

class DrawingRenderer {
 public:
  explicit DrawingRenderer(RenderOptions options = {}) : options_(std::move(options)) {}

  const RenderOptions& options() const { return options_; }
  // Changing the options repaints what the renderer keeps (the highlight's layer).
  RenderOptions& options() {
    layer_key_.reset();
    return options_;
  }

  // Fills the view with the background and paints the elements the view shows, in id order
  // within each pen. Only the elements near the view are visited (the drawing's places).
  void PaintDocument(QPainter& painter, const engine::EngineDocument& doc,
                     const engine::ViewTransform& view);
  // What is shown over the painted drawing (the engine's record; the entries of other drawings
  // are passed over): the elements in their display styles (2 highlighted, 0 the stretch
  // style), then the markers (1001 point marker, 1004 point, 1007 point with direction). As the
  // drawing is painted: only the elements the view shows are visited, each pen's strokes are
  // drawn together, and elements smaller than a pixel are dots, one a pixel. The elements go
  // into a layer, with a halo under the highlighted ones widened from their ink, which is kept
  // and drawn again while the record, the drawing, the view and the options stay as they were.
  void PaintShown(QPainter& painter, const engine::EngineDocument& doc,
                  const engine::ViewTransform& view, const engine::ShownRecord& shown);
  // The rubber-band elements, the drag preview and the rubber box or line.
  void PaintTemporary(QPainter& painter, const engine::ViewTransform& view,
                      const engine::TemporaryDrawing& temp);

  // Number of elements visited by the last PaintDocument (for tests of the culling).
  std::size_t last_visited() const { return last_visited_; }
  // Bytes of the kept layer of what is shown.
  std::size_t shown_layer_bytes() const { return static_cast<std::size_t>(layer_.sizeInBytes()); }

 private:
  class Canvas;
  void PaintElement(Canvas& canvas, const engine::EngineElement& el, int colour, int line_type);
  // Paints the elements `record` shows over `doc` into layer_ (the part of the view they lie on,
  // transparent where nothing is).
  void PaintShownLayer(const engine::EngineDocument& doc, const engine::ViewTransform& view,
                       const engine::ShownRecord& record, qreal ratio);

  // What the layer shows: the record, the drawing and the view it was painted from.
  struct LayerKey {
    std::uint64_t shown_revision;
    std::uint64_t drawing;
    std::uint64_t drawing_revision;
    double cx, cy, scale;
    int width, height;
    qreal ratio;
    bool operator==(const LayerKey&) const = default;
  };

  RenderOptions options_;
  TextPainter text_;
  std::vector<std::int32_t> ids_;
  std::size_t last_visited_ = 0;
  // The elements shown, painted once for as long as nothing they come from changes: the part of
  // the view they lie on (with their halo), at layer_at_ in device pixels.
  QImage layer_;
  QRect layer_at_;
  std::optional<LayerKey> layer_key_;
};

}  // namespace zelvart::render
