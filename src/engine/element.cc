// Element definitions and the pure element operations.
#include "engine/element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/constants.h"
#include "engine/dimension_parts.h"
#include "engine/spline_curve.h"
#include "engine/text_box.h"
#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine {

// Data that only texts, free curves and dimensions need. An element reaches it through the shared
// pointer extra_, so copies of an element can share one block, and MutableExtra makes a private
// copy before a write. Points, lines, arcs and ellipses live wholly in the plain fields of the
// element and leave the pointer empty.
struct EngineElement::Extra {
  // Text.
  EngineTextAttributes text;
  int font = 0;
  // Free curve: the file's data and its curve prepared for work by curve parameter, made for
  // curves alone (the other kinds pay for the pointer only) and shared by the copies.
  EngineSplineData spline;
  // Derived from spline in DefineSpline and never changed on its own. Evaluation, lengths, areas
  // and extents read the path, while Transformed and operator== read spline, so the two must
  // always describe the same curve.
  std::shared_ptr<const SplinePath> path;
  // Dimension.
  EngineDimensionData dimension;
};

namespace {

constexpr double kTwoPi = 2 * kPi;
// Segments used for ellipses in numeric work (polylines, quadrature).
constexpr int kEllipseSegments = 512;

// False for a NaN as well as for an infinity. The Define functions call it before they store
// anything, which lets the later arithmetic assume finite fields.
bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Limits a sweep to one turn and keeps its sign: -10 becomes -2 pi. A clamped sweep equals kTwoPi
// exactly, which is why IsClosed and PassesThrough can test for a full turn without a tolerance.
double ClampSweep(double sweep) {
  if (sweep > kTwoPi) return kTwoPi;
  if (sweep < -kTwoPi) return -kTwoPi;
  return sweep;
}

// TextString returns a reference, so the fallback for kinds without text has to outlive the call;
// a function-local static does.
const std::string& EmptyString() {
  static const std::string kEmpty;
  return kEmpty;
}

const EngineTextAttributes& EmptyTextAttributes() {
  static const EngineTextAttributes kEmpty;
  return kEmpty;
}

// Gives the zero vector when there is no usable direction (zero or non-finite length) instead of
// dividing by it. InterpolateFitPoints relies on this to tell a missing tangent from a given one.
Vec2 Unit(Vec2 v) {
  const double n = Norm(v);
  if (n == 0 || !std::isfinite(n)) return {};
  return v / n;
}

// Values of the four cubic basis functions not zero in knot span k (knots[k] <= u <
// knots[k + 1]), at u: n[j] belongs to control point k - 3 + j.
void CubicBasis(const std::vector<double>& knots, std::size_t k, double u, double n[4]) {
  double left[4] = {}, right[4] = {};
  n[0] = 1.0;
  // Starts from the one basis function of degree 0 and raises the degree by one per pass, working
  // in place; saved carries the part of the old n[r] that belongs to the next entry. With knots 0
  // 0 0 0 1 1 1 1, k = 3 and u = 0.5 the result is 1/8, 3/8, 3/8, 1/8.
  for (std::size_t j = 1; j <= 3; ++j) {
    left[j] = u - knots[k + 1 - j];
    right[j] = knots[k + j] - u;
    double saved = 0.0;
    for (std::size_t r = 0; r < j; ++r) {
      const double denom = right[r + 1] + left[j - r];
      // denom is the width of a knot range that contains span k, so it is zero only if the span
      // itself is empty; the term then counts as zero.
      const double temp = denom == 0 ? 0.0 : n[r] / denom;
      n[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    n[j] = saved;
  }
}

// Direction at the first of the points q (at least two, neighbours distinct) by the five-point
// rule: a blend of the first chord and the chord continued back past the start, weighted by how
// much the chords turn on either side. Not a unit vector.
Vec2 EstimateStartDirection(const std::vector<Vec2>& q) {
  const Vec2 d1 = q[1] - q[0];
  if (q.size() < 3) return d1;
  const Vec2 d2 = q[2] - q[1];
  const Vec2 d0 = 2.0 * d1 - d2;        // chord continued before the start
  const Vec2 dm = 3.0 * d1 - 2.0 * d2;  // and the one before it
  const double before = std::fabs(Cross(dm, d0));
  const double after = std::fabs(Cross(d1, d2));
  // Points on one straight line turn nowhere, both cross products are zero and the halves are
  // taken. For (0,0), (1,0), (2,1) both are 1, alpha is 0.5 and the direction is (1, -0.5): it
  // leans away from the coming bend.
  const double alpha = before + after > 0 ? before / (before + after) : 0.5;
  return (1 - alpha) * d0 + alpha * d1;
}

}  // namespace

// Replaces the control points, knots and weights of s by a cubic through its fit points. A zero
// tangent means that the direction at that end is estimated, and of a given one only the direction
// counts, not the length. s is written after the last check, so a false return leaves it as it
// was.
bool InterpolateFitPoints(EngineSplineData& s, Vec2 start_tangent, Vec2 end_tangent) {
  // The fit points without repeats; their chords and total chord length.
  double whole = 0.0;
  // A first pass over the raw points, because the test for repeats below is relative to the total
  // length. No points, a single point or points that all coincide leave whole at 0 and are
  // refused.
  for (std::size_t i = 0; i < s.fit_points.size(); ++i) {
    if (!IsFinite(s.fit_points[i])) return false;
    if (i > 0) whole += Distance(s.fit_points[i - 1], s.fit_points[i]);
  }
  if (!(whole > 0) || !std::isfinite(whole)) return false;
  std::vector<Vec2> q;
  for (Vec2 p : s.fit_points) {
    // Compares with the last point kept, so a run of repeats shrinks to its first point. With a
    // total length of 100, points closer than 1e-10 count as repeats. Without this two parameters
    // could coincide and the equations below lose their solution.
    if (q.empty() || Distance(q.back(), p) > whole * 1e-12) q.push_back(p);
  }
  if (q.size() < 2) return false;
  const std::size_t n = q.size() - 1;  // last fit point index
  std::vector<double> u(n + 1, 0.0);   // chord-length parameters 0..1
  double total = 0.0;
  for (std::size_t i = 1; i <= n; ++i) {
    total += Distance(q[i - 1], q[i]);
    u[i] = total;
  }
  // Parameters follow the chord lengths: chords of 3 and 1 give 0, 0.75, 1.
  for (double& v : u) v /= total;
  u[n] = 1.0;

  // End derivatives: the given directions, else estimated ones, of the total chord length.
  auto derivative = [total](Vec2 given, Vec2 estimate) {
    Vec2 d = Unit(given);
    if (d == Vec2{}) d = Unit(estimate);
    return d * total;
  };
  const Vec2 d0 = derivative(start_tangent, EstimateStartDirection(q));
  std::vector<Vec2> reversed(q.rbegin(), q.rend());
  // Seen from the last point the estimate runs back into the curve, hence the minus sign to make
  // it point forward like the start direction.
  const Vec2 d1 = derivative(end_tangent, -EstimateStartDirection(reversed));

  // Knots 0 0 0 0 u1 .. u(n-1) 1 1 1 1 and n + 3 control points: the ends, one beside each end
  // from its derivative, and the inner ones solved so that the curve meets q1 .. q(n-1) at
  // their parameters. Each such row touches three neighbouring control points (tridiagonal).
  std::vector<double> knots(4, 0.0);
  knots.insert(knots.end(), u.begin() + 1, u.end() - 1);
  knots.insert(knots.end(), 4, 1.0);
  std::vector<Vec2> p(n + 3);
  p[0] = q[0];
  // At a clamped end the derivative of a cubic is 3 (p[1] - p[0]) / u[1], solved here for p[1];
  // the other end is the mirror image. Two fit points without tangents put the control points at
  // 0, 1/3, 2/3 and 1 of the chord, which is a straight line, and need no equations.
  p[1] = q[0] + d0 * (u[1] / 3);
  p[n + 1] = q[n] - d1 * ((1 - u[n - 1]) / 3);
  p[n + 2] = q[n];
  if (n >= 2) {
    // Row k (fit point k = 1 .. n-1) has a P(k) + b P(k+1) + c P(k+2) = q(k); the unknowns are
    // P(2) .. P(n). Forward sweep, then back substitution.
    std::vector<double> c_prime(n + 1, 0.0);
    std::vector<Vec2> r_prime(n + 1);
    for (std::size_t k = 1; k <= n - 1; ++k) {
      double basis[4];
      // Four zeros lead the knots, so u[k] stands at index k + 3. At the left end of its span the
      // fourth basis value is zero, which leaves three unknowns per row.
      CubicBasis(knots, k + 3, u[k], basis);
      const double a = basis[0], b = basis[1], c = basis[2];
      Vec2 rhs = q[k];
      // p[1] and p[n + 1] are already fixed by the end derivatives, so their terms move to the
      // right-hand side in the first and the last row. With n = 2 the single row takes both
      // corrections.
      if (k == 1) rhs = rhs - a * p[1];
      if (k == n - 1) rhs = rhs - c * p[n + 1];
      const double lower = k == 1 ? 0.0 : a;
      const double pivot = b - lower * c_prime[k - 1];
      // Written as a negated comparison so that a NaN pivot fails too.
      if (!(std::fabs(pivot) > 0)) return false;
      c_prime[k] = k == n - 1 ? 0.0 : c / pivot;
      r_prime[k] = (rhs - lower * r_prime[k - 1]) / pivot;
    }
    p[n] = r_prime[n - 1];
    // The decrement happens in the test, so k runs from n - 2 down to 1 and p[k + 2] is already
    // solved when it is used. For n = 2 the body does not run, as p[2] was set just above.
    for (std::size_t k = n - 1; k-- > 1;) p[k + 1] = r_prime[k] - c_prime[k] * p[k + 2];
  }
  for (Vec2 v : p) {
    if (!IsFinite(v)) return false;
  }
  s.degree = 3;
  s.control_points = std::move(p);
  s.knots = std::move(knots);
  s.weights.clear();
  return true;
}

// ---- Define --------------------------------------------------------------------------------

EngineElement::Extra& EngineElement::MutableExtra() {
  if (!extra_) {
    extra_ = std::make_shared<Extra>();
  } else if (extra_.use_count() > 1) {
    extra_ = std::make_shared<Extra>(*extra_);
  }
  return const_cast<Extra&>(*extra_);
}

// Estimates the memory behind extra_. It has to run again whenever strings or lists are replaced,
// as the Define functions for text, curves and dimensions do; moving a text's anchor changes no
// sizes.
void EngineElement::CountData() {
  if (!extra_) {
    data_bytes_ = 0;
    return;
  }
  // The data with the block that counts its owners (one allocation), a curve's prepared path
  // the same way, and what their strings and lists hold beyond them.
  auto heap = [](const std::string& s) {
    // Short strings sit inside the string object, which sizeof(Extra) already covers. Only a
    // capacity above that of an empty string means a separate block, with one more byte for the
    // terminator.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
  };
  auto items = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  const Extra& e = *extra_;
  std::size_t bytes =
      sizeof(Extra) + 2 * sizeof(void*) + heap(e.text.Text()) + items(e.spline.control_points) +
      items(e.spline.knots) + items(e.spline.weights) + items(e.spline.fit_points) +
      (e.path ? sizeof(SplinePath) + 2 * sizeof(void*) + e.path->HeapBytes() : 0) +
      heap(e.dimension.text) + heap(e.dimension.own_text) + items(e.dimension.points) +
      items(e.dimension.parts) + items(e.dimension.solids);
  // The list's own storage is counted above; this adds what the parts hold on the heap themselves.
  for (const EngineElement& part : e.dimension.parts) bytes += part.DataBytes();
  // Stops at the largest 32-bit value instead of wrapping round to a small one.
  data_bytes_ = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX));
}

