// Point-wise forms of the host geometry and the reversal of lines and arcs.
#include "tally/tally_geometry.h"

#include <cmath>

#include "engine/constants.h"
#include "engine/text_box.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"

namespace zelvart::tally_internal {

double PlaneDistance(Vec2 a, Vec2 b) { return Distance(a.x, a.y, b.x, b.y); }

double LineAngle(Vec2 a, Vec2 b) { return zelvart::LineAngle(a.x, a.y, b.x, b.y); }

int SideOfLine(Vec2 a, Vec2 b, Vec2 p) { return zelvart::SideOfLine(a.x, a.y, b.x, b.y, p.x, p.y); }

double VertexAngle(Vec2 a, Vec2 v, Vec2 b) {
  double angle = 0;
  int side = 0;
  // The host function also returns the side through its last argument, but only the angle is
  // passed on.
  zelvart::VertexAngle(a.x, a.y, v.x, v.y, b.x, b.y, angle, side);
  return angle;
}

bool ElementEndpoints(const engine::EngineElement& e, Vec2& start, Vec2& end) {
  return zelvart::ElementEndpoints(e, start.x, start.y, end.x, end.y) == 1;
}

LoopMeasure LoopMeasureWithArea(const engine::EngineElementList& loop, double area) {
  LoopMeasure m;
  m.area = area;
  // `area` is stored and used as given; nothing here measures the loop again, so it must belong to
  // this same loop.
  zelvart::LoopCentroid(loop, loop.Count(), area, m.centroid.x, m.centroid.y);
  return m;
}

LoopMeasure LoopAreaAndCentroid(const engine::EngineElementList& loop) {
  LoopMeasure m;
  zelvart::LoopAreaAndCentroid(loop, loop.Count(), m.area, m.centroid.x, m.centroid.y);
  return m;
}

engine::EngineElement ReversedElement(const engine::EngineElement& e) {
  engine::EngineElement r;
  if (e.Kind() == engine::kKindLine) {
    r.Define(e.EndX(), e.EndY(), e.StartX(), e.StartY());
  } else if (e.Kind() == engine::kKindArc) {
    Vec2 start;
    Vec2 end;
    ElementEndpoints(e, start, end);
    // The new start angle is measured at the old end point, not added up as start plus sweep, so
    // it stays in [0, 2 pi). Centre (0, 0), start 0 and sweep pi/2 end at (0, r), giving start
    // pi/2 and sweep -pi/2.
    r.Define(e.X(), e.Y(), e.Radius(), LineAngle({e.X(), e.Y()}, end), -e.SweepAngle());
  } else {
    // Other kinds have no direction to reverse and come back as a plain copy.
    r = e;
  }
  return r;
}

std::array<Vec2, 9> TextBoxPoints(const engine::EngineElement& text) {
  std::array<Vec2, 9> points{};
  if (text.Kind() != engine::kKindText) return points;
  points = engine::TextBoxVertices(text.TextAttributes());
  for (Vec2& p : points) {
    if (!engine::IsFinite(p)) p = Vec2{};  // Vertex(k) gives an empty element, at (0, 0)
  }
  return points;
}

bool IsFullCircle(const engine::EngineElement& e) {
  // The absolute value lets clockwise circles count too. There is no tolerance: a sweep just below
  // 2 pi is still an open arc.
  return e.Kind() == engine::kKindArc && std::fabs(e.SweepAngle()) >= 2 * engine::kPi;
}

}  // namespace zelvart::tally_internal
