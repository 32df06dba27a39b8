// DXF reader: the plane map: an entity's own plane (its OCS) and a block's placing put onto
// the drawing plane.
#include "engine/io/dxf_reader_internal.h"

#include "engine/text_format.h"

namespace zelvart::engine::io::dxf_read {

// Arcs and elliptic arcs are kept counter-clockwise (positive sweep), as DXF draws them.
EngineElement CounterClockwise(const EngineElement& e) {
  if (e.Kind() == kKindArc && e.SweepAngle() < 0) {
    EngineElement out;
    out.Define(e.X(), e.Y(), e.Radius(), e.StartAngle() + e.SweepAngle(), -e.SweepAngle());
    return out;
  }
  if (e.Kind() == kKindEllipse && e.SweepAngle() < 0) {
    EngineElement out;
    out.Define(e.X(), e.Y(), e.ShapeParam1(), e.ShapeParam2(), e.ShapeParam3(),
               e.StartAngle() + e.SweepAngle(), -e.SweepAngle());
    return out;
  }
  return e;
}

// An element of a block in its place. Arcs stay counter-clockwise; a mirrored text stays
// readable: it keeps its up direction and reads the other way from its anchor.
EngineElement Place(const EngineElement& e, const EngineMatrix& m) {
  EngineElement out = CounterClockwise(e.Transformed(m));
  if (e.Kind() != kKindText || out.IsEmpty() || m.Determinant() >= 0) return out;
  EngineTextAttributes t = out.TextAttributes();
  const double a = e.TextAttributes().Angle();
  Vec2 up = m.ApplyLinear({-std::sin(a), std::cos(a)});
  t.SetAngle(std::atan2(up.y, up.x) - std::numbers::pi / 2);
  int h = TextFormatHAlign(t.Format());
  if (h == 0 || h == 2) {
    t.SetFormat(MakeTextFormat(2 - h, TextFormatVAlign(t.Format()), TextFormatFlag(t.Format())));
  }
  EngineElement text;
  text.Define(t, out.TextString(), out.FontIndex());
  return text;
}

// The map from an entity's OCS at `elevation` to the drawing plane: the arbitrary axis algorithm
// takes the OCS's x and y axes from the extrusion, and the world point is seen from above (its z
// dropped).
EngineMatrix OcsToPlane(const Extrusion& e, double elevation) {
  const std::optional<Extrusion> n = e.Unit();
  if (!n) return EngineMatrix::Identity();
  const double nx = n->x, ny = n->y, nz = n->z;
  // Ax = W x N, with W the world's y axis for a normal near the z axis, else its z axis.
  double ax, ay, az;
  if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
    ax = nz, ay = 0.0, az = -nx;  // (0, 1, 0) x N
  } else {
    ax = -ny, ay = nx, az = 0.0;  // (0, 0, 1) x N
  }
  const double a = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= a, ay /= a, az /= a;
  // Ay = N x Ax.
  const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
  return EngineMatrix(ax, bx, elevation * nx, ay, by, elevation * ny);
}

// An element drawn in an OCS, put on the drawing plane by `m` (OcsToPlane). An arc stays
// counter-clockwise; one whose plane stands upright is seen as the line it covers.
EngineElement OnPlane(const EngineElement& e, const EngineMatrix& m) {
  EngineElement out = CounterClockwise(e.Transformed(m));
  if (!out.IsEmpty() || (e.Kind() != kKindArc && e.Kind() != kKindEllipse)) return out;
  std::vector<Vec2> points = e.Polyline();
  for (Vec2& p : points) p = m.Apply(p);
  if (points.size() < 2) return out;
  const Vec2 along = points.back() - points.front();
  const auto key = [&](Vec2 p) { return Norm(along) > 0 ? Dot(p, along) : p.x + p.y; };
  const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                            [&](Vec2 a, Vec2 b) { return key(a) < key(b); });
  out.Define(lo->x, lo->y, hi->x, hi->y);
  return out;
}

}  // namespace zelvart::engine::io::dxf_read
