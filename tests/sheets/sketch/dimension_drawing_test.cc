// Dimensions in sketch cells, as the drawing receives them.
#include "sheets/sketch/dimension_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/constants.h"
#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Drawn = std::vector<std::string>;

// Checks a single dimension as the elements it adds: the line, two extension lines, two end dots
// and the label. Each test notes the element count before drawing, so that only the new elements
// are compared.
class DimensionTest : public testing::SketchTest {};

TEST_F(DimensionTest, RightToLeftWithExtensionsDownwards) {
  const std::int32_t before = doc.ElementCount();
  // The extension angle is turned from the line's own direction: 180 plus 90 degrees points down,
  // so the extensions end at y = -5.
  DrawDimension(100, 0, 0, 0, "100", 5, 2, engine::kPi / 2, 1, 5);
  EXPECT_EQ(DrawnSince(before),
            (Drawn{"L 100,0 0,0", "L 100,0 100,-5", "L 0,0 0,-5", "A 100,0 0.2 0 360",
                   "A 0,0 0.2 0 360", "T 100 50,-2 180 2 0.75 1 0"}));
}

TEST_F(DimensionTest, LabelSizeFollowsTheLayoutAndScale) {
  struct Case {
    int layout;
    double scale;
    std::string label;
  };
  // Layout 7 has a label height of 2.5 against 2 on layout 5. Scale 2 doubles that to 5 but leaves
  // the label's position alone.
  for (const Case& c : {Case{7, 1, "T 5 5,1 0 2.5 0.68 1 0"}, Case{5, 1, "T 5 5,1 0 2 0.75 1 0"},
                        Case{7, 2, "T 5 5,1 0 5 0.68 1 0"}}) {
    SCOPED_TRACE(c.layout);
    const std::int32_t before = doc.ElementCount();
    DrawDimension(0, 0, 10, 0, "5", 1, 1, -engine::kPi / 2, c.scale, c.layout);
    const Drawn drawn = DrawnSince(before);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[5], c.label);
  }
}

TEST_F(DimensionTest, ShortLinesAndOtherTargetsDrawNothing) {
  std::int32_t before = doc.ElementCount();
  DrawDimension(0, 0, 0.09, 0, "x", 1, 1, 0, 1, 5);
  EXPECT_TRUE(DrawnSince(before).empty());
  // The limit is inclusive: 0.1 is drawn in full, 0.09 not at all.
  DrawDimension(0, 0, 0.1, 0, "x", 1, 1, 0, 1, 5);
  EXPECT_EQ(DrawnSince(before).size(), 6u);
  SetTarget("ｴｸｾﾙ");
  before = doc.ElementCount();
  DrawDimension(0, 0, 10, 0, "x", 1, 1, 0, 1, 5);
  EXPECT_TRUE(DrawnSince(before).empty());
}

}  // namespace
}  // namespace zelvart
