// Texts on a painter with the engine's text-box model: each character sits in the cell the
// model gives it, in a CJK font chosen for the engine's font name.
#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/geom.h"
#include "engine/text_attributes.h"

namespace zelvart::render {

// The family drawn for an engine or form font name: Mincho names map to the Mincho face of the
// shipped fixed-pitch CJK font, names the system has are used as they are, anything else (the
// engine's standard fonts, Windows font names, fonts that do not exist) maps to the Gothic
// face. A leading "@" names the vertical-writing form of a font: the same face, written
// downwards.
QString FontFamilyFor(const std::string& font_name);
bool IsVerticalFontName(const std::string& font_name);

// Glyphs drawn with one squeeze along the base line. Positions are in pixels of the reference
// font (TextPainter::kReferencePx to the character height) in the text's frame: x along the base
// line before it is multiplied by `x_scale`, y downwards, the box's bottom-left corner at the
// origin.
struct GlyphStretch {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  double x_scale = 1.0;  // the width factor times the squeeze
  double squeeze = 1.0;  // what fits the glyphs to their cells: 1 when they fit as drawn
};

// A text laid out in its box: its face and its glyphs, one per character that has a glyph, in
// the order of the characters.
struct TextLayout {
  QRawFont font;
  std::vector<GlyphStretch> stretches;
};

class TextPainter {
 public:
  static constexpr double kReferencePx = 64.0;

  // The glyphs of a text as Draw places them (position, angle and size aside).
  TextLayout LayOut(const engine::EngineTextAttributes& attrs, const std::string& font_name);

  // Draws a text whose box in device coordinates has its bottom-left corner at `origin`, its
  // base line in direction `angle` (radians, counter-clockwise as on paper) and whose
  // character height is `height_px` device units. `attrs` supplies the text, width, spacing
  // and the vertical-writing flag (also set by an "@" font); its position and angle are not read.
  void Draw(QPainter& painter, QPointF origin, double angle, double height_px,
            const engine::EngineTextAttributes& attrs, const std::string& font_name,
            const QColor& colour);

 private:
  // Horizontal extent of a glyph's outline from its origin, in reference pixels.
  struct InkSpan {
    double left = 0.0;
    double right = 0.0;
  };
  struct Face {
    QRawFont raw;
    double ascent = 0.88;  // fractions of the em
    double descent = 0.12;
    std::map<quint32, std::optional<InkSpan>> ink;  // outlines measured so far
    // nullopt for a glyph without ink (a blank).
    std::optional<InkSpan> Ink(quint32 glyph);
  };
  Face& FaceFor(const std::string& font_name);

  std::map<std::string, Face> faces_;
};

}  // namespace zelvart::render
