// The exact curve of a free curve (B-spline or NURBS): points and derivatives by knot parameter,
// arc length, the nearest point, extents and flattening to a chord error.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/geom.h"

namespace zelvart::engine {

struct EngineSplineData;

class SplineCurve {
 public:
  // Prepares the curve of `s`: the degree cut to 1..11 and below the number of control points,
  // the file's knots when they fit (else clamped uniform), the weights when all are positive.
  // Empty (Valid() false) for fewer than two control points or a non-finite one.
  explicit SplineCurve(const EngineSplineData& s);
  SplineCurve() = default;

  bool Valid() const { return !ctrl_.empty(); }
  double First() const { return u0_; }  // knot parameter of the start
  double Last() const { return u1_; }   // and of the end

  // Point and first derivative at knot parameter u (clamped to First()..Last()).
  Vec2 Point(double u) const;
  Vec2 Derivative(double u) const;
  // Distinct knots from First() to Last(): the ends of the polynomial pieces.
  const std::vector<double>& Breaks() const { return breaks_; }
  // Arc length from u0 to u1 (Gauss quadrature; accurate within one piece or across smooth
  // joins), negative when u1 < u0.
  double ArcLength(double u0, double u1) const;
  // Appends the points of the curve from ua to ub (ua excluded) so that no chord strays more
  // than `tolerance` from the curve; every point lies on the curve.
  void Flatten(double ua, double ub, double tolerance, std::vector<Vec2>& out) const;
  // Knot parameter in [lo, hi] of the curve point nearest to p, for an interval in which the
  // distance has one minimum.
  double Nearest(Vec2 p, double lo, double hi) const;
  // The curve from ua to ub (First() <= ua < ub <= Last()) as a curve of its own, the same
  // points by knot insertion: control points, clamped knots and weights (none when unweighted).
  EngineSplineData Piece(double ua, double ub) const;
  // Bytes the prepared curve holds beyond its own size.
  std::size_t HeapBytes() const;

 private:
  struct Homogeneous {
    double x, y, w;
  };
  static Homogeneous DeBoor(int p, const double* knots, const std::vector<Homogeneous>& ctrl,
                            double u);
  void FlattenPiece(double ua, Vec2 pa, double ub, Vec2 pb, double tolerance, int depth,
                    std::vector<Vec2>& out) const;

  int degree_ = 0;
  std::vector<double> knots_;
  std::vector<Homogeneous> ctrl_;   // weighted control points (x w, y w, w)
  std::vector<Homogeneous> deriv_;  // those of the derivative (degree - 1, knots from the 2nd)
  std::vector<double> breaks_;
  double u0_ = 0.0;
  double u1_ = 0.0;
  bool weighted_ = false;
};

// A free curve by its curve parameter t: 0 at the start, 1 at the end, in proportion to the
// length along the curve; beyond 0 and 1 it runs on along the end tangents. Every point it gives
// lies on the curve itself.
class SplinePath {
 public:
  // Valid() false when the data give no curve or one of no length.
  explicit SplinePath(const EngineSplineData& s);
  SplinePath() = default;

  bool Valid() const { return !cumulative_.empty() && cumulative_.back() > 0; }
  double Length() const { return cumulative_.empty() ? 0.0 : cumulative_.back(); }
  Vec2 Point(double t) const;
  Vec2 Tangent(double t) const;  // unit vector; (0, 0) where there is none
  // Bounding box of the curve (its points where x or y is extreme).
  const EngineBox& Extents() const { return box_; }
  // Curve parameter in 0..1 of the curve point nearest to p, and that point.
  double Nearest(Vec2 p) const;
  Vec2 NearestPoint(Vec2 p) const;
  // Points along the piece t0 -> t1 (within 0..1) whose chords stray at most `tolerance` from
  // the curve, the ends included.
  std::vector<Vec2> Flattened(double t0, double t1, double tolerance) const;
  // The piece t0 -> t1 (within 0..1) as a curve of its own; reversed when t1 < t0.
  EngineSplineData Piece(double t0, double t1) const;
  // The whole curve flattened to `tolerance` or a little finer; the last answer is kept for the
  // next call of about the same tolerance.
  std::vector<Vec2> Flattened(double tolerance) const;
  // Over the piece t0 -> t1 (within 0..1): 1/2 Integral (x dy - y dx), Integral x^2/2 dy and
  // -Integral y^2/2 dx.
  std::array<double, 3> Integrals(double t0, double t1) const;
  std::size_t HeapBytes() const;

 private:
  double KnotAt(double t) const;  // t within 0..1
  double NearestKnot(Vec2 p) const;
  double ParameterAt(double u) const;
  std::size_t Step(double u) const;  // table step holding knot parameter u

  // Copies start with an empty cache, and a path assigned to drops the points it kept.
  struct FlatCache {
    FlatCache() = default;
    FlatCache(const FlatCache&) {}
    FlatCache& operator=(const FlatCache&) {
      std::lock_guard<std::mutex> lock(mutex);
      tolerance = 0.0;
      points.reset();
      return *this;
    }
    std::mutex mutex;
    double tolerance = 0.0;
    std::shared_ptr<const std::vector<Vec2>> points;
  };

  SplineCurve curve_;
  std::vector<double> knots_;       // knot parameters of a fine table along the curve
  std::vector<double> cumulative_;  // length from the start to each
  EngineBox box_;
  mutable FlatCache cache_;
};

// Knot parameter in [lo, hi] where the distance from p to point(u) is least, for a distance
// with one minimum in the interval (ternary search).
template <typename PointFn>
double NearestByTernarySearch(Vec2 p, double lo, double hi, const PointFn& point) {
  for (int i = 0; i < 100 && hi - lo > 0; ++i) {
    const double m1 = lo + (hi - lo) / 3;
    const double m2 = hi - (hi - lo) / 3;
    if (Distance(p, point(m1)) < Distance(p, point(m2))) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return (lo + hi) / 2;
}

}  // namespace zelvart::engine
