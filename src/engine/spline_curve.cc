// Exact evaluation of free curves (de Boor on weighted control points).
#include "engine/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/element.h"

namespace zelvart::engine {

namespace {

// Knot vector for n control points of the given degree: the file's when it fits, else clamped
// uniform.
std::vector<double> KnotsFor(const EngineSplineData& s, int degree, std::size_t n) {
  // A curve of degree p over n points takes n + p + 1 knots: 4 points of degree 3 take 8.
  const std::size_t want = n + static_cast<std::size_t>(degree) + 1;
  if (s.knots.size() == want) {
    bool ok = true;
    for (std::size_t i = 1; i < want; ++i) {
      // Written as a negated >= so that a NaN, which fails every comparison, is refused along with
      // a falling knot.
      if (!(s.knots[i] >= s.knots[i - 1]) || !std::isfinite(s.knots[i])) ok = false;
    }
    // Repeated knots are accepted, but not a vector whose knots are all equal, since it would
    // leave no range to evaluate.
    if (ok && std::isfinite(s.knots[0]) && s.knots[want - 1] > s.knots[0]) return s.knots;
  }
  std::vector<double> k(want);
  // For 5 points of degree 2 there are 3 spans and the knots are 0 0 0 1 2 3 3 3. The degree + 1
  // equal knots at each end make the curve start and stop on its first and last control points.
  const std::size_t inner = n - static_cast<std::size_t>(degree);  // number of spans
  for (std::size_t i = 0; i < want; ++i) {
    if (i <= static_cast<std::size_t>(degree)) {
      k[i] = 0.0;
    } else if (i >= n) {
      k[i] = static_cast<double>(inner);
    } else {
      k[i] = static_cast<double>(i - static_cast<std::size_t>(degree));
    }
  }
  return k;
}

// Five-point Gauss-Legendre rule on [-1, 1].
constexpr double kGaussX[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                               0.9061798459386640};
// The weights add up to 2, the length of [-1, 1], so a sum over [a, b] is scaled by half its
// length. The rule is exact for polynomials up to degree 9; the speed of a curve is a square root,
// so its length is in general an approximation.
constexpr double kGaussW[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                               0.4786286704993665, 0.2369268850561891};

// Flattening splits each polynomial piece at least this often (in halves), so that a piece
// whose middle happens to lie on its chord is still looked at, and at most this often.
constexpr int kMinDepth = 1;
// Each level halves the piece, so one piece gives at most 2^14 = 16384 segments.
constexpr int kMaxDepth = 14;

}  // namespace

// Stores the curve in the form DeBoor reads: points multiplied by their weights, the derivative's
// points, and the distinct knots where polynomial pieces meet. Fewer than two points, or one that
// is not finite, ends it before any of these is filled.
SplineCurve::SplineCurve(const EngineSplineData& s) {
  const std::vector<Vec2>& ctrl = s.control_points;
  const std::size_t n = ctrl.size();
  if (n < 2) return;
  for (Vec2 p : ctrl) {
    if (!IsFinite(p)) return;
  }
  // The upper limit of 11 belongs to DeBoor, whose local array holds 12 points, one more than the
  // degree.
  int degree = std::clamp(s.degree, 1, 11);
  // A degree needs at least one point more than itself, so 3 points given with degree 3 make a
  // curve of degree 2.
  if (static_cast<std::size_t>(degree) >= n) degree = static_cast<int>(n) - 1;
  // Weights count all together or not at all: a wrong number of them, or a single one that is not
  // positive and finite, makes the curve unweighted.
  bool weighted = s.weights.size() == n;
  for (double v : s.weights) {
    if (!(v > 0) || !std::isfinite(v)) weighted = false;
  }
  degree_ = degree;
  weighted_ = weighted;
  knots_ = KnotsFor(s, degree, n);
  // The curve is defined from knots_[degree] to knots_[n]. In a file's vector that is not clamped,
  // the knots outside this range shape the curve but are not part of it.
  u0_ = knots_[static_cast<std::size_t>(degree)];
  u1_ = knots_[n];
  ctrl_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weighted ? s.weights[i] : 1.0;
    ctrl_.push_back({ctrl[i].x * w, ctrl[i].y * w, w});
  }
  // Derivative: p (P[i+1] - P[i]) / (knots[i+p+1] - knots[i+1]), of degree p - 1.
  deriv_.reserve(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double span = knots_[i + static_cast<std::size_t>(degree) + 1] - knots_[i + 1];
    // Knots repeated so often that the span is empty give a zero derivative point instead of a
    // division by zero.
    const double f = span > 0 ? degree / span : 0.0;
    deriv_.push_back({(ctrl_[i + 1].x - ctrl_[i].x) * f, (ctrl_[i + 1].y - ctrl_[i].y) * f,
                      (ctrl_[i + 1].w - ctrl_[i].w) * f});
  }
  // Repeated knots give one break: 0 0 0 1 1 2 2 2 with degree 2 gives 0, 1, 2. The breaks
  // therefore rise strictly, which the loops over pieces rely on.
  for (std::size_t i = static_cast<std::size_t>(degree); i <= n; ++i) {
    if (breaks_.empty() || knots_[i] > breaks_.back()) breaks_.push_back(knots_[i]);
  }
}

