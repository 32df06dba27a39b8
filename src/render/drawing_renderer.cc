// Painting of drawings, decorations and previews.
#include "render/drawing_renderer.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/dimension_parts.h"
#include "engine/font_table.h"
#include "engine/output_items.h"
#include "engine/text_box.h"
#include "engine/text_format.h"

namespace zelvart::render {
namespace {

using engine::EngineElement;
using engine::Vec2;

constexpr int kColours = 17;

// Clips the segment a-b to `r` (see engine::ClipSegment); false when nothing of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  Vec2 va{a.x(), a.y()}, vb{b.x(), b.y()};
  if (!engine::ClipSegment(va, vb, {{r.left(), r.top()}, {r.right(), r.bottom()}})) return false;
  a = QPointF(va.x, va.y);
  b = QPointF(vb.x, vb.y);
  return true;
}

// Chords of a circle of radius r_px deviating at most chord_px: segments for `sweep`.
int ArcSegments(double r_px, double sweep, double chord_px) {
  if (!(r_px > 0.5)) return 2;
  const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - chord_px / r_px));
  const double n = std::ceil(std::fabs(sweep) / std::max(step, 1e-6));
  return static_cast<int>(std::clamp(n, 2.0, 8192.0));
}

// The largest of each window of 2r + 1 values of a row, the values beyond its ends taken as 0:
// van Herk / Gil-Werman, three comparisons a value whatever the window's width.
class RunningMax {
 public:
  // out[i] = max(in[i - r], ..., in[i + r]) for i in [0, n).
  void Apply(const std::uint8_t* in, int n, int r, std::uint8_t* out) {
    if (n <= 0) return;
    r = std::min(r, n);  // a wider window sees nothing more than zeros
    const int k = 2 * r + 1;
    const int padded = n + 2 * r;
    ahead_.resize(static_cast<std::size_t>(padded));
    behind_.resize(static_cast<std::size_t>(padded));
    // The row padded with r zeros on each side, cut into blocks of k: the maximum from each
    // block's start (ahead_) and up to its end (behind_).
    const auto at = [&](int p) -> std::uint8_t {
      const int i = p - r;
      return i >= 0 && i < n ? in[i] : 0;
    };
    for (int p = 0, in_block = 0; p < padded;
         ++p, in_block = in_block + 1 == k ? 0 : in_block + 1) {
      ahead_[p] = in_block == 0 ? at(p) : std::max(ahead_[p - 1], at(p));
    }
    for (int p = padded - 1; p >= 0; --p) {
      behind_[p] = p % k == k - 1 || p == padded - 1 ? at(p) : std::max(behind_[p + 1], at(p));
    }
    // Window [i, i + k - 1] of the padded row: the end of one block and the start of the next.
    for (int i = 0; i < n; ++i) out[i] = std::max(behind_[i], ahead_[i + k - 1]);
  }

 private:
  std::vector<std::uint8_t> ahead_, behind_;
};

