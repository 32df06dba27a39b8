// The range of coordinates and sizes the drawing readers accept.
#include "engine/io/coordinate_range.h"

#include <cmath>

#include "engine/dimension_parts.h"
#include "engine/document.h"
#include "platform/numbers.h"

namespace zelvart::engine::io {

namespace {

// Decides whether coordinates and sizes are finite and within kMaxCoordinate in either direction,
// and words the messages that quote this limit. The public checks rest on the two InRange helpers;
// the one for elements picks the values to test by kind and calls itself for the element parts of
// a dimension. CountOutsideCoordinateRange applies it to a whole drawing.
bool InRange(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool InRange(Vec2 v) { return InRange(v.x) && InRange(v.y); }

}  // namespace

bool IsWithinCoordinateRange(double x, double y) { return InRange(Vec2{x, y}); }

std::string CoordinateLimitText() { return platform::FormatNumber(kMaxCoordinate); }

std::string PointOutsideRangeMessage() {
  return "指示した点が座標の範囲(±" + CoordinateLimitText() + ")の外です!!";
}

std::string SavedOutsideRangeMessage(std::int64_t count) {
  return "座標が範囲(±" + CoordinateLimitText() + ")の外の要素が " + std::to_string(count) +
         " 個あります!!\n図面を開き直すと、これらの要素は読み込まれません";
}

std::int64_t CountOutsideCoordinateRange(const EngineDocument& doc) {
  std::int64_t count = 0;
  // Id 0 ends the walk. An id without an element is passed over and not counted.
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const EngineElement* e = doc.PeekElement(id);
    if (e != nullptr && !IsWithinCoordinateRange(*e)) ++count;
  }
  return count;
}

bool IsWithinCoordinateRange(const EngineElement& e) {
  switch (e.Kind()) {
    case kKindPoint:
      return InRange(Vec2{e.X(), e.Y()});
    case kKindLine:
      return InRange(Vec2{e.StartX(), e.StartY()}) && InRange(Vec2{e.EndX(), e.EndY()});
    case kKindArc:
      // Angles need only be finite, as the limit is for positions and sizes. The radius is
      // compared by magnitude, so its sign is not checked.
      return InRange(Vec2{e.X(), e.Y()}) && InRange(e.Radius()) && std::isfinite(e.StartAngle());
    case kKindEllipse:
      return InRange(Vec2{e.X(), e.Y()}) && InRange(e.ShapeParam1()) && InRange(e.ShapeParam2()) &&
             std::isfinite(e.ShapeParam3()) && std::isfinite(e.StartAngle());
    case kKindText: {
      const EngineTextAttributes& t = e.TextAttributes();
      return InRange(Vec2{t.X(), t.Y()}) && InRange(t.Height()) && InRange(t.Width()) &&
             std::isfinite(t.Angle());
    }
    case kKindSpline: {
      const EngineSplineData* s = e.Spline();
      // A spline without its data counts as outside, while empty point lists pass.
      if (!s) return false;
      for (Vec2 p : s->control_points) {
        if (!InRange(p)) return false;
      }
      for (Vec2 p : s->fit_points) {
        if (!InRange(p)) return false;
      }
      return true;
    }
    case kKindDimension: {
      const EngineDimensionData* d = e.Dimension();
      if (!d || !InRange(d->text_point)) return false;
      for (Vec2 p : d->points) {
        if (!InRange(p)) return false;
      }
      // A dimension is also judged by the parts it is drawn with: element parts go through this
      // same function, solids are checked corner by corner.
      const bool parts_in_range = ForEachDimensionPart(
          *d, DimensionPartVisitor{
                  [](const EngineElement& part) { return IsWithinCoordinateRange(part); },
                  [](const EngineDimensionSolid& s) {
                    for (Vec2 p : s.corners) {
                      if (!InRange(p)) return false;
                    }
                    return true;
                  }});
      return parts_in_range && InRange(d->text_height) && InRange(d->leader_length) &&
             InRange(d->measurement);
    }
    default:
      // Kinds not listed, such as an empty element, count as outside the range.
      return false;
  }
}

}  // namespace zelvart::engine::io
