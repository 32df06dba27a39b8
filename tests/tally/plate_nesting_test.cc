// Nesting of records, inner elements with their category flags, and contained elements.
#include "tally/plate_nesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool Has(const std::vector<std::int32_t>& v, std::int32_t id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

TEST_F(TallyTest, HolesCutoutsMarksAndOtherLoopsInsideAPlate) {
  StandardPlate(builder);  // records 0 outline, 1 bolt hole, 2 slot
  const std::int32_t hole = builder.ids()[4];
  const std::int32_t bevel_circle = builder.Circle({100, 20}, 5, kBevel);   // record 3
  builder.Polygon({{170, 80}, {180, 80}, {180, 90}, {170, 90}}, kMarking);  // record 4
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(result.PlateCount(), 5);
  EXPECT_THAT(Record(0).HoleList, ElementsAre(1, 2, 4));
  for (const int i : {1, 2, 3, 4}) EXPECT_EQ(Record(i).ParentIndex, 0) << i;
  EXPECT_TRUE(result.IsPlate(0, kOutline));
  EXPECT_FALSE(result.IsPlate(1, kOutline));
  // The bevel circle is no hole: its element becomes an inner element and sets the flag.
  EXPECT_TRUE(Has(Record(0).InnerElementIds, bevel_circle));
  EXPECT_EQ(Record(0).HasBevel, 1);
  EXPECT_FALSE(Has(Record(0).InnerElementIds, hole));
  EXPECT_TRUE(Has(Record(0).ContainedElementIds, hole));
  EXPECT_TRUE(Has(Record(0).ContainedElementIds, bevel_circle));
  // The plate's own sides lie on its loop and are not contained in it.
  EXPECT_FALSE(Has(Record(0).ContainedElementIds, builder.ids()[0]));
  // Records that are not plates get no texts and no elements.
  EXPECT_THAT(Record(1).InnerElementIds, IsEmpty());
  EXPECT_THAT(Record(1).ContainedElementIds, IsEmpty());
  EXPECT_EQ(Record(1).PartName, "");
}

TEST_F(TallyTest, PlateInsideAPlate) {
  builder.Polygon({{0, 0}, {1000, 0}, {1000, 600}, {0, 600}}, kOutline);  // record 0
  builder.SetPlacement({0, false, {100, 100}});
  StandardPlate(builder);                                     // records 1 outline, 2 hole, 3 slot
  boxes.Expect("警告", "部品名が重複する", ui::Answer::kNo);  // both plates read "G1"
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(1).ParentIndex, -1);
  EXPECT_EQ(Record(2).ParentIndex, 1);  // the container with the highest index
  EXPECT_THAT(Record(0).HoleList, ElementsAre(2, 3));
  EXPECT_THAT(Record(1).HoleList, ElementsAre(2, 3));
  // Texts are not used up; an inner element goes to the lowest-index plate only.
  EXPECT_EQ(Record(0).PartName, "G1");
  EXPECT_EQ(Record(1).PartName, "G1");
  EXPECT_EQ(state.duplicate_name_groups, "0,1");
  EXPECT_EQ(Record(0).InnerElementIds.size(), 4u);
  EXPECT_THAT(Record(1).InnerElementIds, IsEmpty());
  // Contained elements go to the largest plate holding them.
  EXPECT_EQ(Record(0).ContainedElementIds.size(), builder.ids().size() - 4);

  // Layout 10: the inner loop is no plate (and so has no name of its own).
  settings.layout_number = 10;
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(1).ParentIndex, 0);
  EXPECT_FALSE(result.IsPlate(1, kOutline));
}

TEST_F(TallyTest, EqualAreasDoNotNestButHolesInHolesDo) {
  builder.Polygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, kOutline);  // 0
  builder.Circle({0, 0}, 10, kBoltHole);                                            // 1
  builder.Circle({15, 0}, 10, kBoltHole);  // 2: first point (25, 0) is outside circle 1
  builder.Circle({15, 0}, 5, kBoltHole);   // 3: inside circle 2, outside circle 1
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_THAT(Record(0).HoleList, ElementsAre(1, 2, 3));
  EXPECT_THAT(Record(1).HoleList, IsEmpty());  // circle 2's first point lies in 1: equal areas
  EXPECT_THAT(Record(2).HoleList, ElementsAre(3));
  EXPECT_EQ(Record(3).ParentIndex, 2);
}