// Puts `colour` under the ink of `image`, as far as `radius` pixels around it (a square around
// each pixel), its alpha following the ink's. The cost does not grow with the radius.
void AddHalo(QImage& image, int radius, const QColor& colour) {
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0) return;
  RunningMax running;
  // Across: the ink's alpha spread along each row.
  std::vector<std::uint8_t> across(static_cast<std::size_t>(w) * h);
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[x] = static_cast<std::uint8_t>(qAlpha(line[x]));
    running.Apply(alpha.data(), w, radius, &across[static_cast<std::size_t>(y) * w]);
  }
  // Then down each column, a strip of columns at a time (rows of the strip read and written
  // whole), and the halo put under the ink.
  constexpr int kStrip = 64;
  std::vector<std::uint8_t> column(static_cast<std::size_t>(kStrip) * h);
  std::vector<std::uint8_t> spread(static_cast<std::size_t>(kStrip) * h);
  const int alpha_of_colour = colour.alpha();
  for (int x0 = 0; x0 < w; x0 += kStrip) {
    const int strip = std::min(kStrip, w - x0);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = &across[static_cast<std::size_t>(y) * w + x0];
      for (int i = 0; i < strip; ++i) column[static_cast<std::size_t>(i) * h + y] = row[i];
    }
    for (int i = 0; i < strip; ++i) {
      running.Apply(&column[static_cast<std::size_t>(i) * h], h, radius,
                    &spread[static_cast<std::size_t>(i) * h]);
    }
    for (int y = 0; y < h; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + x0;
      for (int i = 0; i < strip; ++i) {
        const int most = spread[static_cast<std::size_t>(i) * h + y];
        if (most == 0) continue;
        // The halo under the ink: both premultiplied, the ink over the halo.
        const int a = most * alpha_of_colour / 255;
        const QRgb ink = line[i];
        const int left = 255 - qAlpha(ink);
        line[i] =
            qRgba(qRed(ink) + colour.red() * a / 255 * left / 255,
                  qGreen(ink) + colour.green() * a / 255 * left / 255,
                  qBlue(ink) + colour.blue() * a / 255 * left / 255, qAlpha(ink) + a * left / 255);
      }
    }
  }
}

}  // namespace

// Collects what one paint pass draws, batched by pen, and draws it in Flush(): solid lines per
// colour, patterned polylines, dots, then texts on top.
class DrawingRenderer::Canvas {
 public:
  Canvas(QPainter& painter, const engine::ViewTransform& view, const RenderOptions& options,
         TextPainter& text, std::optional<QPen> override_pen = std::nullopt)
      : painter_(painter),
        options_(options),
        text_(text),
        override_(std::move(override_pen)),
        scale_(view.scale()),
        cx_(view.centre_x()),
        cy_(view.centre_y()),
        hw_(view.width() / 2.0),
        hh_(view.height() / 2.0),
        clip_(-4.0, -4.0, view.width() + 8.0, view.height() + 8.0) {
    const bool on_white = options.background.lightnessF() > 0.5;
    for (int c = 0; c < kColours; ++c) colours_[c] = DisplayColour(options.colours, c, on_white);
  }

  double scale() const { return scale_; }
  QPointF Map(Vec2 p) const { return {hw_ + (p.x - cx_) * scale_, hh_ - (p.y - cy_) * scale_}; }
  engine::EngineBox WorldBox() const {
    const double mx = (hw_ + 4) / scale_;
    const double my = (hh_ + 4) / scale_;
    return {{cx_ - mx, cy_ - my}, {cx_ + mx, cy_ + my}};
  }
  const QColor& Colour(int c) const { return colours_[c < 1 || c > 16 ? 1 : c]; }
  int Slot(int colour) const { return override_ ? 0 : (colour < 1 || colour > 16 ? 1 : colour); }
  bool Patterned(int line_type) const {
    if (override_) return override_->style() != Qt::SolidLine;
    return line_type >= 2 && line_type <= 8;
  }

  void Line(QPointF a, QPointF b, int colour, int line_type) {
    if (!ClipSegment(a, b, clip_)) return;
    if (Patterned(line_type)) {
      patterned_.push_back({QPolygonF({a, b}), colour, line_type});
    } else {
      solid_[Slot(colour)].emplace_back(a, b);
    }
  }

