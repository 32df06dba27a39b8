// DXF reader: lines and curves: LINE, POINT, CIRCLE, ARC, the polylines, ELLIPSE and SPLINE.
#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

// Turns the group-code pairs already gathered in pairs_ into engine elements. Each reader picks
// out its own codes, leaves the others to CommonField, and asks Drop only after the loop, because
// reading the pairs is what sets bad_ and paper_. Geometry that Define refuses goes to SkipEntity,
// the rest to AddShape with the entity's handle. Polylines are split into separate lines and arcs
// by AddPolyline, and curves with a plane of their own are mapped by OnPlane after being built in
// that plane.
void Reader::ReadLine(Container& into, std::int64_t line, bool in_block) {
  Props props;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x1 = Number(p);
        break;
      case 20:
        y1 = Number(p);
        break;
      case 11:
        x2 = Number(p);
        break;
      case 21:
        y2 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("LINE", in_block)) return;
  EngineElement e;
  if (!e.Define(x1, y1, x2, y2)) return SkipEntity("LINE", line, kBadCoordinates);
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadPoint(Container& into, std::int64_t line, bool in_block) {
  Props props;
  double x = 0, y = 0;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x = Number(p);
        break;
      case 20:
        y = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("POINT", in_block)) return;
  EngineElement e;
  // Coordinates whose codes are absent stay 0, so a point without them lies at the origin.
  if (!e.Define(x, y)) return SkipEntity("POINT", line, kBadCoordinates);
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadCircleOrArc(Container& into, std::int64_t line, bool arc, bool in_block) {
  Props props;
  double x = 0, y = 0, r = 0, a0 = 0, a1 = 360;
  std::string_view z;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x = Number(p);
        break;
      case 20:
        y = Number(p);
        break;
      case 30:
        // Kept as text and handed to Ocs below; it does not pass through Number here as the other
        // coordinates do.
        z = p.value;
        break;
      case 40:
        r = Number(p);
        break;
      case 50:
        a0 = Number(p);
        break;
      case 51:
        a1 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  const char* name = arc ? "ARC" : "CIRCLE";
  if (Drop(name, in_block)) return;
  // Written as a negation so that NaN is refused too. A missing code 40 leaves r at 0 and ends
  // here as well.
  if (!(r > 0)) {
    return SkipEntity(name, line, "半径 " + platform::FormatNumber(r) + " が正ではありません");
  }
  double start = 0, sweep = kTwoPi;
  if (arc) {
    start = std::fmod(a0, 360.0) * kDegree;
    // The sweep ends up above 0 and at most 360 degrees. From 350 to 10 the difference is -340,
    // which becomes 20; from 0 to 360 the remainder is 0, which becomes a full turn. A CIRCLE
    // ignores codes 50 and 51 and keeps the full turn set above.
    double sweep_deg = std::fmod(a1 - a0, 360.0);
    if (sweep_deg <= 0) sweep_deg += 360.0;
    sweep = sweep_deg * kDegree;
  }
  EngineElement e;
  if (!e.Define(x, y, r, start, sweep)) return SkipEntity(name, line, kBadGeometry);
  if (const std::optional<EngineMatrix> ocs = Ocs(z)) e = OnPlane(e, *ocs);
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::AddPolyline(Container& into, const std::vector<Vertex>& vertices, bool closed,
                         const std::optional<EngineMatrix>& ocs, const Props& props,
                         std::int64_t line, std::uint64_t handle) {
  std::size_t n = vertices.size();
  // A single vertex or none draws nothing, and no warning is given.
  if (n < 2) return;
  // A closed polyline has one more segment, from the last vertex back to the first: four vertices
  // give 4 segments closed and 3 open. The modulo below supplies that wrap.
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& a = vertices[i];
    const Vertex& b = vertices[(i + 1) % n];
    // Coinciding neighbours have no chord, and the arc branch divides by the chord's length.
    if (a.p == b.p) continue;
    EngineElement e;
    double bulge = a.bulge;
    // The centre formula divides by the bulge, so a bulge near zero is drawn as the straight line
    // it almost is; one that is huge or not finite is also replaced by the chord.
    if (std::fabs(bulge) < 1e-12 || !std::isfinite(bulge) || std::fabs(bulge) > 1e6) {
      e.Define(a.p.x, a.p.y, b.p.x, b.p.y);
    } else {
      // Bulge = tan(included angle / 4); positive runs counter-clockwise from a to b.
      double theta = 4.0 * std::atan(bulge);
      Vec2 chord = b.p - a.p;
      double c = Norm(chord);
      Vec2 left{-chord.y / c, chord.x / c};
      Vec2 mid = (a.p + b.p) * 0.5;
      // The centre lies on the perpendicular through the chord's middle. From (0,0) to (2,0),
      // bulge 1 gives offset 0, centre (1,0) and radius 1; bulge 0.5 gives offset 0.75, centre
      // (1,0.75) and radius 1.25. A negative bulge puts the centre on the other side.
      Vec2 centre = mid + left * (c / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge));
      double r = Distance(centre, a.p);
      double start = std::atan2(a.p.y - centre.y, a.p.x - centre.x);
      // Define is given a positive sweep, so a clockwise arc is described from its other end. For
      // bulge -1 in the example above, the arc starts at b with angle 0 and sweeps half a turn to
      // a.
      if (theta < 0) {
        start = std::atan2(b.p.y - centre.y, b.p.x - centre.x);
        theta = -theta;
      }
      // If the arc is refused, the chord takes its place so that the outline keeps this segment.
      if (!e.Define(centre.x, centre.y, r, start, theta)) {
        e.Define(a.p.x, a.p.y, b.p.x, b.p.y);
      }
    }
    if (ocs) e = OnPlane(e, *ocs);
    if (e.IsEmpty()) continue;
    // The pieces share the handle, source line and properties of the one polyline they came from.
    AddShape(into, std::move(e), props, line, handle);
  }
}

