// Bounding box of a traced loop.
#include "tally/plate_bounding_box.h"

#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

void Widen(PlateBox& box, engine::Vec2 p) {
  if (p.x < box.MinX) box.MinX = p.x;
  if (p.y < box.MinY) box.MinY = p.y;
  if (p.x > box.MaxX) box.MaxX = p.x;
  if (p.y > box.MaxY) box.MaxY = p.y;
}

}  // namespace

PlateBox PlateBoundingBox(const std::vector<engine::EngineElement>& elements) {
  PlateBox box;
  for (const engine::EngineElement& e : elements) {
    engine::Vec2 s;
    engine::Vec2 t;
    if (!tally_internal::ElementEndpoints(e, s, t)) continue;
    Widen(box, s);
    Widen(box, t);
    if (e.Kind() != engine::kKindArc) continue;
    // The crossings of a vertical and a horizontal line through the centre with the circle,
    // where the arc covers them.
    const double cx = e.X();
    const double cy = e.Y();
    const double r = e.Radius();
    for (const engine::Vec2 q : {engine::Vec2{cx, cy - r}, engine::Vec2{cx, cy + r},
                                 engine::Vec2{cx - r, cy}, engine::Vec2{cx + r, cy}}) {
      if (e.PassesThrough(q)) Widen(box, q);
    }
  }
  return box;
}

}  // namespace zelvart