// Like the other Define functions it clears first and checks afterwards: when it returns false the
// old geometry is gone and the kind has not been set. Callers that ignore the result therefore end
// up with an empty element.
bool EngineElement::Define(double x, double y) {
  Clear();
  if (!AllFinite({x, y})) return false;
  kind_ = kKindPoint;
  p0_ = {x, y};
  return true;
}

bool EngineElement::Define(double x1, double y1, double x2, double y2) {
  Clear();
  if (!AllFinite({x1, y1, x2, y2})) return false;
  kind_ = kKindLine;
  p0_ = {x1, y1};
  p1_ = {x2, y2};
  return true;
}

// A negative sweep runs clockwise. Zero is refused because a zero sweep has no direction and later
// code divides by it; sweeps beyond one turn are cut to a full turn.
bool EngineElement::Define(double cx, double cy, double r, double start, double sweep) {
  Clear();
  if (!AllFinite({cx, cy, r, start, sweep}) || !(r > 0) || sweep == 0) return false;
  kind_ = kKindArc;
  p0_ = {cx, cy};
  r_ = r;
  a0_ = start;
  sw_ = ClampSweep(sweep);
  return true;
}

// start and sweep are parametric angles, measured before the rotation and before the axes stretch
// the circle, not the polar angles of the points. a may be smaller than b. r_ holds a, so an arc
// and the first axis of an ellipse share a field.
bool EngineElement::Define(double cx, double cy, double a, double b, double rotation, double start,
                           double sweep) {
  Clear();
  if (!AllFinite({cx, cy, a, b, rotation, start, sweep}) || !(a > 0) || !(b > 0) || sweep == 0) {
    return false;
  }
  kind_ = kKindEllipse;
  p0_ = {cx, cy};
  r_ = a;
  b_ = b;
  rot_ = rotation;
  a0_ = start;
  sw_ = ClampSweep(sweep);
  return true;
}