  void Polyline(const std::vector<QPointF>& pts, int colour, int line_type) {
    if (pts.size() < 2) return;
    if (!Patterned(line_type)) {
      auto& batch = solid_[Slot(colour)];
      for (std::size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1], b = pts[i];
        if (ClipSegment(a, b, clip_)) batch.emplace_back(a, b);
      }
      return;
    }
    // Keep the pattern running along the curve: one polygon per visible stretch.
    QPolygonF current;
    auto flush = [&] {
      if (current.size() >= 2) patterned_.push_back({current, colour, line_type});
      current.clear();
    };
    for (std::size_t i = 1; i < pts.size(); ++i) {
      QPointF a = pts[i - 1], b = pts[i];
      if (!ClipSegment(a, b, clip_)) {
        flush();
        continue;
      }
      if (current.isEmpty() || a != pts[i - 1]) {
        flush();
        current << a;
      }
      current << b;
      if (b != pts[i]) flush();
    }
    flush();
  }

  // A pixel for something too small to draw; `mark` = a point element, drawn as a small square
  // so that it can be seen.
  void Dot(QPointF p, int colour, bool mark = false) {
    if (!clip_.contains(p)) return;
    (mark ? marks_ : dots_)[Slot(colour)].push_back(p);
  }

  // A filled area (a dimension's arrowhead), drawn under the lines.
  void Fill(QPolygonF polygon, int colour) {
    if (!polygon.boundingRect().intersects(clip_)) return;
    fills_[Slot(colour)].push_back(std::move(polygon));
  }

  void Text(QPointF origin, double angle, double height_px, engine::EngineTextAttributes attrs,
            int font, int colour) {
    texts_.push_back({origin, angle, height_px, std::move(attrs), font, colour});
  }

  void Flush() {
    painter_.setRenderHint(QPainter::Antialiasing, options_.antialias);
    for (int c = 0; c < kColours; ++c) {
      if (fills_[c].empty()) continue;
      // Outlined as well, so that an area smaller than a pixel still shows.
      painter_.setPen(PenFor(c, 1));
      painter_.setBrush(override_ ? override_->color() : Colour(c));
      for (const QPolygonF& polygon : fills_[c]) painter_.drawPolygon(polygon);
    }
    painter_.setBrush(Qt::NoBrush);
    for (int c = 0; c < kColours; ++c) {
      if (solid_[c].empty()) continue;
      painter_.setPen(PenFor(c, 1));
      painter_.drawLines(solid_[c].data(), static_cast<int>(solid_[c].size()));
    }
    for (const auto& p : patterned_) {
      painter_.setPen(PenFor(Slot(p.colour), p.line_type));
      painter_.drawPolyline(p.points);
    }
    for (int c = 0; c < kColours; ++c) {
      for (const auto* batch : {&dots_[c], &marks_[c]}) {
        if (batch->empty()) continue;
        QPen pen = PenFor(c, 1);
        if (batch == &marks_[c]) pen.setWidthF(std::max(2.0, pen.widthF() * 2));
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        painter_.drawPoints(batch->data(), static_cast<int>(batch->size()));
      }
    }
    for (const auto& t : texts_) {
      const QColor colour = override_ ? override_->color() : Colour(t.colour);
      text_.Draw(painter_, t.origin, t.angle, t.height_px, t.attrs,
                 engine::SharedFontTable().FontName(t.font), colour);
    }
    for (auto& s : solid_) s.clear();
    for (auto& f : fills_) f.clear();
    for (auto& d : dots_) d.clear();
    for (auto& d : marks_) d.clear();
    patterned_.clear();
    texts_.clear();
  }

 private:
  QPen PenFor(int slot, int line_type) const {
    if (override_) return *override_;
    QPen pen(Colour(slot));
    pen.setWidthF(options_.line_width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QVector<qreal> pattern = LineTypePattern(line_type);
    if (!pattern.isEmpty()) {
      // Patterns are in pen widths; thin screen pens get patterns long enough to be seen.
      if (options_.line_width < 1.5) {
        for (qreal& v : pattern) v *= 1.5;
      }
      pen.setDashPattern(pattern);
    }
    return pen;
  }

  struct PatternedLine {
    QPolygonF points;
    int colour;
    int line_type;
  };
  struct TextJob {
    QPointF origin;
    double angle;
    double height_px;
    engine::EngineTextAttributes attrs;
    int font;
    int colour;
  };

  QPainter& painter_;
  const RenderOptions& options_;
  TextPainter& text_;
  std::optional<QPen> override_;
  double scale_, cx_, cy_, hw_, hh_;
  QRectF clip_;
  std::array<QColor, kColours> colours_;
  std::array<std::vector<QLineF>, kColours> solid_;
  std::array<std::vector<QPolygonF>, kColours> fills_;
  std::array<std::vector<QPointF>, kColours> dots_;
  std::array<std::vector<QPointF>, kColours> marks_;
  std::vector<PatternedLine> patterned_;
  std::vector<TextJob> texts_;
};

