// Catalogue sketches as the drawing receives them: the frame with its cuts, chamfer labels,
// dimensions of unequal cuts and the overall sizes.
#include "sheets/sketch/shape_sketch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Drawn = std::vector<std::string>;
using Codes = std::array<std::string, 4>;

// Each test hands four corner codes and a size text to DrawShapeSketch and compares the added
// elements, in drawing order, with expected strings. Sketch does the drawing, and DrawnSince turns
// the new elements into text while checking their colour and line type. The cases pin down the
// scaling of cuts, their labels and dimensions, the overall sizes, and an output target for which
// nothing is drawn.
class ShapeSketchTest : public testing::SketchTest {
 protected:
  Drawn Sketch(const Codes& codes, const std::string& sizes, double scale = 1) {
    const std::int32_t before = doc.ElementCount();
    DrawShapeSketch(0, 0, scale, codes, sizes, 1.0, 7);
    return DrawnSince(before);
  }
};

// A 25 by 8 frame centred on the insertion point, anticlockwise from the bottom left.
const Drawn kFrame = {"L -12.5,-4 12.5,-4", "L 12.5,-4 12.5,4", "L 12.5,4 -12.5,4",
                      "L -12.5,4 -12.5,-4"};

TEST_F(ShapeSketchTest, WorkedExample) {
  // The longest leg among all cuts is drawn 2 units long and the others in proportion: 20 becomes
  // 2, so 10 becomes 1 and 5 becomes 0.5.
  EXPECT_EQ(Sketch({"20,10", "90:0", "5,5", "90:0"}, "800,450"),
            (Drawn{"L -12.5,-4 12,-4", "L 12,-4 12.5,-3.5", "L 12.5,-3.5 12.5,4",
                   "L 12.5,4 -10.5,4", "L -10.5,4 -12.5,3", "L -12.5,3 -12.5,-4",
                   // corner 3: equal legs
                   "T 5C 12.5,-4 0 2.5 0.68 1 2",
                   // corner 1: 20 along the top, 10 down the left edge
                   "L -12.5,6 -10.5,6", "L -12.5,6 -12.5,4.25", "L -10.5,6 -10.5,4.25",
                   "A -12.5,6 0.2 0 360", "A -10.5,6 0.2 0 360", "T 20 -11.5,6.25 0 2.5 0.68 1 0",
                   "L -14.5,3 -14.5,4", "L -14.5,3 -12.75,3", "L -14.5,4 -12.75,4",
                   "A -14.5,3 0.2 0 360", "A -14.5,4 0.2 0 360", "T 10 -14.75,3.5 90 2.5 0.68 1 0",
                   // overall sizes
                   "T 800 0,4.5 0 4 0.6 1 0", "T 450 -18,0 90 4 0.6 1 0"}));
}

TEST_F(ShapeSketchTest, CornerCases) {
  struct Case {
    const char* caption;
    Codes codes;
    std::string sizes;
    Drawn expected;
  };
  Drawn square = kFrame;
  // 612.4 rounds down to 612, and the half in 300.5 rounds up to 301.
  square.insert(square.end(), {"T 612 0,4.5 0 4 0.6 1 0", "T 301 -18,0 90 4 0.6 1 0"});
  Drawn zero_legs = kFrame;
  zero_legs.push_back("T 100 0,4.5 0 4 0.6 1 0");
  // In the last case 100 is drawn as 2, so the legs 3 and 2 shrink to 0.06 and 0.04.
  const std::vector<Case> cases = {
      {"four square corners, sizes rounded",
       {"90:0", "90:0", "90:0", "90:0"},
       "612.4,300.5",
       square},
      {"cut legs of 0 are a square corner, a missing size writes nothing",
       {"0,0", "90:0", "0,0", "90:0"},
       "100",
       zero_legs},
      {"a tiny unequal cut has no dimensions; equal cuts each get their label",
       {"100,100", "3,2", "100,100", "90:0"},
       "",
       {"L -12.44,-4 10.5,-4", "L 10.5,-4 12.5,-2", "L 12.5,-2 12.5,4", "L 12.5,4 -10.5,4",
        "L -10.5,4 -12.5,2", "L -12.5,2 -12.5,-3.96", "L -12.5,-3.96 -12.44,-4",
        "T 100C 12.5,-4 0 2.5 0.68 1 2", "T 100C -12.5,4 0 2.5 0.68 1 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(Sketch(c.codes, c.sizes), c.expected);
  }
}

TEST_F(ShapeSketchTest, ScaleAndOutputTarget) {
  const Drawn drawn = Sketch({"90:0", "90:0", "5,5", "90:0"}, "800,450", 2);
  // Four sides, one cut, one label and two sizes; stopping here on another count keeps the indexes
  // below in range.
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(drawn[0], "L -25,-8 21,-8");  // the only cut: its legs drawn 2 units (4) long
  EXPECT_EQ(drawn[5], "T 5C 25,-8 0 5 0.68 1 2");
  EXPECT_EQ(drawn[6], "T 800 0,9 0 8 0.6 1 0");
  SetTarget("ｴｸｾﾙ");
  EXPECT_TRUE(Sketch({"20,10", "90:0", "5,5", "90:0"}, "800,450").empty());
}

}  // namespace
}  // namespace zelvart