void Reader::ReadLwPolyline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  std::vector<Vertex> vertices;
  std::int64_t flags = 0;
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        // Code 10 opens a new vertex, and the codes 20 and 42 after it fill in that same vertex.
        // Either of them before the first code 10 is ignored.
        vertices.push_back({{Number(p), 0.0}, 0.0});
        break;
      case 38:
        elevation = p.value;
        break;
      case 20:
        if (!vertices.empty()) vertices.back().p.y = Number(p);
        break;
      case 42:
        if (!vertices.empty()) vertices.back().bulge = Number(p);
        break;
      case 70:
        flags = Integer(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("LWPOLYLINE", in_block)) return;
  AddPolyline(into, vertices, (flags & 1) != 0, Ocs(elevation), props, line, handle_);
}

void Reader::ReadPolyline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  std::int64_t flags = 0;
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    if (p.code == 70) {
      flags = Integer(p);
    } else if (p.code == 30) {
      elevation = p.value;
    } else {
      CommonField(p, props);
    }
  }
  // The vertex loop clears bad_ for each vertex and may overwrite bad_why_ and bad_line_, so the
  // header's own result is copied first.
  bool bad = bad_;
  std::string why = bad_why_;
  std::int64_t bad_line = bad_line_;
  bool paper = paper_;
  // A 2D polyline's vertices lie in its OCS at its elevation; a 3D polyline's are world points.
  const std::optional<EngineMatrix> ocs = flags & 8 ? std::nullopt : Ocs(elevation);
  std::uint64_t handle = handle_;
  // The vertices follow as VERTEX entities up to SEQEND.
  std::vector<Vertex> vertices;
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    std::string_view type = TrimDxf(p.value);
    bool vertex = EqualsUpper(type, "VERTEX");
    // Another entity ends the list when SEQEND is missing. Its pair is pushed back so that the
    // caller reads it as an entity of its own.
    if (!vertex && !EqualsUpper(type, "SEQEND")) {
      tok_.PushBack(p);
      break;
    }
    bad_ = false;
    // This also runs for SEQEND, whose pairs are thereby consumed before the loop ends.
    CollectPairs();
    if (!vertex) break;
    Vertex v;
    std::int64_t vflags = 0;
    for (const DxfPair& q : pairs_) {
      if (q.code == 10) v.p.x = Number(q);
      if (q.code == 20) v.p.y = Number(q);
      if (q.code == 42) v.bulge = Number(q);
      if (q.code == 70) vflags = Integer(q);
    }
    if (bad_) {
      // The first fault is the one reported. Reading goes on after it so that the remaining
      // vertices are consumed with their polyline.
      if (!bad) {
        bad = true;
        why = bad_why_;
        bad_line = bad_line_;
      }
      continue;
    }
    if (vflags & 16) continue;                     // spline frame control point, not on the curve
    // A vertex with both 128 and 64 set (192) is a position and is kept; 128 without 64 is a face.
    if (vflags & 128 && !(vflags & 64)) continue;  // polyface face record
    vertices.push_back(v);
  }
  // These exits wait until the vertices have been read; leaving earlier would hand them to
  // ReadEntity as stray entities.
  if (bad) return SkipEntity("POLYLINE", bad_line, why);
  if (paper && !in_block) {
    ++report_.unsupported[kPaperSpace + std::string("POLYLINE")];
    return;
  }
  if (flags & (16 | 64)) {
    ++report_.unsupported["POLYLINE (ﾒｯｼｭ)"];
    return;
  }
  AddPolyline(into, vertices, (flags & 1) != 0, ocs, props, line, handle);
}

