// Text drawing with the engine's text-box metrics.
#include "render/text_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/text_format.h"
#include "platform/text.h"
#include "render/font_data.h"

namespace zelvart::render {
namespace {

// The fixed-pitch faces: Latin letters, digits and signs fill half an em, as the sheets' cells
// expect of them.
constexpr char kGothic[] = "IPAGothic";
constexpr char kMincho[] = "IPAMincho";
// The part of its cell that a squeezed glyph's ink leaves clear on either side, and by which its
// advance reaches past either edge of the cell.
constexpr double kSqueezedBearing = 0.05;

bool IsMinchoName(const std::string& name) {
  return name.find("明朝") != std::string::npos || name.find("ﾐﾝﾁｮｳ") != std::string::npos ||
         name.find("Mincho") != std::string::npos || name.find("mincho") != std::string::npos;
}

}  // namespace

bool IsVerticalFontName(const std::string& font_name) {
  return !font_name.empty() && font_name.front() == '@';
}

QString FontFamilyFor(const std::string& font_name) {
  if (IsVerticalFontName(font_name)) return FontFamilyFor(font_name.substr(1));
  if (IsMinchoName(font_name)) return kMincho;
  QString family = QString::fromStdString(font_name);
  if (!family.isEmpty() && QFontDatabase::hasFamily(family) && family != "標準ﾌｫﾝﾄ") return family;
  return kGothic;
}

TextPainter::Face& TextPainter::FaceFor(const std::string& font_name) {
  auto it = faces_.find(font_name);
  if (it != faces_.end()) return it->second;
  QString family = FontFamilyFor(font_name);
  // The shipped CJK fonts are used with the radical code points left out of their character
  // maps, so that PDF text extracts as the characters drawn (font_data.h).
  const QString shipped = ShippedFontFamily(family);
  if (!shipped.isEmpty()) family = shipped;
  QFont font(family);
  font.setPixelSize(static_cast<int>(kReferencePx));
  font.setStyleStrategy(QFont::PreferOutline);
  Face face;
  face.raw = QRawFont::fromFont(font);
  if (face.raw.isValid()) {
    const double total = face.raw.ascent() + face.raw.descent();
    if (total > 0) {
      face.ascent = face.raw.ascent() / total;
      face.descent = face.raw.descent() / total;
    }
  }
  return faces_.emplace(font_name, std::move(face)).first->second;
}

std::optional<TextPainter::InkSpan> TextPainter::Face::Ink(quint32 glyph) {
  auto it = ink.find(glyph);
  if (it != ink.end()) return it->second;
  const QRectF box = raw.pathForGlyph(glyph).boundingRect();
  std::optional<InkSpan> span;
  if (!box.isEmpty()) span = InkSpan{box.left(), box.right()};
  return ink.emplace(glyph, span).first->second;
}

TextLayout TextPainter::LayOut(const engine::EngineTextAttributes& attrs,
                               const std::string& font_name) {
  TextLayout layout;
  Face& face = FaceFor(font_name);
  if (!face.raw.isValid()) return layout;
  layout.font = face.raw;
  const QString text = QString::fromStdString(attrs.Text());
  const QList<uint> code_points = text.toUcs4();
  if (code_points.isEmpty()) return layout;

  const double width = std::isfinite(attrs.Width()) && attrs.Width() > 0 ? attrs.Width() : 1.0;
  const double spacing = std::isfinite(attrs.Spacing()) ? attrs.Spacing() : 1.0;
  const bool vertical = engine::TextFormatFlag(attrs.Format()) || IsVerticalFontName(font_name);

  // Glyphs of each character (one per code point; a missing glyph draws nothing).
  std::vector<quint32> glyphs(static_cast<std::size_t>(code_points.size()), 0);
  for (qsizetype i = 0; i < code_points.size(); ++i) {
    char32_t cp = code_points[i];
    QList<quint32> g = face.raw.glyphIndexesForString(QString::fromUcs4(&cp, 1));
    if (!g.isEmpty()) glyphs[static_cast<std::size_t>(i)] = g.front();
  }
  QList<QPointF> advances;
  {
    QList<quint32> list(glyphs.begin(), glyphs.end());
    advances = face.raw.advancesForGlyphIndexes(list);
  }

  const double ref = kReferencePx;
  const double baseline_above_bottom = face.descent * ref;
  if (vertical) {
    // Column one character wide; cells of height ref x spacing stacked downwards from the top
    // of the box (whose height is n cells).
    GlyphStretch run;
    run.x_scale = width;
    const double n = static_cast<double>(code_points.size());
    for (qsizetype i = 0; i < code_points.size(); ++i) {
      const quint32 glyph = glyphs[static_cast<std::size_t>(i)];
      if (glyph == 0) continue;
      const double glyph_w = i < advances.size() ? advances[i].x() : ref;
      run.glyphs.push_back(glyph);
      run.positions.push_back(
          QPointF((ref - glyph_w) / 2, -(n - i) * ref * spacing + ref - baseline_above_bottom));
    }
    if (!run.glyphs.isEmpty()) layout.stretches.push_back(std::move(run));
    return layout;
  }

  // Each character is centred in its cell (half or full width times the spacing). The shipped
  // fixed-pitch faces draw every glyph for its cell. A proportional face (a font the drawing
  // names that the system has, or the stand-in when the fixed-pitch faces are missing) draws
  // some characters wider than the model's cell (Latin letters in a half-width cell); such a
  // glyph is squeezed along the base line until its ink lies inside its cell, so that
  // neighbours never overlap at any width factor. Glyphs that fit, every full-width character
  // among them, keep their size.
  //
  // A PDF reader joins characters into words by their advances: a gap of a tenth of the height
  // between two advances splits the word. A squeezed glyph therefore keeps its advance a little
  // past the edges of its cell where its ink allows, and a glyph narrower than its cell (a
  // hyphen) sits midway between its neighbours' advances, as far as its ink stays in its cell.
  struct Placed {
    quint32 glyph;
    double squeeze;
    double left;     // left end of the squeezed advance, in ref px before the width factor
    double advance;  // squeezed
    double min_left, max_left;  // range of `left` that keeps the ink inside the cell
  };
  std::vector<Placed> placed;
  placed.reserve(static_cast<std::size_t>(code_points.size()));
  double pen = 0.0;  // left edge of the character's cell, in ref px before the width factor
  for (qsizetype i = 0; i < code_points.size(); ++i) {
    const quint32 glyph = glyphs[static_cast<std::size_t>(i)];
    const double cell = platform::CharDisplayWidth(code_points[i]) * 0.5 * ref * spacing;
    const double advance = i < advances.size() ? advances[i].x() : ref;
    const double cell_left = pen;
    pen += cell;
    if (glyph == 0) continue;
    const std::optional<InkSpan> ink = face.Ink(glyph);
    double squeeze = 1.0;
    if (ink && cell > 0) {
      const double reach = std::max(advance / 2 - ink->left, ink->right - advance / 2);
      if (reach > cell / 2) {
        // Squeezed until the ink fits, and further for a bearing while the advance still
        // reaches past the cell's edges.
        const double ink_fits = cell / 2 / reach;
        const double with_bearing = cell * (0.5 - kSqueezedBearing) / reach;
        const double advance_reaches = cell * (1 + 2 * kSqueezedBearing) / advance;
        squeeze = std::min(ink_fits, std::max(with_bearing, advance_reaches));
      }
    }
    const double left = cell_left + (cell - squeeze * advance) / 2;
    Placed p{glyph, squeeze, left, squeeze * advance, left, left};
    if (ink) {
      p.min_left = cell_left - squeeze * ink->left;
      p.max_left = cell_left + cell - squeeze * ink->right;
    }
    placed.push_back(p);
  }
  for (std::size_t k = 1; k + 1 < placed.size(); ++k) {
    Placed& p = placed[k];
    if (p.min_left >= p.max_left) continue;
    const double between = placed[k + 1].left - (placed[k - 1].left + placed[k - 1].advance);
    if (p.advance >= between) continue;
    const double midway = placed[k - 1].left + placed[k - 1].advance + (between - p.advance) / 2;
    p.left = std::clamp(midway, p.min_left, p.max_left);
  }

  // Consecutive glyphs with the same squeeze share a stretch, in the order of the characters,
  // so that a text whose glyphs all fit is one glyph run.
  for (const Placed& p : placed) {
    if (layout.stretches.empty() || layout.stretches.back().x_scale != width * p.squeeze) {
      layout.stretches.push_back(GlyphStretch{{}, {}, width * p.squeeze, p.squeeze});
    }
    GlyphStretch& run = layout.stretches.back();
    run.glyphs.push_back(p.glyph);
    run.positions.push_back(QPointF(p.left / p.squeeze, -baseline_above_bottom));
  }
  return layout;
}

void TextPainter::Draw(QPainter& painter, QPointF origin, double angle, double height_px,
                       const engine::EngineTextAttributes& attrs, const std::string& font_name,
                       const QColor& colour) {
  if (!(height_px > 0) || !std::isfinite(height_px)) return;
  const TextLayout layout = LayOut(attrs, font_name);
  if (layout.stretches.empty()) return;
  const double k = height_px / kReferencePx;
  painter.save();
  painter.translate(origin);
  painter.rotate(-angle * 180.0 / M_PI);
  painter.setPen(colour);
  for (const GlyphStretch& stretch : layout.stretches) {
    QGlyphRun run;
    run.setRawFont(layout.font);
    run.setGlyphIndexes(stretch.glyphs);
    run.setPositions(stretch.positions);
    painter.save();
    painter.scale(k * stretch.x_scale, k);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
  }
  painter.restore();
}

}  // namespace zelvart::render