// The text argument replaces the string carried in attrs. Height zero is accepted, a negative one
// is not. attrs and text are read after Clear, so they must not refer to this element's own data.
bool EngineElement::Define(const EngineTextAttributes& attrs, std::string_view text, int font) {
  Clear();
  if (!attrs.IsFinite() || attrs.Height() < 0) return false;
  kind_ = kKindText;
  Extra& e = MutableExtra();
  e.text = attrs;
  e.text.SetText(std::string(text));
  e.font = font;
  // The anchor is kept twice, here for Evaluate and in the attributes for the text box; SetX and
  // SetY update both.
  p0_ = {attrs.X(), attrs.Y()};
  CountData();
  return true;
}

// Data with fewer than two control points is taken as a curve given by its fit points and
// interpolated first. The path is built and checked before data is moved away, and the kind is set
// only after that, so a curve element always has a valid path.
bool EngineElement::DefineSpline(EngineSplineData data) {
  Clear();
  for (double v : data.knots) {
    if (!std::isfinite(v)) return false;
  }
  if (data.control_points.size() < 2 && !InterpolateFitPoints(data)) return false;
  auto path = std::make_shared<const SplinePath>(data);
  if (!path->Valid()) return false;
  kind_ = kKindSpline;
  Extra& e = MutableExtra();
  e.spline = std::move(data);
  e.path = std::move(path);
  CountData();
  return true;
}

bool EngineElement::DefineDimension(EngineDimensionData data) {
  Clear();
  if (!IsFinite(data.text_point) || !AllFinite({data.text_height, data.text_angle, data.angle,
                                                data.leader_length, data.measurement})) {
    return false;
  }
  for (Vec2 p : data.points) {
    if (!IsFinite(p)) return false;
  }
  for (const EngineElement& part : data.parts) {
    // A dimension inside a dimension is refused, so Extents, Transformed and CountData recurse one
    // level at most.
    if (part.IsEmpty() || part.Kind() == kKindDimension) return false;
  }
  for (const EngineDimensionSolid& s : data.solids) {
    for (Vec2 p : s.corners) {
      if (!IsFinite(p)) return false;
    }
  }
  kind_ = kKindDimension;
  // Has to come before the move on the next line, which takes data away.
  p0_ = data.text_point;
  MutableExtra().dimension = std::move(data);
  CountData();
  return true;
}

// ---- fields --------------------------------------------------------------------------------

int EngineElement::SubKind() const {
  return kind_ == kKindDimension ? extra_->dimension.sub_kind : 0;
}

// Moves the reference point of the kinds that have a single one: the centre for arcs and ellipses,
// the anchor for texts. Lines, free curves and dimensions ignore the call, as does any kind given
// a non-finite value.
void EngineElement::SetX(double x) {
  if (!std::isfinite(x)) return;
  switch (kind_) {
    case kKindPoint:
    case kKindArc:
    case kKindEllipse:
      p0_.x = x;
      break;
    case kKindText:
      p0_.x = x;
      // MutableExtra first detaches the text from copies that share it, so that they stay where
      // they are.
      MutableExtra().text.SetX(x);
      break;
    default:
      break;
  }
}

void EngineElement::SetY(double y) {
  if (!std::isfinite(y)) return;
  switch (kind_) {
    case kKindPoint:
    case kKindArc:
    case kKindEllipse:
      p0_.y = y;
      break;
    case kKindText:
      p0_.y = y;
      MutableExtra().text.SetY(y);
      break;
    default:
      break;
  }
}

// The four end setters work on lines only and ignore other kinds and non-finite values. They do
// not stop the ends from meeting, so a line can reach length zero; Tangent then gives the zero
// vector and ParameterOf kHugeValue.
void EngineElement::SetStartX(double v) {
  if (kind_ == kKindLine && std::isfinite(v)) p0_.x = v;
}
void EngineElement::SetStartY(double v) {
  if (kind_ == kKindLine && std::isfinite(v)) p0_.y = v;
}
void EngineElement::SetEndX(double v) {
  if (kind_ == kKindLine && std::isfinite(v)) p1_.x = v;
}
void EngineElement::SetEndY(double v) {
  if (kind_ == kKindLine && std::isfinite(v)) p1_.y = v;
}

double EngineElement::ShapeParam1() const { return kind_ == kKindEllipse ? r_ : 0.0; }
double EngineElement::ShapeParam2() const { return kind_ == kKindEllipse ? b_ : 0.0; }
double EngineElement::ShapeParam3() const { return kind_ == kKindEllipse ? rot_ : 0.0; }

// The reference points into the shared data and should not be kept across a change to this
// element.
const std::string& EngineElement::TextString() const {
  if (kind_ == kKindText) return extra_->text.Text();
  if (kind_ == kKindDimension) return extra_->dimension.text;
  return EmptyString();
}

const EngineTextAttributes& EngineElement::TextAttributes() const {
  return kind_ == kKindText ? extra_->text : EmptyTextAttributes();
}

int EngineElement::FontIndex() const { return kind_ == kKindText ? extra_->font : 0; }

const EngineSplineData* EngineElement::Spline() const {
  return kind_ == kKindSpline ? &extra_->spline : nullptr;
}

const EngineDimensionData* EngineElement::Dimension() const {
  return kind_ == kKindDimension ? &extra_->dimension : nullptr;
}

// ---- evaluation ----------------------------------------------------------------------------

namespace {

// phi is the parametric angle: the point is taken on the unrotated ellipse, turned by rot and then
// moved to the centre. With a = 2, b = 1, rot = pi / 2 and phi = 0 it is c + (0, 2).
Vec2 EllipsePoint(Vec2 c, double a, double b, double rot, double phi) {
  const double ca = std::cos(rot);
  const double sa = std::sin(rot);
  const double x = a * std::cos(phi);
  const double y = b * std::sin(phi);
  return {c.x + x * ca - y * sa, c.y + x * sa + y * ca};
}

// Derivative of the ellipse point with respect to phi.
Vec2 EllipseDerivative(double a, double b, double rot, double phi) {
  const double ca = std::cos(rot);
  const double sa = std::sin(rot);
  const double x = -a * std::sin(phi);
  const double y = b * std::cos(phi);
  return {x * ca - y * sa, x * sa + y * ca};
}

// Calls line(a, b) and curve(ta, tb) for the parts of the piece t0 -> t1 (t0 <= t1) of a free
// curve, in order: its straight continuation before the start, its part on the curve and its
// straight continuation past the end.
template <typename Line, typename Curve>
void ForContinuedParts(double t0, double t1, const SplinePath& path, const Line& line,
                       const Curve& curve) {
  // For t0 = -0.5 and t1 = 1.5 this gives a line from -0.5 to 0, the curve from 0 to 1 and a line
  // from 1 to 1.5. A range wholly outside 0..1 gives one line, because min and max cut at the
  // range's own end.
  if (t0 < 0) line(path.Point(t0), path.Point(std::min(t1, 0.0)));
  if (t1 > 0 && t0 < 1) curve(std::max(t0, 0.0), std::min(t1, 1.0));
  if (t1 > 1) line(path.Point(std::max(t0, 1.0)), path.Point(t1));
}

}  // namespace