void Reader::ReadEllipse(Container& into, std::int64_t line, bool in_block) {
  Props props;
  Vec2 centre, major;
  std::string_view major_z;  // read for a plane of its own only
  double ratio = 1.0, t0 = 0.0, t1 = kTwoPi;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        centre.x = Number(p);
        break;
      case 20:
        centre.y = Number(p);
        break;
      case 11:
        major.x = Number(p);
        break;
      case 21:
        major.y = Number(p);
        break;
      case 31:
        major_z = p.value;
        break;
      case 40:
        ratio = Number(p);
        break;
      case 41:
        t0 = Number(p);
        break;
      case 42:
        t1 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("ELLIPSE", in_block)) return;
  const bool world = extrusion_.IsWorld();
  const double z = world ? 0.0 : ParseDxfDouble(major_z).value_or(0.0);
  // On a tilted plane the z part counts towards the axis length too; a major axis seen end-on
  // would otherwise measure 0.
  double a = world ? Norm(major) : std::hypot(major.x, major.y, z);
  if (!(a > 0) || !(ratio > 0)) return SkipEntity("ELLIPSE", line, "軸の長さが 0 です");
  // Equal parameters, or a difference of a whole turn, mean the full ellipse. From 1.5 pi to 0.5
  // pi the difference is -pi, which becomes a sweep of pi.
  double sweep = std::fmod(t1 - t0, kTwoPi);
  if (sweep <= 1e-12) sweep += kTwoPi;
  double start = std::fmod(t0, kTwoPi);
  EngineElement e;
  if (world) {
    if (!e.Define(centre.x, centre.y, a, a * ratio, std::atan2(major.y, major.x), start, sweep)) {
      return SkipEntity("ELLIPSE", line, kBadGeometry);
    }
  } else {
    // The centre and the major axis are world points; the minor axis is the extrusion times the
    // major axis, so a tilted plane (or the mirror of (0, 0, -1)) turns the curve: the unit
    // circle's arc of the same parameters, mapped onto both axes as seen from above.
    const Extrusion n = *extrusion_.Unit();
    // These are the x and y of the cross product, scaled by the ratio. With extrusion (0,0,-1),
    // major axis (2,0) and ratio 0.5 the minor axis is (0,-1), so the curve runs clockwise seen
    // from above.
    const Vec2 minor{(n.y * z - n.z * major.y) * ratio, (n.z * major.x - n.x * z) * ratio};
    EngineElement unit;
    if (unit.Define(0, 0, 1, start, sweep)) {
      // The matrix takes (1,0) to the tip of the major axis, (0,1) to the tip of the minor axis
      // and the origin to the centre.
      e = OnPlane(unit, EngineMatrix(major.x, minor.x, centre.x, major.y, minor.y, centre.y));
    }
    // One test covers both a unit arc that could not be defined and a mapping that left nothing.
    if (e.IsEmpty()) return SkipEntity("ELLIPSE", line, kBadGeometry);
  }
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadSpline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  EngineSplineData data;
  Vec2 start_tangent, end_tangent;  // zero: none given
  std::int64_t flags = 0, degree = 3;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 70:
        flags = Integer(p);
        break;
      case 71:
        degree = Integer(p);
        break;
      case 40:
        data.knots.push_back(Number(p));
        break;
      case 41:
        data.weights.push_back(Number(p));
        break;
      case 10:
        // As in LWPOLYLINE, the x code opens a point and the y code completes the latest one;
        // control points and fit points are gathered separately.
        data.control_points.push_back({Number(p), 0.0});
        break;
      case 20:
        if (!data.control_points.empty()) data.control_points.back().y = Number(p);
        break;
      case 11:
        data.fit_points.push_back({Number(p), 0.0});
        break;
      case 21:
        if (!data.fit_points.empty()) data.fit_points.back().y = Number(p);
        break;
      case 12:
        start_tangent.x = Number(p);
        break;
      case 22:
        start_tangent.y = Number(p);
        break;
      case 13:
        end_tangent.x = Number(p);
        break;
      case 23:
        end_tangent.y = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("SPLINE", in_block)) return;
  // Checked while still 64 bits wide, before the cast to int below.
  if (degree < 1 || degree > 25) return SkipEntity("SPLINE", line, "次数が範囲外です");
  data.degree = static_cast<int>(degree);
  data.closed = (flags & 1) != 0;
  // A curve given by its fit points alone is the cubic through them (the stored degree does
  // not count), with the file's end tangents where it has them.
  if (data.control_points.size() < 2 && !data.fit_points.empty()) {
    // A lone control point cannot describe a curve, so it is discarded before the fit points are
    // used. With two or more control points, the interpolation is not run and the end tangents are
    // not used.
    data.control_points.clear();
    if (!InterpolateFitPoints(data, start_tangent, end_tangent)) {
      return SkipEntity("SPLINE", line, "通過点が 2 点に足りないか、曲線になりません");
    }
  }
  EngineElement e;
  if (!e.DefineSpline(std::move(data))) {
    return SkipEntity("SPLINE", line, "制御点、ﾉｯﾄ、重みの数が合いません");
  }
  AddShape(into, std::move(e), props, line, handle_);
}

}  // namespace zelvart::engine::io::dxf_read
