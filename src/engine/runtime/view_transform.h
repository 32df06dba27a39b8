// The world <-> screen mapping of one drawing view: centre, scale and window size, with the zoom
// and pan operations. Pure; EngineViewControl wraps it for a document.
#pragma once

namespace zelvart::engine {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct WorldPoint {
  double x = 0;
  double y = 0;
};

// Screen pixels grow to the right and downwards from the top-left corner of the view; drawing
// units grow to the right and upwards.
class ViewTransform {
 public:
  static constexpr double kMinScale = 1e-9;  // pixels per drawing unit
  static constexpr double kMaxScale = 1e9;

  ViewTransform() = default;
  ViewTransform(int width, int height, double centre_x, double centre_y, double scale);

  int width() const { return width_; }
  int height() const { return height_; }
  double centre_x() const { return centre_x_; }
  double centre_y() const { return centre_y_; }
  double scale() const { return scale_; }

  // Resizes the window keeping the centre and scale. Sizes below 1 pixel are taken as 1.
  void SetWindowSize(int width, int height);
  // Sets centre and scale directly (scale clamped; non-finite values ignored).
  void Set(double centre_x, double centre_y, double scale);

  WorldPoint ToWorld(double screen_x, double screen_y) const;
  WorldPoint ToWorld(ScreenPoint p) const { return ToWorld(p.x, p.y); }
  // Exact screen position and the rounded pixel.
  WorldPoint ToScreenExact(double x, double y) const;
  ScreenPoint ToScreen(double x, double y) const;

  // Fits the rectangle (corners in any order) into the window with `margin` (a fraction of the
  // rectangle size on each side). An empty rectangle (both sides zero) only centres on it; false
  // when any value is not finite.
  bool Fit(double x1, double y1, double x2, double y2, double margin = 0.0);
  // Scales by `factor` (> 1 zooms in) keeping the drawing point (x, y) at the same screen
  // position. false (no change) for a factor that is not finite and positive.
  bool ZoomAt(double x, double y, double factor);
  // Moves the content so that what was shown at (x1, y1) is shown where (x2, y2) was.
  bool Pan(double x1, double y1, double x2, double y2);

 private:
  int width_ = 1000;
  int height_ = 700;
  double centre_x_ = 500;
  double centre_y_ = 350;
  double scale_ = 1.0;
};

}  // namespace zelvart::engine