// t = 0 is the start and t = 1 the end. Values outside run on: a line along itself, an arc or
// ellipse round its full circle, a free curve straight ahead. Points, texts and dimensions give
// their reference point for any t.
Vec2 EngineElement::Evaluate(double t) const {
  switch (kind_) {
    case kKindPoint:
    case kKindText:
    case kKindDimension:
      return p0_;
    case kKindLine:
      // The ends come back exactly as stored, so a joint compares equal to what was written.
      if (t == 0.0) return p0_;
      if (t == 1.0) return p1_;
      return p0_ + (p1_ - p0_) * t;
    case kKindArc:
      return PolarPoint(p0_, r_, a0_ + t * sw_);
    case kKindEllipse:
      return EllipsePoint(p0_, r_, b_, rot_, a0_ + t * sw_);
    case kKindSpline:
      return extra_->path->Point(t);
    default:
      return {};
  }
}

// Unit direction of growing t, so a negative sweep turns it round. It is the zero vector for kinds
// without a direction and for a line whose ends coincide.
Vec2 EngineElement::Tangent(double t) const {
  switch (kind_) {
    case kKindLine:
      return Unit(p1_ - p0_);
    case kKindArc: {
      const double a = a0_ + t * sw_;
      const double s = sw_ < 0 ? -1.0 : 1.0;
      return {-std::sin(a) * s, std::cos(a) * s};
    }
    case kKindEllipse:
      return Unit(EllipseDerivative(r_, b_, rot_, a0_ + t * sw_) * (sw_ < 0 ? -1.0 : 1.0));
    case kKindSpline:
      return extra_->path->Tangent(t);
    default:
      return {};
  }
}

// Texts answer to 0..8, the points of their box, and dimensions to 10, the text point. Any other
// combination returns an empty element, which callers have to check for.
EngineElement EngineElement::Vertex(int k) const {
  EngineElement out;
  if (kind_ == kKindText && k >= 0 && k <= 8) {
    const Vec2 v = TextBoxVertices(extra_->text)[static_cast<std::size_t>(k)];
    out.Define(v.x, v.y);
  } else if (kind_ == kKindDimension && k == 10) {
    out.Define(p0_.x, p0_.y);
  }
  return out;
}

EngineElement EngineElement::PointAt(double t) const {
  EngineElement out;
  if (kind_ != kKindEmpty && std::isfinite(t)) {
    const Vec2 p = Evaluate(t);
    out.Define(p.x, p.y);
  }
  return out;
}

// The direction comes back packed as a point element whose x and y are the vector's components.
// For a point, text or dimension that is (0, 0), not an empty element.
EngineElement EngineElement::DirectionAt(double t) const {
  EngineElement out;
  if (kind_ != kKindEmpty && std::isfinite(t)) {
    const Vec2 d = Tangent(t);
    out.Define(d.x, d.y);
  }
  return out;
}

// ---- measures ------------------------------------------------------------------------------

namespace {

// Arc length of an ellipse between parametric angles (Simpson's rule on the speed).
double EllipseArcLength(double a, double b, double phi0, double phi1) {
  const double span = phi1 - phi0;
  if (span == 0) return 0.0;
  if (!std::isfinite(span)) return kHugeValue;
  if (std::fabs(span) > kTwoPi) {
    // Whole turns by the perimeter, then the rest.
    const double turns = std::floor(std::fabs(span) / kTwoPi);
    const double rest = std::fabs(span) - turns * kTwoPi;
    return turns * EllipseArcLength(a, b, 0.0, kTwoPi) + EllipseArcLength(a, b, phi0, phi0 + rest);
  }
  // 512 steps for a full turn, 128 for a quarter and never fewer than 8. Simpson's rule weighs the
  // steps in pairs, so the count must be even.
  int n = static_cast<int>(std::ceil(std::fabs(span) / kTwoPi * kEllipseSegments));
  n = std::max(n, 8);
  if (n % 2) ++n;
  const double h = span / n;
  auto speed = [&](double phi) { return std::hypot(a * std::sin(phi), b * std::cos(phi)); };
  double sum = speed(phi0) + speed(phi1);
  for (int i = 1; i < n; ++i) sum += speed(phi0 + i * h) * (i % 2 ? 4 : 2);
  // h is negative when the angle runs backwards; a length is not.
  return std::fabs(sum * h / 3);
}

}  // namespace

// Never negative, and t0 and t1 may come in either order. For curves it relies on the path's
// parameter advancing evenly with arc length, so that equal steps of t cover equal lengths;
// ellipses lack this and are integrated.
double EngineElement::Length(double t0, double t1) const {
  const double dt = std::fabs(t1 - t0);
  switch (kind_) {
    case kKindLine:
      return dt * Distance(p0_, p1_);
    case kKindArc:
      return dt * r_ * std::fabs(sw_);
    case kKindEllipse:
      return EllipseArcLength(r_, b_, a0_ + t0 * sw_, a0_ + t1 * sw_);
    case kKindSpline:
      return dt * extra_->path->Length();
    default:
      return 0.0;
  }
}

double EngineElement::ParameterOf(double t0, int dir, double dist) const {
  if (!std::isfinite(t0) || !std::isfinite(dist) || (dir != 1 && dir != -1)) return kHugeValue;
  const double signed_dist = dir * dist;
  double speed = 0.0;  // length per unit of t (constant except for ellipses)
  switch (kind_) {
    case kKindLine:
      speed = Distance(p0_, p1_);
      break;
    case kKindArc:
      speed = r_ * std::fabs(sw_);
      break;
    case kKindSpline:
      speed = extra_->path->Length();
      break;
    case kKindEllipse: {
      // Whole turns first, then bisection on Length(base, t) = rest within one turn.
      if (signed_dist == 0) return t0;
      const double step = signed_dist > 0 ? 1.0 : -1.0;
      const double target = std::fabs(signed_dist);
      // One full turn in units of t: 4 for a quarter ellipse. Whole turns are skipped at once
      // because they return to the same point, which leaves less than one turn to search.
      const double turn_t = kTwoPi / std::fabs(sw_);
      const double per_turn = EllipseArcLength(r_, b_, 0, kTwoPi);
      const double turns = std::floor(target / per_turn);
      if (!(per_turn > 0) || turns > 1e6) return kHugeValue;
      const double base = t0 + step * turns * turn_t;
      const double rest = target - turns * per_turn;
      double lo = 0.0;
      double hi = 1.0;
      // The length grows steadily with mid, so halving finds it. 80 halvings shrink the bracket
      // below what a double can resolve near 1; the count bounds the loop without a tolerance.
      for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        if (Length(base, base + step * mid * turn_t) < rest) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      return base + step * (lo + hi) / 2 * turn_t;
    }
    default:
      return kHugeValue;
  }
  if (!(speed > 0)) return kHugeValue;
  return t0 + signed_dist / speed;
}

