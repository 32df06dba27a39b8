// View transform: round trips, zoom window in any corner order, zoom at a point, pan.
#include "engine/runtime/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvart::engine {
namespace {

TEST(ViewTransformTest, WorldScreenRoundTripAndOrientation) {
  ViewTransform v(800, 600, 100, 50, 2.5);
  for (auto [x, y] : {std::pair{100.0, 50.0}, {-3.25, 7.5}, {1e5, -1e5}, {0.0, 0.0}}) {
    WorldPoint s = v.ToScreenExact(x, y);
    WorldPoint w = v.ToWorld(s.x, s.y);
    EXPECT_NEAR(w.x, x, 1e-9 * std::max(1.0, std::fabs(x)));
    EXPECT_NEAR(w.y, y, 1e-9 * std::max(1.0, std::fabs(y)));
  }
  EXPECT_EQ(v.ToScreen(100, 50), (ScreenPoint{400, 300}));  // the centre is mid-window
  EXPECT_EQ(v.ToScreen(102, 50), (ScreenPoint{405, 300}));  // x to the right
  EXPECT_EQ(v.ToScreen(100, 52), (ScreenPoint{400, 295}));  // y upwards on screen
}

TEST(ViewTransformTest, ZoomWindowTakesCornersInAnyOrder) {
  const double corners[4][4] = {
      {0, 0, 400, 100}, {400, 100, 0, 0}, {0, 100, 400, 0}, {400, 0, 0, 100}};
  for (const auto& c : corners) {
    ViewTransform v(800, 600, 0, 0, 1);
    ASSERT_TRUE(v.Fit(c[0], c[1], c[2], c[3]));
    EXPECT_DOUBLE_EQ(v.centre_x(), 200);
    EXPECT_DOUBLE_EQ(v.centre_y(), 50);
    EXPECT_DOUBLE_EQ(v.scale(), 2.0);  // width limits: 800 px / 400 units
    // The whole window is visible.
    EXPECT_EQ(v.ToScreen(0, 50).x, 0);
    EXPECT_EQ(v.ToScreen(400, 50).x, 800);
  }
}

TEST(ViewTransformTest, DegenerateAndNonFiniteInputLeavesTheViewAlone) {
  ViewTransform v(800, 600, 10, 20, 3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(v.Fit(nan, 0, 1, 1));
  EXPECT_FALSE(v.ZoomAt(0, 0, 0));
  EXPECT_FALSE(v.ZoomAt(0, 0, -2));
  EXPECT_FALSE(v.ZoomAt(0, 0, std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(v.Pan(0, 0, nan, 0));
  EXPECT_DOUBLE_EQ(v.centre_x(), 10);
  EXPECT_DOUBLE_EQ(v.centre_y(), 20);
  EXPECT_DOUBLE_EQ(v.scale(), 3);
  // A single point only centres.
  EXPECT_TRUE(v.Fit(5, 5, 5, 5));
  EXPECT_DOUBLE_EQ(v.centre_x(), 5);
  EXPECT_DOUBLE_EQ(v.scale(), 3);
  // A line fits along its length.
  EXPECT_TRUE(v.Fit(0, 0, 0, 300));
  EXPECT_DOUBLE_EQ(v.scale(), 2);
}

TEST(ViewTransformTest, ZoomAtKeepsThePointUnderTheCursorAndPanMovesContent) {
  ViewTransform v(800, 600, 0, 0, 1);
  ScreenPoint before = v.ToScreen(120, -40);
  ASSERT_TRUE(v.ZoomAt(120, -40, 1.5));
  EXPECT_DOUBLE_EQ(v.scale(), 1.5);
  EXPECT_EQ(v.ToScreen(120, -40), before);
  ASSERT_TRUE(v.ZoomAt(120, -40, 0.5));
  EXPECT_DOUBLE_EQ(v.scale(), 0.75);
  EXPECT_EQ(v.ToScreen(120, -40), before);

  ScreenPoint at_p2 = v.ToScreen(30, -5);
  ASSERT_TRUE(v.Pan(10, 10, 30, -5));
  EXPECT_EQ(v.ToScreen(10, 10), at_p2);  // the content at p1 now shows where p2 was
}

}  // namespace
}  // namespace zelvart::engine
