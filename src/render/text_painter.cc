// Text drawing with the engine's text-box metrics.
#include "render/text_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <cmath>
#include <vector>

#include "engine/text_format.h"
#include "platform/text.h"
#include "render/font_data.h"

namespace zelvart::render {
namespace {

constexpr char kGothic[] = "IPAexGothic";
constexpr char kMincho[] = "IPAexMincho";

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

const TextPainter::Face& TextPainter::FaceFor(const std::string& font_name) {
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

TextLayout TextPainter::LayOut(const engine::EngineTextAttributes& attrs,
                               const std::string& font_name) {
  TextLayout layout;
  const Face& face = FaceFor(font_name);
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
  GlyphStretch run;
  run.x_scale = width;
  double pen = 0.0;  // model position along the line (vertical: down the column), in ref px
  for (qsizetype i = 0; i < code_points.size(); ++i) {
    const quint32 glyph = glyphs[static_cast<std::size_t>(i)];
    const double glyph_w = i < advances.size() ? advances[i].x() : ref;
    if (vertical) {
      // Column one character wide; cells of height ref x spacing stacked downwards from the top
      // of the box (whose height is n cells).
      const double n = static_cast<double>(code_points.size());
      const double cell_top = -(n * ref * spacing) + pen;
      const double x = (ref - glyph_w) / 2;
      const double y = cell_top + ref - baseline_above_bottom;
      pen += ref * spacing;
      if (glyph == 0) continue;
      run.glyphs.push_back(glyph);
      run.positions.push_back(QPointF(x, y));
    } else {
      const int display = platform::CharDisplayWidth(code_points[i]);
      const double cell = display * 0.5 * ref * spacing;
      const double x = pen + (cell - glyph_w) / 2;
      pen += cell;
      if (glyph == 0) continue;
      run.glyphs.push_back(glyph);
      run.positions.push_back(QPointF(x, -baseline_above_bottom));
    }
  }
  if (!run.glyphs.isEmpty()) layout.stretches.push_back(std::move(run));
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