SplineCurve::Homogeneous SplineCurve::DeBoor(int p, const double* knots,
                                             const std::vector<Homogeneous>& ctrl, double u) {
  const std::size_t n = ctrl.size();
  const std::size_t up = static_cast<std::size_t>(p);
  // Span k with knots[k] <= u < knots[k + 1], within p .. n - 1.
  std::size_t k = n - 1;
  // At the very end of the curve no half-open span holds u, so k stays at the last one, n - 1.
  if (u < knots[n]) {
    // upper_bound finds the first knot above u, and the span starts one before it. With knots 0 0
    // 0 1 2 3 3 3, p = 2 and u = 1.5, that is index 4, so k = 3 and points 1 to 3 are blended.
    k = static_cast<std::size_t>(std::upper_bound(knots + up, knots + n, u) - knots) - 1;
    k = std::max(k, up);
  }
  Homogeneous d[12];
  for (std::size_t j = 0; j <= up; ++j) d[j] = ctrl[k - up + j];
  for (std::size_t r = 1; r <= up; ++r) {
    // j runs downwards because d[j] needs d[j - 1] from the round before; upwards it would read a
    // value already replaced.
    for (std::size_t j = up; j >= r; --j) {
      const std::size_t i = k - up + j;
      const double denom = knots[i + up - r + 1] - knots[i];
      const double a = denom == 0 ? 0.0 : (u - knots[i]) / denom;
      d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
              (1 - a) * d[j - 1].w + a * d[j].w};
    }
  }
  // With p = 0, as for the derivative of a curve of degree 1, no round runs and this is the span's
  // single point.
  return d[up];
}

Vec2 SplineCurve::Point(double u) const {
  const Homogeneous h = DeBoor(degree_, knots_.data(), ctrl_, std::clamp(u, u0_, u1_));
  if (h.w == 0) return {h.x, h.y};
  return {h.x / h.w, h.y / h.w};
}

Vec2 SplineCurve::Derivative(double u) const {
  u = std::clamp(u, u0_, u1_);
  const Homogeneous a = DeBoor(degree_, knots_.data(), ctrl_, u);
  // The derivative's knots are the curve's without the first and last, hence the + 1. With one
  // point fewer too, its range still ends at knots_[n], so the same u fits both calls.
  const Homogeneous d = DeBoor(degree_ - 1, knots_.data() + 1, deriv_, u);
  if (a.w == 0) return {d.x, d.y};
  // C = A / w, so C' = (A' - w' C) / w.
  const Vec2 c{a.x / a.w, a.y / a.w};
  return {(d.x - d.w * c.x) / a.w, (d.y - d.w * c.y) / a.w};
}

double SplineCurve::ArcLength(double u0, double u1) const {
  // Reversed ends give the negative length.
  if (u1 < u0) return -ArcLength(u1, u0);
  u0 = std::clamp(u0, u0_, u1_);
  u1 = std::clamp(u1, u0_, u1_);
  double sum = 0.0;
  auto piece = [&](double a, double b) {
    const double h = (b - a) / 2;
    const double m = (a + b) / 2;
    for (int i = 0; i < 5; ++i) sum += kGaussW[i] * h * Norm(Derivative(m + h * kGaussX[i]));
  };
  // Across a knot the speed may bend: each polynomial piece apart.
  double a = u0;
  // With breaks 0 1 2 3, the length from 0.5 to 2.5 is summed over 0.5 to 1, 1 to 2 and 2 to 2.5,
  // the last by the call after the loop.
  for (double b : breaks_) {
    if (b <= a) continue;
    if (b >= u1) break;
    piece(a, b);
    a = b;
  }
  if (u1 > a) piece(a, u1);
  return sum;
}

