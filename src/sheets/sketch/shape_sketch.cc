// The catalogue sketch of a plate.
#include "sheets/sketch/shape_sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constants.h"
#include "host/drawing_wrappers.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/sketch/dimension_drawing.h"

namespace zelvart {
namespace {

// Parses the four corner codes into legs, scales them against the longest one and builds an
// eight-point outline in which two neighbouring points belong to each corner. Those points then
// decide which corners get a chamfer label or dimensions, and the overall sizes come last. Index k
// means the same corner in the codes, the legs, the drawn legs and the corner table, so the four
// orders must change together.
struct Legs {
  double a = 0;
  double b = 0;
};

Legs ParseLegs(const std::string& code) {
  const std::vector<std::string> parts = platform::Split(code, ",");
  // A code without a comma, such as "90:0", gives zero legs and so a square corner.
  if (parts.size() < 2) return {};
  return {platform::Val(parts[0]), platform::Val(parts[1])};
}

}  // namespace

void DrawShapeSketch(double centre_x, double centre_y, double scale,
                     const std::array<std::string, 4>& corner_codes, const std::string& size_text,
                     double size_factor, int layout_number) {
  const double u = scale * size_factor;
  const double l = centre_x - 12.5 * u;
  const double r = centre_x + 12.5 * u;
  const double b = centre_y - 4 * u;
  const double t = centre_y + 4 * u;
  std::array<Legs, 4> legs;
  double m = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    legs[k] = ParseLegs(corner_codes[k]);
    m = std::max({m, legs[k].a, legs[k].b});
  }
  // Drawn legs; a corner whose legs are all 0 (or no cut at all) is square.
  std::array<double, 4> dx{}, dy{};
  for (std::size_t k = 0; k < 4; ++k) {
    // Without a positive leg the division below would be by zero; dx and dy keep their zeros and
    // the outline is a plain rectangle.
    if (m <= 0) break;
    // Codes "30,20" and "15,15" give m = 30, so the cuts are drawn 2u by 1.33u and 1u by 1u. No
    // drawn leg exceeds 2u, so two cuts on the 8u side cannot meet.
    dx[k] = 2 * u * std::max(legs[k].a, 0.0) / m;
    dy[k] = 2 * u * std::max(legs[k].b, 0.0) / m;
  }
  struct P {
    double x, y;
  };
  // Anticlockwise from the left end of the bottom edge. Pairs 7-0, 1-2, 3-4 and 5-6 bound the
  // bottom-left, bottom-right, top-right and top-left cuts and coincide at a square corner.
  const P pts[8] = {{l + dx[1], b}, {r - dx[2], b}, {r, b + dy[2]}, {r, t - dy[3]},
                    {r - dx[3], t}, {l + dx[0], t}, {l, t - dy[0]}, {l, b + dy[1]}};
  for (int j = 0; j < 8; ++j) {
    const P& p = pts[j];
    const P& q = pts[(j + 1) % 8];
    if (Distance(p.x, p.y, q.x, q.y) == 0) continue;
    DrawLine(p.x, p.y, q.x, q.y, 1, 7);
  }
  // Per corner (top-left, bottom-left, bottom-right, top-right): its cut's two points, its frame
  // corner, whether it is a top corner, and its two dimensions (start, end, label offset,
  // extension angle).
  struct Dim {
    P start, end;
    double offset, angle;
  };
  struct Corner {
    P cut0, cut1, frame;
    bool top;
    Dim horizontal, vertical;
  };
  const double pi = engine::kPi;
  // Top and left dimensions pair `in` with -pi/2, bottom and right ones pair `out` with pi/2.
  const double out = -2.75 * u;
  const double in = 0.25 * u;
  const Corner corners[4] = {
      {pts[5],
       pts[6],
       {l, t},
       true,
       {{l, t + 2 * u}, {l + dx[0], t + 2 * u}, in, -pi / 2},
       {{l - 2 * u, t - dy[0]}, {l - 2 * u, t}, in, -pi / 2}},
      {pts[7],
       pts[0],
       {l, b},
       false,
       {{l, b - 2 * u}, {l + dx[1], b - 2 * u}, out, pi / 2},
       {{l - 2 * u, b}, {l - 2 * u, b + dy[1]}, in, -pi / 2}},
      {pts[1],
       pts[2],
       {r, b},
       false,
       {{r - dx[2], b - 2 * u}, {r, b - 2 * u}, out, pi / 2},
       {{r + 2 * u, b}, {r + 2 * u, b + dy[2]}, out, pi / 2}},
      {pts[3],
       pts[4],
       {r, t},
       true,
       {{r - dx[3], t + 2 * u}, {r, t + 2 * u}, in, -pi / 2},
       {{r + 2 * u, t - dy[3]}, {r + 2 * u, t}, out, pi / 2}},
  };
  for (std::size_t k : {2u, 3u, 0u, 1u}) {
    const Corner& c = corners[k];
    if (Distance(c.cut0.x, c.cut0.y, c.cut1.x, c.cut1.y) == 0) continue;
    const double la = RoundTo(legs[k].a, 1);
    const double lb = RoundTo(legs[k].b, 1);
    // Compared after rounding to one decimal, so legs 10.04 and 10.01 count as equal and share one
    // label.
    if (la == lb) {
      std::string label = platform::FormatNumber(la) + "C";
      DrawText(c.frame.x, c.frame.y, 0, label, 2.5, 0.68, 1, c.top ? 0 : 2, 7, u);
      continue;
    }
    // The text shows the leg from the code, not the drawn length, which is only proportional.
    const std::pair<const Dim*, double> dims[2] = {{&c.horizontal, la}, {&c.vertical, lb}};
    for (const auto& [d, value] : dims) {
      DrawDimension(d->start.x, d->start.y, d->end.x, d->end.y, platform::FormatNumber(value),
                    1.75 * u, d->offset, d->angle, u, layout_number);
    }
  }
  const std::vector<std::string> sizes = platform::Split(size_text, ",");
  const P size_at[2] = {{centre_x, centre_y + 4.5 * u}, {centre_x - 18 * u, centre_y}};
  for (std::size_t k = 0; k < 2 && k < sizes.size(); ++k) {
    if (!platform::IsNumericText(sizes[k])) continue;
    std::string text = platform::FormatNumber(RoundTo(platform::Val(sizes[k]), 0));
    DrawText(size_at[k].x, size_at[k].y, k == 0 ? 0 : 90, text, 4.0, 0.6, 1, 0, 7, u);
  }
}

}  // namespace zelvart