EngineElement EngineElement::PartBetween(double t1, double t2) const {
  EngineElement out;
  if (!std::isfinite(t1) || !std::isfinite(t2) || t1 == t2) return out;
  switch (kind_) {
    case kKindLine: {
      const Vec2 a = Evaluate(t1);
      const Vec2 b = Evaluate(t2);
      if (a == b) return out;
      out.Define(a.x, a.y, b.x, b.y);
      break;
    }
    case kKindArc:
      out.Define(p0_.x, p0_.y, r_, a0_ + t1 * sw_, (t2 - t1) * sw_);
      break;
    case kKindEllipse:
      out.Define(p0_.x, p0_.y, r_, b_, rot_, a0_ + t1 * sw_, (t2 - t1) * sw_);
      break;
    case kKindSpline: {
      const SplinePath& path = *extra_->path;
      const double lo = std::min(t1, t2);
      const double hi = std::max(t1, t2);
      if (lo >= 0 && hi <= 1) {
        out.DefineSpline(path.Piece(t1, t2));
        break;
      }
      // Running on past an end: the curve's points close enough that the piece keeps to it
      // within a millionth of its length, and the straight continuation.
      EngineSplineData piece;
      piece.degree = 1;
      std::vector<Vec2>& pts = piece.control_points;
      ForContinuedParts(
          lo, hi, path,
          [&](Vec2 a, Vec2 b) {
            pts.insert(pts.end(), {a, b});
          },
          [&](double a, double b) {
            const std::vector<Vec2> run = path.Flattened(a, b, path.Length() * 1e-6);
            pts.insert(pts.end(), run.begin(), run.end());
          });
      // Neighbouring parts both contain the point where they meet; the exact repeats are dropped.
      pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
      // The points were gathered from lo to hi, since ForContinuedParts needs ascending
      // parameters, so the asked direction is restored here.
      if (t1 > t2) std::reverse(pts.begin(), pts.end());
      out.DefineSpline(std::move(piece));
      break;
    }
    default:
      break;
  }
  return out;
}

namespace {

// Integral x dy - y dx over a straight piece (twice the area term).
double ChordCross(Vec2 a, Vec2 b) { return Cross(a, b); }

// First-moment terms of a straight piece a -> b.
Vec2 ChordMoments(Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return {dy / 2 * (a.x * a.x + a.x * dx + dx * dx / 3),
          -dx / 2 * (a.y * a.y + a.y * dy + dy * dy / 3)};
}

// Points of the piece t0 -> t1 of an element, fine enough for quadrature of curves.
std::vector<Vec2> PiecePoints(const EngineElement& el, double t0, double t1, int segments) {
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    out.push_back(el.Evaluate(t0 + (t1 - t0) * i / segments));
  }
  return out;
}

}  // namespace

// Half the integral of x dy - y dx along the piece. The terms of a closed outline, taken in order,
// add up to its area, positive when it runs counterclockwise. A single term depends on where the
// origin lies and means nothing alone.
double EngineElement::AreaTerm(double t0, double t1) const {
  switch (kind_) {
    case kKindLine:
      return ChordCross(Evaluate(t0), Evaluate(t1)) / 2;
    case kKindArc: {
      const Vec2 d = Evaluate(t1) - Evaluate(t0);
      // Measured from the centre the piece covers r^2 times the angle, and the cross product
      // accounts for the centre's offset from the origin. For a full unit circle d vanishes and pi
      // remains. The ellipse uses a b in place of r^2.
      return (Cross(p0_, d) + r_ * r_ * (t1 - t0) * sw_) / 2;
    }
    case kKindEllipse: {
      const Vec2 d = Evaluate(t1) - Evaluate(t0);
      return (Cross(p0_, d) + r_ * b_ * (t1 - t0) * sw_) / 2;
    }
    case kKindSpline: {
      // ForContinuedParts wants ascending parameters; running a piece backwards only changes the
      // sign.
      if (t0 > t1) return -AreaTerm(t1, t0);
      const SplinePath& path = *extra_->path;
      double sum = 0.0;
      ForContinuedParts(
          t0, t1, path, [&](Vec2 a, Vec2 b) { sum += ChordCross(a, b) / 2; },
          [&](double a, double b) { sum += path.Integrals(a, b)[0]; });
      return sum;
    }
    default:
      return 0.0;
  }
}

// The companion of AreaTerm for first moments, with the same rule: add the terms round a closed
// outline, and a piece taken backwards counts negative.
Vec2 EngineElement::PairTermValue(double t0, double t1) const {
  switch (kind_) {
    case kKindLine:
      return ChordMoments(Evaluate(t0), Evaluate(t1));
    case kKindArc: {
      const double th0 = a0_ + t0 * sw_;
      const double th1 = a0_ + t1 * sw_;
      const double cx = p0_.x;
      const double cy = p0_.y;
      const double r = r_;
      // Antiderivatives of the powers of cosine and sine that appear when x = cx + r cos and y =
      // cy + r sin are squared and multiplied by dy or dx. Over a full turn just the squared terms
      // survive, each giving pi, so mx becomes cx pi r^2: centre times area.
      auto int_cos = [](double a) { return std::sin(a); };
      auto int_cos2 = [](double a) { return a / 2 + std::sin(2 * a) / 4; };
      auto int_cos3 = [](double a) { return std::sin(a) - std::pow(std::sin(a), 3) / 3; };
      auto int_sin = [](double a) { return -std::cos(a); };
      auto int_sin2 = [](double a) { return a / 2 - std::sin(2 * a) / 4; };
      auto int_sin3 = [](double a) { return -std::cos(a) + std::pow(std::cos(a), 3) / 3; };
      const double mx =
          r / 2 *
          (cx * cx * (int_cos(th1) - int_cos(th0)) + 2 * cx * r * (int_cos2(th1) - int_cos2(th0)) +
           r * r * (int_cos3(th1) - int_cos3(th0)));
      const double my =
          r / 2 *
          (cy * cy * (int_sin(th1) - int_sin(th0)) + 2 * cy * r * (int_sin2(th1) - int_sin2(th0)) +
           r * r * (int_sin3(th1) - int_sin3(th0)));
      return {mx, my};
    }
    case kKindSpline: {
      if (t0 > t1) return PairTermValue(t1, t0) * -1.0;
      const SplinePath& path = *extra_->path;
      Vec2 sum;
      ForContinuedParts(
          t0, t1, path, [&](Vec2 a, Vec2 b) { sum = sum + ChordMoments(a, b); },
          [&](double a, double b) {
            const std::array<double, 3> v = path.Integrals(a, b);
            sum = sum + Vec2{v[1], v[2]};
          });
      return sum;
    }
    case kKindEllipse: {
      const int segments =
          static_cast<int>(std::clamp(std::fabs((t1 - t0) * sw_) / kTwoPi * 4096, 16.0, 65536.0));
      const std::vector<Vec2> pts = PiecePoints(*this, t0, t1, segments);
      Vec2 sum;
      for (std::size_t i = 1; i < pts.size(); ++i) sum = sum + ChordMoments(pts[i - 1], pts[i]);
      return sum;
    }
    default:
      return {};
  }
}