void SplineCurve::FlattenPiece(double ua, Vec2 pa, double ub, Vec2 pb, double tolerance, int depth,
                               std::vector<Vec2>& out) const {
  const double um = (ua + ub) / 2;
  const Vec2 pm = Point(um);
  if (depth >= kMaxDepth) {
    // At the depth limit the end point is taken whatever the tolerance, which bounds the
    // recursion. Only pb is added, never pa, so neighbouring pieces do not repeat the point they
    // share.
    out.push_back(pb);
    return;
  }
  if (depth >= kMinDepth) {
    // The middle and both quarter points near the chord: the piece is flat enough (a quarter
    // point catches a piece that turns both ways about its middle).
    const Vec2 d = pb - pa;
    const double len2 = Dot(d, d);
    if (SegmentWithin(pm, pa, d, len2, tolerance) &&
        SegmentWithin(Point((ua + um) / 2), pa, d, len2, tolerance) &&
        SegmentWithin(Point((um + ub) / 2), pa, d, len2, tolerance)) {
      out.push_back(pb);
      return;
    }
  }
  // The first half goes before the second, so the points come out in order from ua to ub.
  FlattenPiece(ua, pa, um, pm, tolerance, depth + 1, out);
  FlattenPiece(um, pm, ub, pb, tolerance, depth + 1, out);
}

void SplineCurve::Flatten(double ua, double ub, double tolerance, std::vector<Vec2>& out) const {
  // Adds the points after the start but not the start itself; the caller puts that in first, as
  // SplinePath::Flattened does.
  if (!Valid()) return;
  const bool forward = ub >= ua;
  const double lo = std::clamp(std::min(ua, ub), u0_, u1_);
  const double hi = std::clamp(std::max(ua, ub), u0_, u1_);
  std::vector<double> cuts{lo};
  for (double b : breaks_) {
    if (b > lo && b < hi) cuts.push_back(b);
  }
  cuts.push_back(hi);
  // When ua is above ub the cuts are turned round, so the points run in the direction asked for:
  // 2.5, 2, 1, 0.5.
  if (!forward) std::reverse(cuts.begin(), cuts.end());
  Vec2 prev = Point(cuts[0]);
  for (std::size_t i = 1; i < cuts.size(); ++i) {
    const Vec2 next = Point(cuts[i]);
    FlattenPiece(cuts[i - 1], prev, cuts[i], next, tolerance, 0, out);
    prev = next;
  }
}

double SplineCurve::Nearest(Vec2 p, double lo, double hi) const {
  return NearestByTernarySearch(p, lo, hi, [this](double u) { return Point(u); });
}

EngineSplineData SplineCurve::Piece(double ua, double ub) const {
  // Each end inserted until it is a knot of multiplicity at least p (Boehm, on the weighted
  // points): there the curve passes through a control point, and the points between the two
  // ends make the piece.
  const std::size_t p = static_cast<std::size_t>(degree_);
  // Works on copies, and expects ua <= ub within the curve's range; SplinePath::Piece puts its
  // ends in order first.
  std::vector<double> knots = knots_;
  std::vector<Homogeneous> ctrl = ctrl_;
  auto insert = [&](double u) {
    // An end that already is a knot needs fewer insertions, and none once it is there p times.
    std::size_t have = static_cast<std::size_t>(std::count(knots.begin(), knots.end(), u));
    for (; have < p; ++have) {
      const std::size_t k = static_cast<std::size_t>(
                                std::upper_bound(knots.begin(), knots.end(), u) - knots.begin()) -
                            1;
      std::vector<Homogeneous> next(ctrl.size() + 1);
      for (std::size_t i = 0; i < next.size(); ++i) {
        // Inserting u after knot k keeps the points up to k - p, moves those from k on up by one
        // and blends the p between. With p = 2 and k = 3, points 0 and 1 stay, 2 and 3 are
        // blended, and the rest shift. The curve's shape does not change.
        if (i + p <= k) {
          next[i] = ctrl[i];
        } else if (i > k) {
          next[i] = ctrl[i - 1];
        } else {
          const double denom = knots[i + p] - knots[i];
          const double a = denom > 0 ? (u - knots[i]) / denom : 0.0;
          next[i] = {a * ctrl[i].x + (1 - a) * ctrl[i - 1].x,
                     a * ctrl[i].y + (1 - a) * ctrl[i - 1].y,
                     a * ctrl[i].w + (1 - a) * ctrl[i - 1].w};
        }
      }
      ctrl = std::move(next);
      // The knot goes in only after the points are done, since the blend reads the old knots.
      knots.insert(knots.begin() + static_cast<long>(k) + 1, u);
    }
  };
  insert(ua);
  insert(ub);
  // The last knot equal to ua and the first equal to ub bound the piece. Cutting 0 0 0 1 2 3 3 3
  // with p = 2 from 1 to 2 gives 0 0 0 1 1 2 2 3 3 3, so last_a = 4 and first_b = 5. Points 2 to 4
  // are taken, with knots 1 1 1 2 2 2.
  const std::size_t last_a =
      static_cast<std::size_t>(std::upper_bound(knots.begin(), knots.end(), ua) - knots.begin()) -
      1;
  const std::size_t first_b =
      static_cast<std::size_t>(std::lower_bound(knots.begin(), knots.end(), ub) - knots.begin());
  EngineSplineData out;
  out.degree = degree_;
  out.knots.assign(p + 1, ua);
  out.knots.insert(out.knots.end(), knots.begin() + static_cast<long>(last_a) + 1,
                   knots.begin() + static_cast<long>(first_b));
  out.knots.insert(out.knots.end(), p + 1, ub);
  for (std::size_t i = last_a - p; i < first_b; ++i) {
    // The weight is divided out again, because the constructor multiplies it in when a curve is
    // built from this data.
    out.control_points.push_back({ctrl[i].x / ctrl[i].w, ctrl[i].y / ctrl[i].w});
    if (weighted_) out.weights.push_back(ctrl[i].w);
  }
  return out;
}

