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

constexpr char kGothic[] = "IPAexGothic";
constexpr char kMincho[] = "IPAexMincho";
// The part of its cell that a glyph squeezed to fit leaves clear on either side.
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

  // Each character is centred in its cell (half or full width times the spacing). Fonts draw
  // some characters wider than the model's cell (proportional Latin letters in a half-width
  // cell), so the characters of one display width are squeezed alike, by as much as the widest
  // of them needs to keep its ink inside its cell with a small bearing on either side:
  // neighbours never overlap, at any width factor. squeeze[d] is that factor for display width
  // d (1 or 2), 1 when everything fits as it is.
  double squeeze[3] = {1.0, 1.0, 1.0};
  for (qsizetype i = 0; i < code_points.size(); ++i) {
    const quint32 glyph = glyphs[static_cast<std::size_t>(i)];
    const std::optional<InkSpan> ink = glyph == 0 ? std::nullopt : face.Ink(glyph);
    if (!ink) continue;
    const int display = platform::CharDisplayWidth(code_points[i]);
    const double half_cell = display * 0.25 * ref * spacing;
    const double centre = (i < advances.size() ? advances[i].x() : ref) / 2;
    const double reach = std::max(centre - ink->left, ink->right - centre);
    if (half_cell > 0 && reach > half_cell) {
      double& s = squeeze[display];
      s = std::min(s, half_cell * (1 - 2 * kSqueezedBearing) / reach);
    }
  }

  // One stretch per run of characters with the same squeeze, so that a text whose characters
  // all fit is one glyph run, and PDF text extracts as words.
  double pen = 0.0;  // left edge of the character's cell, in ref px before the width factor
  for (qsizetype i = 0; i < code_points.size(); ++i) {
    const quint32 glyph = glyphs[static_cast<std::size_t>(i)];
    const int display = platform::CharDisplayWidth(code_points[i]);
    const double cell = display * 0.5 * ref * spacing;
    const double s = squeeze[display];
    const double centre = (i < advances.size() ? advances[i].x() : ref) / 2;
    const double cell_centre = pen + cell / 2;
    pen += cell;
    if (glyph == 0) continue;
    if (layout.stretches.empty() || layout.stretches.back().x_scale != width * s) {
      layout.stretches.push_back(GlyphStretch{{}, {}, width * s});
    }
    GlyphStretch& run = layout.stretches.back();
    run.glyphs.push_back(glyph);
    run.positions.push_back(QPointF(cell_centre / s - centre, -baseline_above_bottom));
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