// acc is a running sum stored as a point element. If it is not a point yet it starts at (0, 0), so
// a caller can begin with an empty element; a point passed in by mistake is added to, not reset.
void EngineElement::PairTerm(EngineElement& acc, double t0, double t1) const {
  const Vec2 add = PairTermValue(t0, t1);
  if (acc.Kind() != kKindPoint) acc.Define(0.0, 0.0);
  acc.Define(acc.X() + add.x, acc.Y() + add.y);
}

// ---- predicates ----------------------------------------------------------------------------

namespace {

// Offset of angle a from the start a0 in the direction of the sweep, in [0, 2 pi).
double SweepOffset(double a, double a0, double sw) {
  const double d = sw >= 0 ? a - a0 : a0 - a;
  return NormalizeAngle(d);
}

}  // namespace

// The distance to an ellipse can have several local minima, so even samples over the range first
// find the right one, a search between the neighbours of the best sample narrows it, and Newton
// steps refine it.
double EngineElement::NearestEllipseParameter(Vec2 p, double t_lo, double t_hi) const {
  const int n = std::max(64, static_cast<int>(std::fabs((t_hi - t_lo) * sw_) / kTwoPi * 1024));
  double best = kHugeValue;
  int best_i = 0;
  for (int i = 0; i <= n; ++i) {
    const double d = Distance(p, Evaluate(t_lo + (t_hi - t_lo) * i / n));
    if (d < best) {
      best = d;
      best_i = i;
    }
  }
  const double step = (t_hi - t_lo) / n;
  const double lo = std::max(t_lo, t_lo + (best_i - 1) * step);
  const double hi = std::min(t_hi, t_lo + (best_i + 1) * step);
  const double t = NearestByTernarySearch(p, lo, hi, [this](double u) { return Evaluate(u); });
  // Newton steps on the foot condition (P - p) . P' = 0 polish the bracketed minimum.
  double phi = a0_ + t * sw_;
  for (int i = 0; i < 8; ++i) {
    const Vec2 q = EllipsePoint(p0_, r_, b_, rot_, phi);
    const Vec2 d1 = EllipseDerivative(r_, b_, rot_, phi);
    const Vec2 d2 = p0_ - q;  // second derivative of an ellipse point
    const double g = Dot(q - p, d1);
    const double dg = Dot(d1, d1) + Dot(q - p, d2);
    // A Newton step heads for a minimum only where the second derivative is positive; elsewhere
    // the searched value stands. A step that would move farther from p is dropped as well.
    if (!(dg > 0)) break;
    const double next = phi - g / dg;
    if (Distance(p, EllipsePoint(p0_, r_, b_, rot_, next)) > Distance(p, q)) break;
    phi = next;
  }
  // The Newton steps do not know the ends of the range, so the result is brought back inside. The
  // division relies on sw_ never being zero, which Define ensures.
  return std::clamp((phi - a0_) / sw_, std::min(t_lo, t_hi), std::max(t_lo, t_hi));
}

double EngineElement::NearestSplineParameter(Vec2 p) const {
  return kind_ == kKindSpline ? extra_->path->Nearest(p) : 0.0;
}

// The tolerance is taken from the size of the coordinates involved, because rounding errors grow
// with them; a fixed one would be too strict far from the origin. Texts and dimensions are never
// on a point.
bool EngineElement::PassesThrough(Vec2 p) const {
  if (!IsFinite(p)) return false;
  switch (kind_) {
    case kKindPoint:
      return Distance(p, p0_) <= OnElementTolerance(std::max(Magnitude(p), Magnitude(p0_)));
    case kKindLine: {
      const double tol =
          OnElementTolerance(std::max({Magnitude(p), Magnitude(p0_), Magnitude(p1_)}));
      const Vec2 d = p1_ - p0_;
      return SegmentWithin(p, p0_, d, Dot(d, d), tol);
    }
    case kKindArc: {
      const double tol = OnElementTolerance(std::max(Magnitude(p), Magnitude(p0_) + r_));
      const double d = Distance(p, p0_);
      if (std::fabs(d - r_) > tol) return false;
      if (std::fabs(sw_) >= kTwoPi) return true;
      const double off = SweepOffset(std::atan2(p.y - p0_.y, p.x - p0_.x), a0_, sw_);
      // The distance tolerance expressed as an angle. A point a hair before the start has an
      // offset just under 2 pi rather than below zero, hence the second test on the next line.
      const double slack = tol / r_;
      return off <= std::fabs(sw_) + slack || off >= kTwoPi - slack;
    }
    case kKindSpline: {
      const double tol = OnElementTolerance(std::max(Magnitude(p), Magnitude(StartPoint())));
      return WithinDistance(p, extra_->path->NearestPoint(p), tol);
    }
    case kKindEllipse: {
      const double tol =
          OnElementTolerance(std::max(Magnitude(p), Magnitude(p0_) + std::max(r_, b_)));
      return Distance(p, Evaluate(NearestEllipseParameter(p, 0.0, 1.0))) <= tol;
    }
    default:
      return false;
  }
}

// Takes point elements only; the anchor of a text is not tested even though it is stored in the
// same field.
bool EngineElement::PassesThrough(const EngineElement& point, bool /*unused*/) const {
  if (point.Kind() != kKindPoint) return false;
  return PassesThrough(point.p0_);
}

// A full sweep decides for arcs and ellipses. A free curve counts as closed when its ends meet
// within tolerance, however they are oriented. A line is never closed, even at length zero.
bool EngineElement::IsClosed() const {
  switch (kind_) {
    case kKindArc:
    case kKindEllipse:
      return std::fabs(sw_) >= kTwoPi;
    case kKindSpline: {
      const Vec2 a = extra_->path->Point(0.0);
      const Vec2 b = extra_->path->Point(1.0);
      return Distance(a, b) <= OnElementTolerance(std::max(Magnitude(a), Magnitude(b)));
    }
    default:
      return false;
  }
}

std::optional<EngineElement> EngineElement::Normalized() const {
  if (kind_ == kKindEmpty) return std::nullopt;
  return *this;
}

// ---- extents -------------------------------------------------------------------------------