std::size_t SplineCurve::HeapBytes() const {
  return knots_.capacity() * sizeof(double) + breaks_.capacity() * sizeof(double) +
         (ctrl_.capacity() + deriv_.capacity()) * sizeof(Homogeneous);
}

// ---- SplinePath ------------------------------------------------------------------------------

namespace {

// Steps of the length table in each polynomial piece, and at most in all.
constexpr std::size_t kTableSteps = 16;
constexpr std::size_t kTableLimit = 8192;

Vec2 Unit(Vec2 v) {
  const double n = Norm(v);
  // A vector without a usable length gives zero, which Tangent tests for before trying another
  // way.
  if (n == 0 || !std::isfinite(n)) return {};
  return v / n;
}

}  // namespace

// Builds a table pairing knots_ with the length up to each in cumulative_, through which the other
// methods turn t, a fraction of the length, into a curve parameter. A curve that cannot be used
// leaves the table empty, and those methods read its first entries without asking.
SplinePath::SplinePath(const EngineSplineData& s) : curve_(s) {
  if (!curve_.Valid()) return;
  const std::vector<double>& breaks = curve_.Breaks();
  if (breaks.size() < 2) return;
  // Curves of many pieces get fewer steps in each: 100 pieces get 16, 1000 get 8, and 10000 get
  // the least, 1.
  const std::size_t steps =
      std::clamp<std::size_t>(kTableLimit / (breaks.size() - 1), 1, kTableSteps);
  knots_.push_back(breaks[0]);
  cumulative_.push_back(0.0);
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    for (std::size_t j = 1; j <= steps; ++j) {
      // The last step takes the break itself, so rounding cannot shift it and no step reaches
      // across a knot.
      const double u = j == steps
                           ? breaks[i + 1]
                           : breaks[i] + (breaks[i + 1] - breaks[i]) * static_cast<double>(j) /
                                             static_cast<double>(steps);
      cumulative_.push_back(cumulative_.back() + curve_.ArcLength(knots_.back(), u));
      knots_.push_back(u);
    }
  }
  // Negated so that a NaN is caught along with a zero length; later methods divide by the length.
  if (!(cumulative_.back() > 0) || !std::isfinite(cumulative_.back())) {
    knots_.clear();
    cumulative_.clear();
    return;
  }
  // Extents: the table's points, and where a coordinate of the derivative changes sign within
  // a step, the point where it is zero.
  box_ = EngineBox::Around(curve_.Point(knots_[0]));
  Vec2 prev = curve_.Derivative(knots_[0]);
  for (std::size_t i = 1; i < knots_.size(); ++i) {
    box_.Add(curve_.Point(knots_[i]));
    const Vec2 d = curve_.Derivative(knots_[i]);
    for (double Vec2::*axis : {&Vec2::x, &Vec2::y}) {
      // A derivative that is exactly zero at a table point needs no search, since that point is in
      // the box already.
      if (!(prev.*axis * d.*axis < 0)) continue;
      double lo = knots_[i - 1];
      double hi = knots_[i];
      const bool rising = d.*axis > 0;
      for (int k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        // The half that keeps the sign change is searched on: a middle with the sign of the upper
        // end lies past the zero. Sixty halvings narrow the step beyond the precision of a double.
        if ((curve_.Derivative(mid).*axis > 0) == rising) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      box_.Add(curve_.Point((lo + hi) / 2));
    }
    prev = d;
  }
}

