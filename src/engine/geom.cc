// Matrix arithmetic and the angle / length helpers.
#include "engine/geom.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"

namespace zelvart::engine {

// Builds and applies 2x3 affine matrices and supplies length, angle and clipping helpers that work
// on their arguments alone. Rotation and Scaling fold the centre into the translation column, so a
// single Apply turns or scales about it and leaves the centre in place.
EngineMatrix EngineMatrix::Rotation(double angle, Vec2 centre) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c, -s, centre.x - c * centre.x + s * centre.y,
          s, c,  centre.y - s * centre.x - c * centre.y};
}

EngineMatrix EngineMatrix::Scaling(double sx, double sy, Vec2 centre) {
  return {sx, 0, centre.x - sx * centre.x, 0, sy, centre.y - sy * centre.y};
}

void EngineMatrix::SetItem(int row, int col, double value) {
  if (row < 0 || row > 1 || col < 0 || col > 2) return;
  m_[row][col] = value;
}

double EngineMatrix::Item(int row, int col) const {
  if (row < 0 || row > 1 || col < 0 || col > 2) return 0.0;
  return m_[row][col];
}

Vec2 EngineMatrix::Apply(Vec2 p) const {
  return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2], m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2]};
}

Vec2 EngineMatrix::ApplyLinear(Vec2 v) const {
  return {m_[0][0] * v.x + m_[0][1] * v.y, m_[1][0] * v.x + m_[1][1] * v.y};
}

bool EngineMatrix::IsFinite() const {
  for (const auto& row : m_) {
    for (double v : row) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

// The product takes both matrices to have a third row (0, 0, 1), which is why this matrix's own
// translation is added in the last column.
EngineMatrix EngineMatrix::operator*(const EngineMatrix& o) const {
  const auto& a = m_;
  const auto& b = o.m_;
  return {a[0][0] * b[0][0] + a[0][1] * b[1][0],
          a[0][0] * b[0][1] + a[0][1] * b[1][1],
          a[0][0] * b[0][2] + a[0][1] * b[1][2] + a[0][2],
          a[1][0] * b[0][0] + a[1][1] * b[1][0],
          a[1][0] * b[0][1] + a[1][1] * b[1][1],
          a[1][0] * b[0][2] + a[1][1] * b[1][2] + a[1][2]};
}

double MeasureAt(double x, double y, double /*unused*/) { return std::hypot(x, y); }

double AngleBetween(double ux, double uy, double vx, double vy) {
  if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) return 0.0;
  const double cross = ux * vy - uy * vx;
  const double dot = ux * vx + uy * vy;
  double a = std::atan2(cross, dot);
  // atan2 returns -pi for a cross of negative zero with a negative dot; opposite directions must
  // give +pi to stay in (-pi, pi].
  if (a <= -kPi) a = kPi;
  return a;
}

double NormalizeValue(double value) { return value < 0 ? -1.0 : 1.0; }

double NormalizeAngle(double angle) {
  if (!std::isfinite(angle)) return angle;
  double a = std::fmod(angle, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  // A tiny negative angle such as -1e-20 plus 2 pi rounds to 2 pi itself, which lies outside the
  // range.
  if (a >= 2 * kPi) a = 0.0;
  return a;
}

// Keeps the part of a + d * t with t from t0 to t1; each box side can raise t0 or lower t1. From
// (0, 0) to (10, 0) with x in 2..6 and y in -1..1, t0 becomes 0.2 and t1 0.6, so the ends are (2,
// 0) and (6, 0).
bool ClipSegment(Vec2& a, Vec2& b, const EngineBox& box) {
  const Vec2 d = b - a;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const Vec2 start = a;
  if (t1 < 1.0) b = start + d * t1;
  if (t0 > 0.0) a = start + d * t0;
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

}  // namespace zelvart::engine