std::optional<EngineBox> EngineElement::Extents() const {
  switch (kind_) {
    case kKindPoint:
      return EngineBox::Around(p0_);
    case kKindLine: {
      EngineBox box = EngineBox::Around(p0_);
      box.Add(p1_);
      return box;
    }
    case kKindArc:
    case kKindEllipse: {
      EngineBox box = EngineBox::Around(StartPoint());
      box.Add(EndPoint());
      // Parameters where x or y is extreme: quadrant angles for arcs; for ellipses the angles
      // where the derivative of x or y vanishes.
      double cands[4];
      if (kind_ == kKindArc) {
        cands[0] = 0;
        cands[1] = kPi / 2;
        cands[2] = kPi;
        cands[3] = 3 * kPi / 2;
      } else {
        const double ca = std::cos(rot_);
        const double sa = std::sin(rot_);
        // Setting the derivative of x to zero gives tan phi = -b sin(rot) / (a cos(rot)), and that
        // of y gives b cos(rot) / (a sin(rot)). atan2 copes with zero denominators, and the
        // opposite extreme lies pi further on.
        cands[0] = std::atan2(-b_ * sa, r_ * ca);
        cands[1] = cands[0] + kPi;
        cands[2] = std::atan2(b_ * ca, r_ * sa);
        cands[3] = cands[2] + kPi;
      }
      const bool full = std::fabs(sw_) >= kTwoPi;
      for (double c : cands) {
        // Extreme angles count only where the sweep passes them. For a half circle from 0 to pi
        // the angle 3 pi / 2 is left out, so the box ends at the centre's height.
        if (full || SweepOffset(c, a0_, sw_) <= std::fabs(sw_)) {
          box.Add(kind_ == kKindArc ? PolarPoint(p0_, r_, c) : EllipsePoint(p0_, r_, b_, rot_, c));
        }
      }
      return box;
    }
    case kKindSpline:
      return extra_->path->Extents();
    case kKindText: {
      const auto v = TextBoxVertices(extra_->text);
      EngineBox box = EngineBox::Around(v[0]);
      box.Add(v[2]);
      box.Add(v[6]);
      box.Add(v[8]);
      return box;
    }
    case kKindDimension: {
      const EngineDimensionData& d = extra_->dimension;
      // Starting from the text point gives a dimension without parts or solids a box as well.
      EngineBox box = EngineBox::Around(p0_);
      ForEachDimensionPart(
          d, DimensionPartVisitor{[&](const EngineElement& part) {
                                    if (const std::optional<EngineBox> b = part.Extents()) {
                                      box.Add(b->min);
                                      box.Add(b->max);
                                    }
                                  },
                                  [&](const EngineDimensionSolid& s) {
                                    for (Vec2 p : s.corners) box.Add(p);
                                  }});
      return box;
    }
    default:
      return std::nullopt;
  }
}

// Both outputs stay untouched when the element has no extents.
bool EngineElement::GetExtents(EngineElement& min_point, EngineElement& max_point,
                               int /*unused_group*/, bool /*unused*/) const {
  const auto box = Extents();
  if (!box) return false;
  min_point.Define(box->min.x, box->min.y);
  max_point.Define(box->max.x, box->max.y);
  return true;
}

// ---- transforms ----------------------------------------------------------------------------

namespace {

// 2x2 decomposition M = Rot(alpha) diag(s1, s2) Rot(theta), s1 >= |s2| (s2 < 0 for a mirror).
struct Decomposed {
  double alpha, s1, s2, theta;
};

// Finds the three factors without iteration. diag(2, 3) gives s1 = 3, s2 = 2, alpha = pi / 2 and
// theta = -pi / 2: the longer axis comes first and the rotations swap the axes back. s1 s2 equals
// the determinant, so a negative s2 marks a mirror.
Decomposed Decompose(double m00, double m01, double m10, double m11) {
  const double e = (m00 + m11) / 2;
  const double f = (m00 - m11) / 2;
  const double g = (m10 + m01) / 2;
  const double h = (m10 - m01) / 2;
  const double q = std::hypot(e, h);
  const double r = std::hypot(f, g);
  const double a1 = std::atan2(g, f);
  const double a2 = std::atan2(h, e);
  return {(a2 + a1) / 2, q + r, q - r, (a2 - a1) / 2};
}

}  // namespace

// Returns a new element and leaves this one alone. The result is empty if the matrix is not finite
// or if an arc or ellipse is squashed flat, so callers have to check it.
EngineElement EngineElement::Transformed(const EngineMatrix& m) const {
  EngineElement out;
  if (!m.IsFinite()) return out;
  switch (kind_) {
    case kKindPoint: {
      const Vec2 p = m.Apply(p0_);
      out.Define(p.x, p.y);
      return out;
    }
    case kKindLine: {
      const Vec2 a = m.Apply(p0_);
      const Vec2 b = m.Apply(p1_);
      out.Define(a.x, a.y, b.x, b.y);
      return out;
    }
    case kKindArc:
    case kKindEllipse: {
      const double a = r_;
      const double b = kind_ == kKindArc ? r_ : b_;
      const double rot = kind_ == kKindArc ? 0.0 : rot_;
      // Ellipse point = c + M (cos phi, sin phi) with M = L Rot(rot) diag(a, b).
      const double cr = std::cos(rot);
      const double sr = std::sin(rot);
      const Vec2 col0 = m.ApplyLinear({a * cr, a * sr});
      const Vec2 col1 = m.ApplyLinear({-b * sr, b * cr});
      const Decomposed d = Decompose(col0.x, col1.x, col0.y, col1.y);
      const Vec2 c = m.Apply(p0_);
      if (!(std::fabs(d.s2) > 1e-12 * d.s1)) return out;  // collapsed to a line
      double start = a0_ + d.theta;
      double sweep = sw_;
      // Axis lengths must be positive, so the mirror moves into the angles: cos is the same for
      // -phi and sin changes sign. Start and sweep are negated together, which also reverses the
      // running direction.
      if (d.s2 < 0) {
        start = -start;
        sweep = -sweep;
      }
      const double b2 = std::fabs(d.s2);
      // An arc stays an arc while both axes agree to one part in 1e12. A circle has no axis
      // direction, so the rotation alpha goes into the start angle. Under uneven scaling it
      // becomes an ellipse.
      if (kind_ == kKindArc && std::fabs(d.s1 - b2) <= 1e-12 * d.s1) {
        out.Define(c.x, c.y, d.s1, start + d.alpha, sweep);
      } else {
        out.Define(c.x, c.y, d.s1, b2, d.alpha, start, sweep);
      }
      return out;
    }
    case kKindSpline: {
      EngineSplineData s = extra_->spline;
      // Moving the control points moves the whole curve, since knots and weights do not change
      // under such a map. The fit points go along to keep the data consistent.
      for (Vec2& p : s.control_points) p = m.Apply(p);
      for (Vec2& p : s.fit_points) p = m.Apply(p);
      out.DefineSpline(std::move(s));
      return out;
    }
    case kKindText: {
      EngineTextAttributes t = extra_->text;
      const Vec2 anchor = m.Apply(p0_);
      const Vec2 dir = m.ApplyLinear({std::cos(t.Angle()), std::sin(t.Angle())});
      // The root of the area factor, one size for both directions: scaling by 2 and 8 makes the
      // text 4 times as high. The letters themselves are not stretched or mirrored.
      const double scale = std::sqrt(std::fabs(m.Determinant()));
      t.SetX(anchor.x);
      t.SetY(anchor.y);
      if (Norm(dir) > 0) t.SetAngle(std::atan2(dir.y, dir.x));
      t.SetHeight(t.Height() * scale);
      out.Define(t, t.Text(), extra_->font);
      return out;
    }
    case kKindDimension: {
      EngineDimensionData dd = extra_->dimension;
      dd.text_point = m.Apply(dd.text_point);
      for (Vec2& p : dd.points) p = m.Apply(p);
      ForEachDimensionPart(
          dd, DimensionPartVisitor{[&](EngineElement& part) { part = part.Transformed(m); },
                                   [&](EngineDimensionSolid& s) {
                                     for (Vec2& p : s.corners) p = m.Apply(p);
                                   }});
      const Vec2 dir = m.ApplyLinear({std::cos(dd.text_angle), std::sin(dd.text_angle)});
      if (Norm(dir) > 0) dd.text_angle = std::atan2(dir.y, dir.x);
      const Vec2 along = m.ApplyLinear({std::cos(dd.angle), std::sin(dd.angle)});
      if (Norm(along) > 0) dd.angle = std::atan2(along.y, along.x);
      dd.leader_length *= std::sqrt(std::fabs(m.Determinant()));
      dd.text_height *= std::sqrt(std::fabs(m.Determinant()));
      out.DefineDimension(std::move(dd));
      return out;
    }
    default:
      return out;
  }
}