void DrawingRenderer::PaintElement(Canvas& canvas, const EngineElement& el, int colour,
                                   int line_type) {
  const double s = canvas.scale();
  switch (el.Kind()) {
    case engine::kKindPoint:
      canvas.Dot(canvas.Map({el.X(), el.Y()}), colour, true);
      break;
    case engine::kKindLine:
      canvas.Line(canvas.Map({el.StartX(), el.StartY()}), canvas.Map({el.EndX(), el.EndY()}),
                  colour, line_type);
      break;
    case engine::kKindArc: {
      const double r = el.Radius();
      const double sweep = el.SweepAngle();
      const double r_px = r * s;
      const Vec2 c{el.X(), el.Y()};
      if (!(r_px * std::min(std::fabs(sweep), 2.0) >= 0.75)) {
        canvas.Dot(canvas.Map(c), colour);
        break;
      }
      const int n = ArcSegments(r_px, sweep, options_.chord_error);
      std::vector<QPointF> pts;
      pts.reserve(static_cast<std::size_t>(n) + 1);
      const double a0 = el.StartAngle();
      for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        pts.push_back(canvas.Map({c.x + r * std::cos(a), c.y + r * std::sin(a)}));
      }
      canvas.Polyline(pts, colour, line_type);
      break;
    }
    case engine::kKindEllipse:
    case engine::kKindSpline: {
      std::optional<engine::EngineBox> box = el.Extents();
      if (!box) break;
      const double size_px = std::max(box->max.x - box->min.x, box->max.y - box->min.y) * s;
      if (!(size_px >= 0.75)) {
        canvas.Dot(canvas.Map(box->min), colour);
        break;
      }
      const std::vector<Vec2> world = el.Flattened(options_.chord_error / s);
      std::vector<QPointF> pts;
      pts.reserve(world.size());
      for (const Vec2& p : world) pts.push_back(canvas.Map(p));
      canvas.Polyline(pts, colour, line_type);
      break;
    }
    case engine::kKindText: {
      engine::EngineTextAttributes attrs = el.TextAttributes();
      // An "@" font writes downwards: its box is the column of a vertical text.
      if (IsVerticalFontName(engine::SharedFontTable().FontName(el.FontIndex())) &&
          !engine::TextFormatFlag(attrs.Format())) {
        attrs.SetFormat(attrs.Format() | engine::kTextFormatFlagBit);
      }
      const double h_px = attrs.Height() * s;
      if (!(h_px > 0) || !std::isfinite(h_px)) break;
      const std::array<Vec2, 9> v = engine::TextBoxVertices(attrs);
      if (h_px < options_.min_text_height) {
        // Too small to read: a bar along the middle of the box.
        const QPointF a = canvas.Map((v[0] + v[6]) * 0.5);
        const QPointF b = canvas.Map((v[2] + v[8]) * 0.5);
        if (std::fabs(a.x() - b.x()) + std::fabs(a.y() - b.y()) < 1.0) {
          canvas.Dot(a, colour);
        } else {
          canvas.Line(a, b, colour, 1);
        }
        break;
      }
      canvas.Text(canvas.Map(v[0]), attrs.Angle(), h_px, std::move(attrs), el.FontIndex(), colour);
      break;
    }
    case engine::kKindDimension: {
      // What its drawn block shows, in the dimension's colour: its parts (a point of the block,
      // a defining point, is a dot, not a marker, and stays off paper), its filled arrowheads,
      // and the text of one without a block.
      const engine::EngineDimensionData* d = el.Dimension();
      if (d == nullptr) break;
      engine::ForEachDimensionPart(
          *d,
          engine::DimensionPartVisitor{[&](const EngineElement& part) {
                                         if (part.Kind() != engine::kKindPoint) {
                                           PaintElement(canvas, part, colour, line_type);
                                         } else if (!options_.leave_out_dimension_points) {
                                           canvas.Dot(canvas.Map({part.X(), part.Y()}), colour);
                                         }
                                       },
                                       [&](const engine::EngineDimensionSolid& solid) {
                                         QPolygonF polygon;
                                         for (Vec2 p : solid.corners) polygon << canvas.Map(p);
                                         canvas.Fill(std::move(polygon), colour);
                                       }},
          engine::DimensionLabelPart::kGiven);
      break;
    }
    default:
      break;
  }
}

