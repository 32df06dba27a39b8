// The section diagram of a plate bent at 90 degrees.
#include "sheets/sketch/bend_diagram.h"

#include <cmath>
#include <string>

#include "engine/constants.h"
#include "host/drawing_wrappers.h"
#include "platform/numbers.h"
#include "sheets/sketch/dimension_drawing.h"

namespace zelvart {

// Draws a bent plate's L section from twelve-odd points measured from one corner. The shape
// depends on scale and size factor alone; the leg lengths reach the drawing just as label texts.
// Profile, dimensions, arcs and angle text share the unit u, so a changed offset must be matched
// in the points derived from it.
void DrawBendDiagram(double x, double y, double drop, double leg_length1, double leg_length2,
                     double base_length, double scale, double size_factor, int layout_number) {
  const double u = scale * size_factor;
  // With legs 50 and 120 and base 120, the 120 goes on the horizontal leg and gets the mark. When
  // both legs fit the base, the second is horizontal and both are marked.
  const bool base_below = std::fabs(leg_length2 - base_length) < 1;
  const double horizontal = base_below ? leg_length2 : leg_length1;
  const double vertical = base_below ? leg_length1 : leg_length2;
  auto label = [base_length](double length) {
    std::string t = platform::FormatNumber(length);
    if (std::fabs(length - base_length) < 1) t += "(基準)";
    return t;
  };
  struct P {
    double x, y;
  };
  const P p0{x - 7 * u, y - drop * u};
  const P p1{p0.x + 10.5 * u, p0.y};
  const P p2{p1.x, p1.y + 7.3 * u};
  const P p3{p2.x - 0.63 * u, p2.y};
  const P p4{p1.x - 0.63 * u, p1.y + 0.63 * u};
  const P p5{p0.x, p4.y};
  const P p6{p0.x, p0.y - 4.1 * u};
  const P p7{p1.x, p6.y};
  const P p8{p1.x + 4.1 * u, p1.y};
  const P p9{p8.x, p2.y};
  const P p10{p4.x - 3.1 * u, p4.y};
  const P p11{p4.x, p4.y + 3.1 * u};
  const P p12{p0.x + 3.7 * u, p0.y + 1.3 * u};
  const P profile[] = {p0, p1, p2, p3, p4, p5};
  for (int k = 0; k < 6; ++k) {
    const P& a = profile[k];
    const P& b = profile[(k + 1) % 6];
    DrawLine(a.x, a.y, b.x, b.y, 1, 7);
  }
  const double pi = engine::kPi;
  // The dimension line lies 4.1 u below the profile and its extension lines rise 3.6 u, which
  // leaves a gap of 0.5 u.
  DrawDimension(p6.x, p6.y, p7.x, p7.y, label(horizontal), 3.6 * u, 0.5 * u, pi / 2, u,
                layout_number);
  DrawDimension(p8.x, p8.y, p9.x, p9.y, label(vertical), 3.6 * u, 0.5 * u, pi / 2, u,
                layout_number);
  DrawArc(p4.x, p4.y, 3.1 * u, pi / 2, pi / 2, 1, 7);
  DrawArc(p10.x, p10.y, 0.2 * u, 0, 2 * pi, 1, 7);
  DrawArc(p11.x, p11.y, 0.2 * u, 0, 2 * pi, 1, 7);
  std::string ninety = "90°";
  DrawText(p12.x, p12.y, 0, ninety, 2.0, 0.75, 0, 0, 7, u);
}

}  // namespace zelvart
