// A dimension in a sketch cell.
#include "sheets/sketch/dimension_drawing.h"

#include <cmath>

#include "engine/constants.h"
#include "host/drawing_wrappers.h"
#include "host/plane_geometry.h"

namespace zelvart {

// Draws a dimension whose parts are all placed relative to the direction from the first point to
// the second. Swapping the points therefore moves the label to the other side and turns it round.
// Points that nearly coincide give no usable direction, so the function returns before drawing
// anything.
void DrawDimension(double x1, double y1, double x2, double y2, const std::string& label,
                   double extension_length, double label_offset, double extension_angle,
                   double scale, int layout_number) {
  if (Distance(x1, y1, x2, y2) < 0.1) return;
  const double a = LineAngle(x1, y1, x2, y2);
  DrawLine(x1, y1, x2, y2, 1, 7);
  // For a horizontal line drawn left to right, an angle of pi/2 sends both extension lines
  // straight up.
  const double ex = extension_length * std::cos(a + extension_angle);
  const double ey = extension_length * std::sin(a + extension_angle);
  DrawLine(x1, y1, x1 + ex, y1 + ey, 1, 7);
  DrawLine(x2, y2, x2 + ex, y2 + ey, 1, 7);
  DrawArc(x1, y1, 0.2 * scale, 0, 2 * engine::kPi, 1, 7);
  DrawArc(x2, y2, 0.2 * scale, 0, 2 * engine::kPi, 1, 7);
  const double mx = (x1 + x2) / 2 + label_offset * std::cos(a + engine::kPi / 2);
  const double my = (y1 + y2) / 2 + label_offset * std::sin(a + engine::kPi / 2);
  const bool layout7 = layout_number == 7;
  std::string text = label;
  DrawText(mx, my, a * 180 / engine::kPi, text, layout7 ? 2.5 : 2.0, layout7 ? 0.68 : 0.75, 1, 0, 7,
           scale);
}

}  // namespace zelvart
