// Bend diagrams as the drawing receives them.
#include "sheets/sketch/bend_diagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Drawn = std::vector<std::string>;

// Draws a bend diagram into the fixture's drawing and compares the elements it added, as strings
// in drawing order. Diagram fixes the position and the other settings, so the tests vary only the
// two legs and the base length.
class BendDiagramTest : public testing::SketchTest {
 protected:
  Drawn Diagram(double leg1, double leg2, double base) {
    const std::int32_t before = doc.ElementCount();
    DrawBendDiagram(100, 100, 16, leg1, leg2, base, 1, 1, 5);
    return DrawnSince(before);
  }
};

TEST_F(BendDiagramTest, WorkedExample) {
  // The list holds six outline lines, six elements for the horizontal dimension, six for the
  // vertical one, and four for the angle mark. The strip is 0.63 thick, as in 84 to 84.63.
  EXPECT_EQ(Diagram(150, 80, 150),
            (Drawn{"L 93,84 103.5,84",         "L 103.5,84 103.5,91.3",
                   "L 103.5,91.3 102.87,91.3", "L 102.87,91.3 102.87,84.63",
                   "L 102.87,84.63 93,84.63",  "L 93,84.63 93,84",
                   "L 93,79.9 103.5,79.9",     "L 93,79.9 93,83.5",
                   "L 103.5,79.9 103.5,83.5",  "A 93,79.9 0.2 0 360",
                   "A 103.5,79.9 0.2 0 360",   "T 150(基準) 98.25,80.4 0 2 0.75 1 0",
                   "L 107.6,84 107.6,91.3",    "L 107.6,84 104,84",
                   "L 107.6,91.3 104,91.3",    "A 107.6,84 0.2 0 360",
                   "A 107.6,91.3 0.2 0 360",   "T 80 107.1,87.65 90 2 0.75 1 0",
                   "A 102.87,84.63 3.1 90 90", "A 99.77,84.63 0.2 0 360",
                   "A 102.87,87.73 0.2 0 360", "T 90° 96.7,85.3 0 2 0.75 0 0"}));
}

TEST_F(BendDiagramTest, WhichLegGoesWhere) {
  struct Case {
    double leg1, leg2, base;
    std::string horizontal, vertical;
  };
  // The longer leg lies horizontally whichever argument it comes in. A base of 0 marks neither
  // leg, while 100 marks both 100 and 100.5.
  for (const Case& c :
       {Case{150, 80, 150, "150(基準)", "80"}, Case{80, 150, 150, "150(基準)", "80"},
        Case{150, 80, 0, "150", "80"}, Case{100, 100.5, 100, "100.5(基準)", "100(基準)"}}) {
    SCOPED_TRACE(c.horizontal);
    const Drawn drawn = Diagram(c.leg1, c.leg2, c.base);
    // Stops here on a short list, because entries 11 and 17 are read next.
    ASSERT_EQ(drawn.size(), 22u);
    EXPECT_EQ(drawn[11].substr(0, drawn[11].find(' ', 2)), "T " + c.horizontal);
    EXPECT_EQ(drawn[17].substr(0, drawn[17].find(' ', 2)), "T " + c.vertical);
  }
}

}  // namespace
}  // namespace zelvart