void DrawingRenderer::PaintDocument(QPainter& painter, const engine::EngineDocument& doc,
                                    const engine::ViewTransform& view) {
  painter.fillRect(QRectF(0, 0, view.width(), view.height()), options_.background);
  Canvas canvas(painter, view, options_, text_);
  const engine::EngineBox world = canvas.WorldBox();
  last_visited_ = 0;
  auto paint = [&](std::int32_t id, const EngineElement& el) {
    if (std::binary_search(options_.left_out.begin(), options_.left_out.end(), id)) return;
    if (options_.leave_out_item_points && el.Kind() == engine::kKindPoint &&
        engine::IsOutputItemPoint(doc, id)) {
      return;
    }
    std::optional<engine::EngineAttributes> attrs = doc.GetAttributes(id);
    ++last_visited_;
    PaintElement(canvas, el, attrs ? attrs->Colour() : 1, attrs ? attrs->LineType() : 1);
  };
  doc.ElementsNear(world, ids_);
  for (std::int32_t id : ids_) {
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    std::optional<engine::EngineBox> box = el->Extents();
    if (!box || !box->Overlaps(world)) continue;
    paint(id, *el);
  }
  canvas.Flush();
}

void DrawingRenderer::PaintShownLayer(const engine::EngineDocument& doc,
                                      const engine::ViewTransform& view,
                                      const engine::ShownRecord& record, qreal ratio) {
  layer_at_ = QRect();
  // The painter is bound to the layer once its size is known; the canvases keep it until then.
  QPainter painter;
  const double bold_width = std::max(2.0, options_.line_width * 2);
  const double halo_width = std::max(5.0, options_.line_width * 5);
  Canvas dashed(painter, view, options_, text_,
                QPen(QColor(220, 0, 160), bold_width, Qt::DashLine));
  const engine::EngineBox world = dashed.WorldBox();
  const double scale = dashed.scale();

  // The elements shown that the view holds, ids ascending: through the drawing's places when
  // many are shown and the view holds fewer (only those in view are looked up), else straight
  // from the record, each with its extents. With them, where they lie in view pixels.
  struct InView {
    std::int32_t id;
    int style;
    const EngineElement* el;
    engine::EngineBox box;
  };
  std::vector<InView> elements;
  double used_x0 = view.width(), used_y0 = view.height(), used_x1 = 0, used_y1 = 0;
  const auto take = [&](std::int32_t id, int style) {
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) return;
    const std::optional<engine::EngineBox> box = el->Extents();
    if (!box || !box->Overlaps(world)) return;
    const QPointF a = dashed.Map(box->min), b = dashed.Map(box->max);
    used_x0 = std::min({used_x0, a.x(), b.x()});
    used_y0 = std::min({used_y0, a.y(), b.y()});
    used_x1 = std::max({used_x1, a.x(), b.x()});
    used_y1 = std::max({used_y1, a.y(), b.y()});
    elements.push_back({id, style, el, *box});
  };
  const std::vector<engine::ShownEntry>& shown = record.Entries();
  constexpr std::size_t kFewShown = 4096;
  ids_.clear();
  if (shown.size() > kFewShown) doc.ElementsNear(world, ids_);
  if (shown.size() > kFewShown && ids_.size() < shown.size()) {
    for (std::int32_t id : ids_) {
      if (const engine::ShownEntry* s = record.FindElement(&doc, id)) take(id, s->style);
    }
  } else {
    std::vector<std::pair<std::int32_t, int>> listed;
    for (const engine::ShownEntry& s : shown) {
      if (s.kind == engine::ShownEntry::Kind::kElement && s.doc == &doc) {
        listed.emplace_back(s.id, s.style);
      }
    }
    // A window's elements are shown in id order.
    if (!std::is_sorted(listed.begin(), listed.end())) std::sort(listed.begin(), listed.end());
    for (const auto& [id, style] : listed) take(id, style);
  }
  if (elements.empty()) {
    layer_ = QImage();  // nothing in view: a big highlight's layer is not kept
    return;
  }

  // The layer covers the part in use: wide enough for the strokes, the texts' ink and the halo,
  // in whole device pixels within the view.
  const double pad = halo_width + 2;
  const QRectF used(QPointF(std::max(used_x0 - pad, 0.0), std::max(used_y0 - pad, 0.0)),
                    QPointF(std::min(used_x1 + pad, double(view.width())),
                            std::min(used_y1 + pad, double(view.height()))));
  const QRect device_view(0, 0, static_cast<int>(std::ceil(view.width() * ratio)),
                          static_cast<int>(std::ceil(view.height() * ratio)));
  layer_at_ =
      QRectF(used.topLeft() * ratio, used.size() * ratio).toAlignedRect().intersected(device_view);
  if (layer_at_.isEmpty()) {
    layer_ = QImage();
    return;
  }
  if (layer_.size() != layer_at_.size()) {
    layer_ = QImage(layer_at_.size(), QImage::Format_ARGB32_Premultiplied);
  }
  layer_.setDevicePixelRatio(ratio);
  layer_.fill(Qt::transparent);
  const QPointF origin = QPointF(layer_at_.topLeft()) / ratio;  // in view pixels
  const auto begin = [&] {
    painter.begin(&layer_);
    painter.translate(-origin);
  };

  begin();
  std::optional<Canvas> bold[kColours];
  // An element smaller than a pixel is a dot, and a pixel takes one dot whatever lies on it.
  const QRect dot_area = QRectF(origin, QSizeF(layer_at_.size()) / ratio).toAlignedRect();
  std::vector<bool> dotted;
  for (const auto& [id, style, element, box] : elements) {
    const EngineElement& el = *element;
    std::optional<engine::EngineAttributes> attrs = doc.GetAttributes(id);
    const int colour = attrs ? attrs->Colour() : 1;
    const int slot = colour < 1 || colour > 16 ? 1 : colour;
    std::optional<Canvas>& over = bold[slot];
    if (style == 2 && !over) {
      over.emplace(painter, view, options_, text_,
                   QPen(DisplayColour(options_.colours, colour, true), bold_width));
    }
    Canvas& canvas = style == 2 ? *over : dashed;
    const double size_px = std::max(box.max.x - box.min.x, box.max.y - box.min.y) * scale;
    if (el.Kind() != engine::kKindPoint && size_px < 1.0) {
      const QPointF at = dashed.Map((box.min + box.max) * 0.5);
      const int x = static_cast<int>(std::floor(at.x())), y = static_cast<int>(std::floor(at.y()));
      if (x < 0 || y < 0 || x >= view.width() || y >= view.height()) continue;
      if (!dot_area.contains(x, y)) continue;
      if (dotted.empty()) {
        dotted.assign(static_cast<std::size_t>(dot_area.width()) * dot_area.height(), false);
      }
      const std::size_t pixel = static_cast<std::size_t>(y - dot_area.top()) * dot_area.width() +
                                static_cast<std::size_t>(x - dot_area.left());
      if (dotted[pixel]) continue;
      dotted[pixel] = true;
      canvas.Dot(at, colour);
      continue;
    }
    PaintElement(canvas, el, colour, 1);
  }
  for (std::optional<Canvas>& over : bold) {
    if (over) over->Flush();
  }
  painter.end();
  // The soft orange halo around every highlighted stroke, under them all: their ink widened.
  const int radius =
      std::max(1, static_cast<int>(std::lround((halo_width - bold_width) / 2 * ratio)));
  AddHalo(layer_, radius, QColor(255, 150, 0, 150));
  begin();
  dashed.Flush();
  painter.end();
}