// Meant for numeric work at a fixed fineness, at least 8 segments per turn. Texts yield the closed
// outline of their box, dimensions just their text point and an empty element no points.
std::vector<Vec2> EngineElement::Polyline(int segments_per_turn) const {
  std::vector<Vec2> out;
  segments_per_turn = std::max(segments_per_turn, 8);
  switch (kind_) {
    case kKindPoint:
      out.push_back(p0_);
      break;
    case kKindLine:
      out = {p0_, p1_};
      break;
    case kKindArc:
    case kKindEllipse: {
      const int n =
          std::max(2, static_cast<int>(std::ceil(std::fabs(sw_) / kTwoPi * segments_per_turn)));
      out.reserve(static_cast<std::size_t>(n) + 1);
      for (int i = 0; i <= n; ++i) out.push_back(Evaluate(static_cast<double>(i) / n));
      break;
    }
    case kKindSpline: {
      // As fine as the arcs of the same size: chords of n per turn on a circle of radius r
      // stray about 5 r / n^2.
      const EngineBox& box = extra_->path->Extents();
      out = extra_->path->Flattened(Distance(box.min, box.max) * 2.5 /
                                    (static_cast<double>(segments_per_turn) * segments_per_turn));
      break;
    }
    case kKindText: {
      const auto v = TextBoxVertices(extra_->text);
      out = {v[0], v[2], v[8], v[6], v[0]};
      break;
    }
    case kKindDimension:
      out.push_back(p0_);
      break;
    default:
      break;
  }
  return out;
}

std::vector<Vec2> EngineElement::Flattened(double tolerance) const {
  switch (kind_) {
    case kKindArc:
    case kKindEllipse: {
      // The chords of a step h in the angle stray at most a (1 - cos(h / 2)) from an ellipse of
      // largest semi-axis a (it is the image of a circle of radius 1 under a map of norm a).
      const double a = kind_ == kKindArc ? r_ : std::max(r_, b_);
      // The upper limit keeps acos within its domain for tolerances larger than the curve, the
      // lower one keeps the divisor below from reaching zero. A unit circle with tolerance 0.01
      // gets 23 segments.
      const double ratio = std::clamp(tolerance / a, 1e-12, 1.0);
      const double n = std::ceil(std::fabs(sw_) / (2 * std::acos(1 - ratio)));
      const int segments = static_cast<int>(std::clamp(n, 2.0, 65536.0));
      std::vector<Vec2> out;
      out.reserve(static_cast<std::size_t>(segments) + 1);
      for (int i = 0; i <= segments; ++i)
        out.push_back(Evaluate(static_cast<double>(i) / segments));
      return out;
    }
    case kKindSpline:
      return extra_->path->Flattened(tolerance);
    default:
      // Straight kinds have no chord error, so the tolerance plays no part.
      return Polyline();
  }
}

// Builds a text element for a dimension whose parts bring no text of their own. It is empty when
// there is nothing to write or when a part is already a text, which would otherwise show the label
// twice.
EngineElement DimensionLabel(const EngineDimensionData& d) {
  EngineElement label;
  if (d.text.empty()) return label;
  for (const EngineElement& part : d.parts) {
    if (part.Kind() == kKindText) return label;
  }
  EngineTextAttributes t;
  t.SetX(d.text_point.x);
  t.SetY(d.text_point.y);
  // Data without a positive height still gets a readable label.
  t.SetHeight(d.text_height > 0 ? d.text_height : 2.5);
  t.SetAngle(d.text_angle);
  t.SetFormat(MakeTextFormat(1, 1, 0));
  t.SetLength(static_cast<int>(platform::Len(d.text)));
  t.SetText(d.text);
  label.Define(t, d.text, 1);
  return label;
}

EngineElement MakeElement(double x, double y) {
  EngineElement e;
  e.Define(x, y);
  return e;
}

// Compares the stored values exactly, without tolerance. Two descriptions of the same shape, such
// as a line with its ends swapped or a circle with another start angle, are not equal. The
// prepared path is left out because it follows from the curve data.
bool operator==(const EngineElement& a, const EngineElement& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case kKindEmpty:
      return true;
    case kKindPoint:
      return a.p0_ == b.p0_;
    case kKindLine:
      return a.p0_ == b.p0_ && a.p1_ == b.p1_;
    case kKindArc:
      return a.p0_ == b.p0_ && a.r_ == b.r_ && a.a0_ == b.a0_ && a.sw_ == b.sw_;
    case kKindEllipse:
      return a.p0_ == b.p0_ && a.r_ == b.r_ && a.b_ == b.b_ && a.rot_ == b.rot_ && a.a0_ == b.a0_ &&
             a.sw_ == b.sw_;
    case kKindText:
      return a.extra_->text == b.extra_->text && a.extra_->font == b.extra_->font;
    case kKindSpline:
      return a.extra_->spline == b.extra_->spline;
    case kKindDimension:
      return a.extra_->dimension == b.extra_->dimension;
    default:
      return false;
  }
}

}  // namespace zelvart::engine