std::size_t SplinePath::Step(double u) const {
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(knots_.begin(), knots_.end(), u) - knots_.begin());
  // Keeps the result a valid step even at the end: with knots 0 1 2 3, u = 1.5 gives step 1 and u
  // = 3 gives step 2, the last.
  return std::clamp<std::size_t>(i, 1, knots_.size() - 1) - 1;
}

double SplinePath::KnotAt(double t) const {
  if (t <= 0) return knots_.front();
  if (t >= 1) return knots_.back();
  const double s = t * Length();
  std::size_t i = static_cast<std::size_t>(
      std::upper_bound(cumulative_.begin(), cumulative_.end(), s) - cumulative_.begin());
  i = std::clamp<std::size_t>(i, 1, cumulative_.size() - 1) - 1;
  const double ua = knots_[i];
  const double ub = knots_[i + 1];
  const double step = cumulative_[i + 1] - cumulative_[i];
  // First guess, as if the speed were even within the step. With knots 0 1 2 at lengths 0 10 30, t
  // = 0.5 asks for length 15, which lies in step 1, so u = 1 + 5 / 20 = 1.25.
  double u = step > 0 ? ua + (ub - ua) * (s - cumulative_[i]) / step : ua;
  // Newton steps on the length from the table point.
  for (int k = 0; k < 2; ++k) {
    const double speed = Norm(curve_.Derivative(u));
    if (!(speed > 0)) break;
    // The length's derivative is the speed, so the length error divided by it corrects u. The
    // clamp keeps u in the step the table chose.
    u = std::clamp(u - (cumulative_[i] + curve_.ArcLength(ua, u) - s) / speed, ua, ub);
  }
  return u;
}

double SplinePath::ParameterAt(double u) const {
  const std::size_t i = Step(u);
  // Only the part from the start of the step is integrated; the table has the rest. The clamp
  // takes up rounding at the ends.
  return std::clamp((cumulative_[i] + curve_.ArcLength(knots_[i], u)) / Length(), 0.0, 1.0);
}

Vec2 SplinePath::Point(double t) const {
  // Beyond its ends the path goes on straight along the end tangent, still measured by length: t =
  // 1.1 on a path 50 long lies 5 past the end.
  if (t < 0) return curve_.Point(knots_.front()) + Tangent(0.0) * (t * Length());
  if (t > 1) return curve_.Point(knots_.back()) + Tangent(1.0) * ((t - 1) * Length());
  return curve_.Point(KnotAt(t));
}

Vec2 SplinePath::Tangent(double t) const {
  const double u = KnotAt(t);
  const Vec2 d = Unit(curve_.Derivative(u));
  if (d.x != 0 || d.y != 0) return d;
  // No derivative there (control points repeated at an end): the way the curve leaves it.
  const double h = (knots_.back() - knots_.front()) * 1e-6;
  // Near the end the small step is taken backwards so as not to leave the curve, but the
  // difference still points forwards.
  return u + h <= knots_.back() ? Unit(curve_.Point(u + h) - curve_.Point(u))
                                : Unit(curve_.Point(u) - curve_.Point(u - h));
}

double SplinePath::Nearest(Vec2 p) const { return ParameterAt(NearestKnot(p)); }

Vec2 SplinePath::NearestPoint(Vec2 p) const { return curve_.Point(NearestKnot(p)); }

