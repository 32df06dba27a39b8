// The five element-drawing wrappers every sheet, sketch and export draws through: point, line,
// arc, text and text with a font, gated by the output target.
//
// Each adds one element to the active drawing on the target layer (TargetLayer) and returns its
// id. When the output target does not contain "図面", or no drawing is open, nothing is added
// and the result is 0 (DrawArc: no value).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/document.h"

namespace zelvart {

// While a scope lives, the wrappers add to `sink` what the output target keeps out of the
// drawing (so a sheet run for the spreadsheet alone can still picture its rows). The drawing is
// left untouched, the results stay 0 (no value) and texts handed in are not written back.
class DrawingSinkScope {
 public:
  explicit DrawingSinkScope(engine::EngineDocument& sink);
  ~DrawingSinkScope();
  DrawingSinkScope(const DrawingSinkScope&) = delete;
  DrawingSinkScope& operator=(const DrawingSinkScope&) = delete;

 private:
  engine::EngineDocument* previous_;
};

std::int32_t DrawPoint(double x, double y, int colour);
// Line type comes before colour.
std::int32_t DrawLine(double x1, double y1, double x2, double y2, int line_type, int colour);
// Angles in radians, counter-clockwise.
std::optional<std::int32_t> DrawArc(double cx, double cy, double radius, double start_angle,
                                    double sweep_angle, int line_type, int colour);

// A text at (x, y), turned by `angle` degrees, `height` × `scale` high, with the width factor,
// alignment (h 0..2, v 0..2) and colour given. The font comes from Globals().SheetFontName:
// empty = font 1; "標準ﾌｫﾝﾄ2" = font 2 with the text turned full-width (written back into `text`;
// with LayoutNumber 8 the texts "ｼｬｰ" and "ﾃﾞｰﾀ" stay as they are); any other name = that font,
// added when unknown, font 1 when it cannot be added. Spacing is TextSpacingOverride (0 = 1.0);
// the format flag is -1 when TextStyleFlag is -1.
std::int32_t DrawText(double x, double y, double angle, std::string& text, double height,
                      double width_factor, int h_align, int v_align, int colour, double scale);

// As DrawText, with the font index given: the element carries `font_index` as given (its
// attributes font 1 when it is 0), spacing is always 1.0, and the text is turned full-width
// (and written back) whenever SheetFontName is not empty.
std::int32_t DrawTextWithFont(double x, double y, double angle, std::string& text, double height,
                              double width_factor, int h_align, int v_align, int colour,
                              double scale, int font_index);

}  // namespace zelvart