void DrawingRenderer::PaintShown(QPainter& painter, const engine::EngineDocument& doc,
                                 const engine::ViewTransform& view,
                                 const engine::ShownRecord& record) {
  const std::vector<engine::ShownEntry>& shown = record.Entries();
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  const LayerKey key{record.Revision(), doc.Serial(),    doc.Revision(),
                     view.centre_x(),   view.centre_y(), view.scale(),
                     view.width(),      view.height(),   ratio};
  if (key != layer_key_) {
    PaintShownLayer(doc, view, record, ratio);
    layer_key_ = key;
  }
  if (!layer_at_.isEmpty()) {
    painter.drawImage(
        QRectF(QPointF(layer_at_.topLeft()) / ratio, QSizeF(layer_at_.size()) / ratio), layer_);
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QColor colour(220, 0, 60);
  painter.setPen(QPen(colour, 2));
  for (const engine::ShownEntry& m : shown) {
    if (m.kind != engine::ShownEntry::Kind::kMarker || m.doc != &doc) continue;
    const engine::WorldPoint p = view.ToScreenExact(m.x, m.y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (p.x < -50 || p.y < -50 || p.x > view.width() + 50 || p.y > view.height() + 50) continue;
    const QPointF c(p.x, p.y);
    switch (m.marker_kind) {
      case 1004:
        painter.setBrush(colour);
        painter.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        painter.setBrush(Qt::NoBrush);
        break;
      case 1007: {
        const QPointF d(std::cos(m.angle), -std::sin(m.angle));
        const QPointF tip = c + d * 18.0;
        const QPointF n(-d.y(), d.x());
        painter.drawEllipse(c, 3.0, 3.0);
        painter.drawLine(c, tip);
        painter.drawLine(tip, tip - d * 6.0 + n * 4.0);
        painter.drawLine(tip, tip - d * 6.0 - n * 4.0);
        break;
      }
      default:  // 1001 and anything else: a cross
        painter.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
        painter.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
        break;
    }
  }
  painter.restore();
}

void DrawingRenderer::PaintTemporary(QPainter& painter, const engine::ViewTransform& view,
                                     const engine::TemporaryDrawing& temp) {
  const auto paint = [&](const engine::ViewTransform& at,
                         const std::vector<engine::TempItem>& list) {
    Canvas canvas(painter, at, options_, text_);
    for (const engine::TempItem& item : list) {
      PaintElement(canvas, item.element, item.attrs.Colour(), item.attrs.LineType());
    }
    canvas.Flush();
  };
  // The rubber band's items are shown moved by the offset: seen from a view whose centre is
  // moved the other way.
  paint(engine::ViewTransform(view.width(), view.height(), view.centre_x() - temp.offset.x,
                              view.centre_y() - temp.offset.y, view.scale()),
        temp.items);
  paint(view, temp.drag_preview);
  if (temp.shape.kind == engine::RubberShape::Kind::kNone) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor(60, 60, 60), 1, Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const engine::WorldPoint a = view.ToScreenExact(temp.shape.from.x, temp.shape.from.y);
  const engine::WorldPoint b = view.ToScreenExact(temp.shape.to.x, temp.shape.to.y);
  QPointF pa(a.x, a.y), pb(b.x, b.y);
  const QRectF clip(-4, -4, view.width() + 8, view.height() + 8);
  if (temp.shape.kind == engine::RubberShape::Kind::kBox) {
    const QRectF r = QRectF(pa, pb).normalized().intersected(clip);
    if (!r.isEmpty()) {
      painter.fillRect(r, QColor(65, 105, 225, 28));
      painter.drawRect(r);
    }
  } else if (ClipSegment(pa, pb, clip)) {
    painter.drawLine(pa, pb);
  }
  painter.restore();
}

}  // namespace zelvart::render
