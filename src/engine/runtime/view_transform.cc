// World <-> screen mapping and zoom/pan arithmetic.
#include "engine/runtime/view_transform.h"

#include <algorithm>
#include <cmath>

namespace zelvart::engine {
namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

ViewTransform::ViewTransform(int width, int height, double centre_x, double centre_y,
                             double scale) {
  // Both setters check their input: a size below 1 becomes 1, and a centre or scale that Set
  // refuses leaves the default centre and scale.
  SetWindowSize(width, height);
  Set(centre_x, centre_y, scale);
}

void ViewTransform::SetWindowSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void ViewTransform::Set(double centre_x, double centre_y, double scale) {
  if (!Finite(centre_x) || !Finite(centre_y) || !Finite(scale) || scale <= 0) return;
  centre_x_ = centre_x;
  centre_y_ = centre_y;
  scale_ = std::clamp(scale, kMinScale, kMaxScale);
}

WorldPoint ViewTransform::ToWorld(double screen_x, double screen_y) const {
  // Screen y grows downwards and drawing y upwards, hence the minus here and in ToScreenExact.
  return {centre_x_ + (screen_x - width_ / 2.0) / scale_,
          centre_y_ - (screen_y - height_ / 2.0) / scale_};
}

WorldPoint ViewTransform::ToScreenExact(double x, double y) const {
  return {width_ / 2.0 + (x - centre_x_) * scale_, height_ / 2.0 - (y - centre_y_) * scale_};
}

ScreenPoint ViewTransform::ToScreen(double x, double y) const {
  WorldPoint s = ToScreenExact(x, y);
  auto to_int = [](double v) {
    if (!Finite(v)) return 0;
    return static_cast<int>(std::clamp(std::lround(v), -2000000000L, 2000000000L));
  };
  return {to_int(s.x), to_int(s.y)};
}

bool ViewTransform::Fit(double x1, double y1, double x2, double y2, double margin) {
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2) || !Finite(margin)) return false;
  double w = std::fabs(x2 - x1);
  double h = std::fabs(y2 - y1);
  double cx = (x1 + x2) / 2;
  double cy = (y1 + y2) / 2;
  // The margin counts on both sides: 0.05 makes a width of 100 into 110. A negative margin counts
  // as 0.
  w *= 1 + 2 * std::max(margin, 0.0);
  h *= 1 + 2 * std::max(margin, 0.0);
  double scale = scale_;
  if (w > 0 || h > 0) {
    double sx = w > 0 ? width_ / w : kMaxScale;
    double sy = h > 0 ? height_ / h : kMaxScale;
    scale = std::min(sx, sy);
  }
  Set(cx, cy, scale);
  return true;
}

bool ViewTransform::ZoomAt(double x, double y, double factor) {
  if (!Finite(x) || !Finite(y) || !Finite(factor) || factor <= 0) return false;
  double new_scale = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  // The factor that really applies once the scale is clamped; with the requested one, the point
  // would drift at the scale limits. From centre 500 and scale 1, factor 2 at x = 100 moves the
  // centre to 300: the offset is (100 - 500) * 1 = (100 - 300) * 2 = -400 pixels both times.
  double actual = new_scale / scale_;
  // Keep (x, y) fixed on screen: centre moves towards it by (1 - 1/actual).
  Set(x + (centre_x_ - x) / actual, y + (centre_y_ - y) / actual, new_scale);
  return true;
}

bool ViewTransform::Pan(double x1, double y1, double x2, double y2) {
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return false;
  // The centre moves against the vector, so that the content moves along it.
  Set(centre_x_ - (x2 - x1), centre_y_ - (y2 - y1), scale_);
  return true;
}

}  // namespace zelvart::engine