double SplinePath::NearestKnot(Vec2 p) const {
  // The nearest chord of the table, then the curve around it.
  std::size_t best = 0;
  double best_d = std::numeric_limits<double>::infinity();
  Vec2 a = curve_.Point(knots_[0]);
  for (std::size_t i = 1; i < knots_.size(); ++i) {
    const Vec2 b = curve_.Point(knots_[i]);
    const Vec2 d = b - a;
    const double len2 = Dot(d, d);
    // Clamped so that the distance is to the chord and not to its endless line; a chord of no
    // length counts as its start point.
    const double f = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const double dist = Distance(p, a + d * f);
    if (dist < best_d) {
      best_d = dist;
      best = i - 1;
    }
    a = b;
  }
  // The search takes in one step either side of the best chord, as the curve's nearest point may
  // lie just beyond it: for chord 4 it runs from knots_[3] to knots_[6].
  const double lo = knots_[best > 0 ? best - 1 : 0];
  const double hi = knots_[std::min(best + 2, knots_.size() - 1)];
  return curve_.Nearest(p, lo, hi);
}

std::vector<Vec2> SplinePath::Flattened(double t0, double t1, double tolerance) const {
  const double u0 = KnotAt(t0);
  const double u1 = KnotAt(t1);
  std::vector<Vec2> out{curve_.Point(u0)};
  curve_.Flatten(u0, u1, tolerance, out);
  return out;
}

EngineSplineData SplinePath::Piece(double t0, double t1) const {
  EngineSplineData out = curve_.Piece(KnotAt(std::min(t0, t1)), KnotAt(std::max(t0, t1)));
  if (t1 < t0) {
    std::reverse(out.control_points.begin(), out.control_points.end());
    std::reverse(out.weights.begin(), out.weights.end());
    std::reverse(out.knots.begin(), out.knots.end());
    // Turned round, the knots would fall, so their signs are changed: 1 1 1 2 2 2 becomes -2 -2 -2
    // -1 -1 -1, which rises with the same spans.
    for (double& k : out.knots) k = -k;
  }
  return out;
}

std::vector<Vec2> SplinePath::Flattened(double tolerance) const {
  // Tolerances are taken in bands of a factor two, so that a view zoomed a little draws the
  // kept points again.
  const double floor = Length() * 1e-9;
  // Zero, negative and NaN tolerances fail the comparison and take the floor, so log2 gets a
  // positive number.
  if (!(tolerance > floor) || !std::isfinite(tolerance)) tolerance = floor;
  // Rounds down to a power of two, 0.3 to 0.25 and 0.7 to 0.5, so the band is not coarser than the
  // tolerance.
  const double band = std::exp2(std::floor(std::log2(tolerance)));
  std::lock_guard<std::mutex> lock(cache_.mutex);
  if (!cache_.points || cache_.tolerance != band) {
    cache_.points = std::make_shared<const std::vector<Vec2>>(Flattened(0.0, 1.0, band));
    cache_.tolerance = band;
  }
  // The points are copied out while the lock is still held, so another thread cannot replace them
  // meanwhile.
  return *cache_.points;
}

std::array<double, 3> SplinePath::Integrals(double t0, double t1) const {
  std::array<double, 3> sum{};
  const double ua = KnotAt(t0);
  const double ub = KnotAt(t1);
  const double lo = std::min(ua, ub);
  const double hi = std::max(ua, ub);
  auto piece = [&](double a, double b) {
    const double h = (b - a) / 2;
    const double m = (a + b) / 2;
    for (int i = 0; i < 5; ++i) {
      const double u = m + h * kGaussX[i];
      const Vec2 p = curve_.Point(u);
      const Vec2 d = curve_.Derivative(u);
      const double w = kGaussW[i] * h;
      // Boundary integrals by Green's theorem: area, then the moments of x and y. They mean this
      // once summed round a closed outline, positive when it runs counterclockwise. The edge from
      // (1, 0) to (1, 1) of a unit square adds 1/2, 1/2 and 0.
      sum[0] += w * (p.x * d.y - p.y * d.x) / 2;
      sum[1] += w * p.x * p.x / 2 * d.y;
      sum[2] -= w * p.y * p.y / 2 * d.x;
    }
  };
  double a = lo;
  // Starts at the first table knot after lo and cuts at each one before hi, so no sum reaches
  // across a knot of the curve.
  for (std::size_t i = Step(lo) + 1; i < knots_.size() && knots_[i] < hi; ++i) {
    piece(a, knots_[i]);
    a = knots_[i];
  }
  if (hi > a) piece(a, hi);
  // Run backwards, the same stretch counts negative, so an edge passed once each way cancels out.
  if (ub < ua) {
    for (double& v : sum) v = -v;
  }
  return sum;
}

std::size_t SplinePath::HeapBytes() const {
  return curve_.HeapBytes() + (knots_.capacity() + cumulative_.capacity()) * sizeof(double);
}

}  // namespace zelvart::engine
