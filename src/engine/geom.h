// Plane geometry values: vectors, the engine point, the 2x3 matrix, boxes, and the small angle
// and length helpers of the stretch rules.
#pragma once

#include <algorithm>
#include <cmath>

namespace zelvart::engine {

// A plain 2-D vector / position in drawing units.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend Vec2 operator/(Vec2 a, double s) { return {a.x / s, a.y / s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Norm(Vec2 a) { return std::hypot(a.x, a.y); }
inline double Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline Vec2 PolarPoint(Vec2 centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}
// Largest absolute coordinate, for relative tolerances: std::fmax(|x|, |y|), written out (both
// values are +0 or more, so only a not-a-number needs care: fmax takes the other value).
inline double Magnitude(Vec2 a) {
  const double x = std::fabs(a.x);
  const double y = std::fabs(a.y);
  return x < y || std::isnan(x) ? y : x;
}
inline bool IsFinite(Vec2 a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// Distance(a, b) <= tol, the same answer, mostly without the hypot. The sum of squares q of the
// differences is within a relative 4e-16 of the square of the exact distance H unless it
// underflows, and hypot is within one unit in the last place of H. So for 1e-100 < tol < 1e150
// (tol * tol normal): q <= tol^2 (1 - 1e-12) means H < tol (1 - 4e-13), so hypot <= tol; q >=
// tol^2 (1 + 1e-12) means H > tol (1 + 4e-13), so hypot > tol (an overflowing q: H > 1e154). An
// underflowing q means H < 1e-153 < tol. Anything else (near the bound, not-a-number, other
// tolerances) asks hypot.
inline bool WithinDistance(Vec2 a, Vec2 b, double tol) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  if (tol > 1e-100 && tol < 1e150) {
    const double q = dx * dx + dy * dy;
    const double t2 = tol * tol;
    if (q <= t2 * (1 - 1e-12)) return true;
    if (q >= t2 * (1 + 1e-12)) return false;
  }
  return std::hypot(dx, dy) <= tol;
}

// Whether p lies within tol of the segment that starts at a and runs along d (its end minus its
// start, len2 = Dot(d, d)): Distance to the segment's nearest point, or to a when the segment has
// no length, at most tol.
inline bool SegmentWithin(Vec2 p, Vec2 a, Vec2 d, double len2, double tol) {
  if (len2 == 0) return WithinDistance(p, a, tol);
  const double t = std::clamp(Dot(p - a, d) / len2, 0.0, 1.0);
  return WithinDistance(p, a + d * t, tol);
}

// The engine's point value (MakePoint, point-list items): X and Y read/write.
class EnginePoint {
 public:
  EnginePoint() = default;
  EnginePoint(double x, double y) : x_(x), y_(y) {}
  explicit EnginePoint(Vec2 v) : x_(v.x), y_(v.y) {}

  double X() const { return x_; }
  double Y() const { return y_; }
  void SetX(double x) { x_ = x; }
  void SetY(double y) { y_ = y; }
  Vec2 ToVec() const { return {x_, y_}; }

  friend bool operator==(const EnginePoint&, const EnginePoint&) = default;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
};

// Affine map of the plane as two rows: row 0 = (a, b, dx), row 1 = (c, d, dy);
// x' = a x + b y + dx, y' = c x + d y + dy. A new matrix is the identity.
class EngineMatrix {
 public:
  EngineMatrix() = default;
  EngineMatrix(double a, double b, double dx, double c, double d, double dy)
      : m_{{a, b, dx}, {c, d, dy}} {}

  static EngineMatrix Identity() { return {}; }
  static EngineMatrix Translation(double dx, double dy) { return {1, 0, dx, 0, 1, dy}; }
  // Rotation by `angle` (radians, counter-clockwise) about `centre`.
  static EngineMatrix Rotation(double angle, Vec2 centre = {});
  static EngineMatrix Scaling(double sx, double sy, Vec2 centre = {});

  // Row 0..1, column 0..2; other indices are ignored (SetItem) or read as 0 (Item).
  void SetItem(int row, int col, double value);
  double Item(int row, int col) const;

  Vec2 Apply(Vec2 p) const;
  // The linear part only (for directions).
  Vec2 ApplyLinear(Vec2 v) const;
  double Determinant() const { return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]; }
  bool IsFinite() const;
  // this * other: apply `other` first, then this.
  EngineMatrix operator*(const EngineMatrix& other) const;

  friend bool operator==(const EngineMatrix&, const EngineMatrix&) = default;

 private:
  double m_[2][3] = {{1, 0, 0}, {0, 1, 0}};
};

// Axis-aligned box (extents), min <= max when valid.
struct EngineBox {
  Vec2 min;
  Vec2 max;

  void Add(Vec2 p) {
    min.x = std::fmin(min.x, p.x);
    min.y = std::fmin(min.y, p.y);
    max.x = std::fmax(max.x, p.x);
    max.y = std::fmax(max.y, p.y);
  }
  static EngineBox Around(Vec2 p) { return {p, p}; }
  bool Overlaps(const EngineBox& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  friend bool operator==(const EngineBox&, const EngineBox&) = default;
};

// Clips the segment a-b to the box (Liang-Barsky). An end inside the box is kept exactly as it
// was; false when nothing of the segment is inside or a clipped end is not finite.
bool ClipSegment(Vec2& a, Vec2& b, const EngineBox& box);

// A region given by two corners (MakeRect(left, bottom, right, top)); corners kept as given.
struct EngineRect {
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
};

inline EngineRect MakeRect(double left, double bottom, double right, double top) {
  return {left, bottom, right, top};
}
inline EnginePoint MakePoint(double x, double y) { return {x, y}; }

// Length of the vector (x, y); 0 for the zero vector. The third argument is unused.
double MeasureAt(double x, double y, double unused = 0.0);
// Signed angle in radians from direction u to direction v, in (-pi, pi]; 0 when either is the
// zero vector.
double AngleBetween(double ux, double uy, double vx, double vy);
// Sign of a sweep: +1 for values >= 0, -1 for negative values.
double NormalizeValue(double value);
// Angle brought into [0, 2 pi).
double NormalizeAngle(double angle);

}  // namespace zelvart::engine
