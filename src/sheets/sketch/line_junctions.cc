// The junctions of the lines inside a plate.
#include "sheets/sketch/line_junctions.h"

#include <cmath>

#include "engine/constants.h"
#include "engine/element.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "sheets/sketch/first_met_points.h"

namespace zelvart {
namespace {

// Groups line ends into junctions and reads arrows from them. FindLineJunctions enters both ends
// of a line, with FirstMetPoints deciding which junction an end belongs to. PairAtJunction then
// chooses two ends of a junction, and PairAngle measures the angle between their stored
// directions.
double Degrees(double radians) { return radians * 180 / engine::kPi; }

}  // namespace

std::vector<LineJunction> FindLineJunctions(const engine::EngineDocument& doc,
                                            std::span<const std::int32_t> ids) {
  std::vector<LineJunction> junctions;
  // A line adds at most two points, one for each end.
  FirstMetPoints points(2 * ids.size());
  auto enter = [&](engine::Vec2 p, engine::Vec2 towards, std::int32_t id, double length) {
    const double direction = RoundTo(Degrees(LineAngle(p.x, p.y, towards.x, towards.y)), 3);
    bool added = false;
    const std::int32_t k = points.IndexOf(p, added);
    // A new index k is the size of junctions before this push, so the two tables must grow
    // together.
    if (added) junctions.push_back({p, {}});
    junctions[static_cast<std::size_t>(k)].ends.push_back({id, direction, length});
  };
  for (std::int32_t id : ids) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindLine) continue;
    const engine::Vec2 s = el->StartPoint();
    const engine::Vec2 e = el->EndPoint();
    const double length = el->Length(0, 1);
    enter(s, e, id, length);
    enter(e, s, id, length);
  }
  return junctions;
}

// Lengths 5, 20 and 5.05 give the 20 as first and the 5.05 as second; with 5 and 5.2 beside the 20
// there is no pair.
std::optional<ArrowPair> PairAtJunction(const LineJunction& junction) {
  const std::vector<JunctionEnd>& e = junction.ends;
  if (e.size() == 2) return ArrowPair{e[0], e[1], 1};
  if (e.size() != 3) return std::nullopt;
  std::size_t shaft = 0;
  for (std::size_t k = 1; k < 3; ++k) {
    if (e[k].length > e[shaft].length) shaft = k;
  }
  // a and b become the two other indices in list order: shaft 0 gives 1 and 2, shaft 1 gives 0 and
  // 2, shaft 2 gives 0 and 1.
  const std::size_t a = shaft == 0 ? 1 : 0;
  const std::size_t b = shaft == 2 ? 1 : 2;
  if (!(std::fabs(e[a].length - e[b].length) < 0.1)) return std::nullopt;
  return ArrowPair{e[shaft], e[b], 2};
}

double PairAngle(const LineJunction& junction, const ArrowPair& pair) {
  const engine::Vec2 v = junction.point;
  const double d1 = pair.first.direction * engine::kPi / 180;
  const double d2 = pair.second.direction * engine::kPi / 180;
  double angle = 0;
  int side = 0;
  // The arms are rebuilt 100 long from the rounded directions, so the real line lengths have no
  // influence. The side result is not used.
  VertexAngle(v.x + 100 * std::cos(d1), v.y + 100 * std::sin(d1), v.x, v.y,
              v.x + 100 * std::cos(d2), v.y + 100 * std::sin(d2), angle, side);
  return RoundTo(Degrees(angle), 1);
}

}  // namespace zelvart
