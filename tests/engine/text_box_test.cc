// Tests of the text box points: the level-text path without trigonometry gives exactly the
// points of the rotated frame.
#include "engine/text_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/text_format.h"

namespace zelvart::engine {
namespace {

// Comparing bytes tells 0.0 from -0.0 and lets a NaN match a NaN of the same bits, neither of
// which == would do.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

TEST(TextBoxTest, PointsAreTheRotatedFrameBitForBitAtEveryAngle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double angle : {0.0, -0.0, 1e-300, -1e-300, 1.0, 3.141592653589793 / 2, nan}) {
    for (const int h : {0, 1, 2}) {
      EngineTextAttributes t;
      t.SetX(-12.5);
      t.SetY(7.25);
      t.SetHeight(3.5);
      t.SetAngle(angle);
      t.SetText("ｶﾞ PL12 枚");
      // The two alignments run in opposite directions, so the pairs tried are (0,2), (1,1) and
      // (2,0).
      t.SetFormat(MakeTextFormat(h, 2 - h));
      const TextBoxSize size = MeasureTextBox(t);
      const std::array<Vec2, 9> got = TextBoxVertices(t);
      const double c = std::cos(angle);
      const double s = std::sin(angle);
      for (int k = 0; k < 9; ++k) {
        // Column k % 3 is counted from the alignment point in half lengths: h = 2 gives -length,
        // -length/2 and 0. The integer difference meets a double before the halving, so nothing is
        // truncated.
        const double lx = (k % 3 - h) * size.length / 2;
        const double ly = (k / 3 - (2 - h)) * size.height / 2;
        // Keep this order of operations, since regrouping the sums can change the last bit.
        const Vec2 want{t.X() + lx * c - ly * s, t.Y() + lx * s + ly * c};
        EXPECT_TRUE(SameBits(got[k].x, want.x) && SameBits(got[k].y, want.y))
            << "angle " << angle << " vertex " << k << ": " << got[k].x << "," << got[k].y
            << " against " << want.x << "," << want.y;
      }
    }
  }
}

}  // namespace
}  // namespace zelvart::engine