TEST_F(TallyTest, InnerElementFlagsByColour) {
  StandardPlate(builder);
  const std::int32_t plating = builder.Line({10, 10}, {30, 10}, kPlating);
  const std::int32_t shot = builder.Arc({100, 80}, 5, 0, 90, kShot);
  builder.Line({300, 10}, {330, 10}, kHoleColour);  // outside every plate
  // A dimension whose text middle lies on the outline: inner (boundary counts) but not contained.
  const std::int32_t on_edge = builder.Dimension(2, {100, 0});
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(0).HasPlating, 1);
  EXPECT_EQ(Record(0).HasShot, 1);
  EXPECT_EQ(Record(0).HasHole, 0);
  EXPECT_EQ(Record(0).HasBevel, 0);
  EXPECT_TRUE(Has(Record(0).InnerElementIds, plating));
  EXPECT_TRUE(Has(Record(0).InnerElementIds, shot));
  EXPECT_TRUE(Has(Record(0).InnerElementIds, on_edge));
  EXPECT_FALSE(Has(Record(0).ContainedElementIds, on_edge));
  EXPECT_TRUE(Has(Record(0).ContainedElementIds, plating));

  // Bevel and hole sharing one colour: only the bevel flag.
  settings.hole_colour = kBevel;
  builder.Line({10, 30}, {30, 30}, kBevel);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(0).HasBevel, 1);
  EXPECT_EQ(Record(0).HasHole, 0);
}

TEST_F(TallyTest, PointsAndDimensionsAreContainedWhereTheyLie) {
  StandardPlate(builder);  // plate 0, 200 x 100
  builder.Polygon({{500, 0}, {1500, 0}, {1500, 1000}, {500, 1000}}, kOutline);  // plate 1
  const std::int32_t point = builder.Point({10, 10}, kTextColour);
  const std::int32_t far_point = builder.Point({-50, -50}, kTextColour);
  const std::int32_t dim2 = builder.Dimension(2, {30, 30});
  const std::int32_t dim1 = builder.Dimension(1, {40, 40});
  boxes.Expect("警告", "寸法線 は処理対象外です!!", ui::Answer::kOk);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  // Not the largest plate of the run: the plate they lie in.
  EXPECT_TRUE(Has(Record(0).ContainedElementIds, point));
  EXPECT_TRUE(Has(Record(0).ContainedElementIds, dim2));
  for (const int plate : {0, 1, 2, 3}) {
    EXPECT_FALSE(Has(Record(plate).ContainedElementIds, far_point));
    EXPECT_FALSE(Has(Record(plate).ContainedElementIds, dim1));
  }
  EXPECT_FALSE(Has(Record(1).ContainedElementIds, point));
}

TEST(ContainedTestPointsTest, ByKind) {
  engine::EngineElement line, arc, point;
  line.Define(0, 0, 10, 0);
  arc.Define(0, 0, 5, 0, engine::kPi / 2);
  point.Define(3, 4);
  const std::vector<Vec2> l = ContainedTestPoints(line);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_NEAR(l[0].x, 0.1, 1e-12);
  EXPECT_NEAR(l[1].x, 9.9, 1e-12);
  const std::vector<Vec2> a = ContainedTestPoints(arc);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NEAR(a[2].y, 5, 1e-12);
  EXPECT_EQ(ContainedTestPoints(point).size(), 1u);
  engine::EngineElement circle;
  circle.Define(0, 0, 5, 0, 2 * engine::kPi);
  EXPECT_EQ(ContainedTestPoints(circle).size(), 2u);
  EXPECT_NEAR(InnerTestPoint(line)->x, 0.01, 1e-12);
}

}  // namespace
}  // namespace zelvart::tally_testing
