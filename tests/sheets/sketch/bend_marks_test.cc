// The crossings of the lines inside a plate and the cross marks of a bend line among them.
#include "sheets/sketch/bend_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using testing::From;
using testing::Vec2;

class BendMarksTest : public testing::SketchTest {};

TEST_F(BendMarksTest, BendMarks) {
  const std::int32_t p = NewPlate();
  // A line with a cross of two short strokes near each end; an X of two lines; three lines of
  // one length through one point; a line ending on another.
  AddInnerLine(p, {10, 50}, {190, 50});
  for (double x : {20.0, 180.0}) {
    AddInnerLine(p, {x - 3, 47}, {x + 3, 53});
    AddInnerLine(p, {x - 3, 53}, {x + 3, 47});
  }
  AddInnerLine(p, {250, 10}, {270, 30});
  AddInnerLine(p, {250, 30}, {270, 10});
  for (double deg : {0.0, 60.0, 120.0}) {
    AddInnerLine(p, From({300, 150}, deg, 10), From({300, 150}, deg + 180, 10));
  }
  AddInnerLine(p, {100, 150}, {100, 100});
  AddInnerLine(p, {100, 100}, {150, 100});
  const std::vector<LineCrossing> crossings = FindLineCrossings(doc, Plate(p).InnerElementIds);
  ASSERT_EQ(crossings.size(), 4u);
  EXPECT_EQ(crossings[0].pairs, 6);
  EXPECT_EQ(crossings[2].pairs, 2);
  EXPECT_EQ(crossings[3].pairs, 6);
  const std::vector<engine::Vec2> marks = FindBendMarks(doc, Plate(p).InnerElementIds);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0].x, 20, 1e-9);
  EXPECT_NEAR(marks[1].x, 180, 1e-9);
}

}  // namespace
}  // namespace zelvart
