// Joint repair: gaps around the tolerance, collinear and overshooting ends, line-arc and
// arc-arc joints, three ends at one point, colours, full circles, the arc sweep rule and undo.
#include "tally/joint_repair.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using engine::kPi;

// Returns a copy, so an element fetched before a repair keeps its old state for comparing
// afterwards. The id must exist in the document, as the result is dereferenced unchecked.
engine::EngineElement Get(const engine::EngineDocument& doc, std::int32_t id) {
  return *doc.GetElement(id);
}

// The rounding digits are one more than the decimals written: "0.05" has two and gives 3, while
// "1" and "2." have none and give 1. Blanks around the number are ignored. Empty text, text that
// is no number, zero and negative values all fall back to 0.1 with 2 digits.
TEST(ParseJointToleranceTest, ValueAndRoundingDigitsOrTheDefault) {
  const struct {
    const char* text;
    double value;
    int digits;
  } cases[] = {{"0.1", 0.1, 2},     {"0.05", 0.05, 3}, {"1", 1, 1},
               {" 0.25 ", 0.25, 3}, {"", 0.1, 2},      {"abc", 0.1, 2},
               {"0", 0.1, 2},       {"-0.5", 0.1, 2},  {"2.", 2, 1}};
  for (const auto& c : cases) {
    const JointTolerance t = ParseJointTolerance(c.text);
    EXPECT_EQ(t.value, c.value) << c.text;
    EXPECT_EQ(t.rounding_digits, c.digits) << c.text;
  }
}

class JointRepairTest : public ::testing::Test {
 protected:
  // Covers what the builder has added up to this call, so a test draws everything first. The
  // tolerance "0.1" brings 2 rounding digits, so gaps are compared in hundredths.
  JointRepairStats Repair() {
    return RepairJointErrors(doc, builder.ids(), ParseJointTolerance("0.1"), nullptr);
  }
  // Must stay declared before the builder, which keeps a reference to it.
  engine::EngineDocument doc;
  DrawingBuilder builder{doc};
};

TEST_F(JointRepairTest, GapsAroundTheToleranceAtARightAngle) {
  // Ends 0.104 apart round to 0.10 and are joined at the corner; 0.106 round to 0.11.
  const struct {
    double gap;
    bool joined;
  } cases[] = {{0.0, true}, {0.05, true}, {0.104, true}, {0.106, false}, {0.5, false}};
  for (const auto& c : cases) {
    // Each gap gets a fresh drawing, so that ends left by an earlier case cannot join with those
    // of this one.
    engine::EngineDocument d;
    DrawingBuilder b(d);
    const std::int32_t bottom = b.Line({0, 0}, {200 - c.gap, 0}, kOutline);
    const std::int32_t right = b.Line({200, 0}, {200, 100}, kOutline);
    const JointRepairStats s = RepairJointErrors(d, b.ids(), ParseJointTolerance("0.1"), nullptr);
    EXPECT_EQ(s.joints, c.joined ? 1 : 0) << c.gap;
    // The two lines cross at (200, 0), where the right one already starts. A join therefore moves
    // just the bottom line's end, and a gap too wide leaves it at 200 - gap.
    EXPECT_NEAR(Get(d, bottom).EndX(), c.joined ? 200 : 200 - c.gap, 1e-9) << c.gap;
    EXPECT_NEAR(Get(d, right).StartX(), 200, 1e-9) << c.gap;
  }
}

// Lines along one axis have no single crossing point to meet at, so the joint falls halfway
// between the ends: (100 + 100.05) / 2 = 100.025. The far ends must not move.
TEST_F(JointRepairTest, CollinearGapClosesAtItsMiddle) {
  const std::int32_t a = builder.Line({0, 0}, {100, 0}, kOutline);
  const std::int32_t b = builder.Line({100.05, 0}, {200, 0}, kOutline);
  Repair();
  EXPECT_NEAR(Get(doc, a).EndX(), 100.025, 1e-9);
  EXPECT_NEAR(Get(doc, b).StartX(), 100.025, 1e-9);
  EXPECT_NEAR(Get(doc, a).StartX(), 0, 1e-12);
  EXPECT_NEAR(Get(doc, b).EndX(), 200, 1e-12);
}

// The ends are 0.08 and 0.06 off the corner (200, 0) on different axes, so they lie 0.10 apart,
// right at the tolerance. Both move to the crossing point, not to the middle between them.
TEST_F(JointRepairTest, EndsNearTheCornerAreExtendedOrCutBackToIt) {
  const std::int32_t over = builder.Line({0, 0}, {200.08, 0}, kOutline);     // overshoot
  const std::int32_t shy = builder.Line({200, 0.06}, {200, 100}, kOutline);  // short
  Repair();
  EXPECT_NEAR(Get(doc, over).EndX(), 200, 1e-9);
  EXPECT_NEAR(Get(doc, over).EndY(), 0, 1e-9);
  EXPECT_NEAR(Get(doc, shy).StartY(), 0, 1e-9);
}

TEST_F(JointRepairTest, LineEndMeetsArcOnItsCircleAndArcKeepsItsTurn) {
  // A line ending 0.05 short of a clockwise arc's start; the arc keeps centre, radius and sense.
  const std::int32_t line = builder.Line({0, 0}, {99.95, 0}, kOutline);
  // Counter-clockwise and met at its start, while the next arc runs clockwise and is met at its
  // end. Both circles touch y = 0 at the joint, so the lines reach them at x = 100 and x = 300.
  const std::int32_t arc = builder.Arc({100, 10}, 10, 270, 90, kOutline);  // from (100, 0) up
  const std::int32_t cw = builder.Arc({300, 10}, 10, 0, -90, kOutline);    // to (300, 0)
  const std::int32_t line2 = builder.Line({299.94, 0}, {250, 0}, kOutline);
  Repair();
  EXPECT_NEAR(Get(doc, line).EndX(), 100, 1e-9);
  const engine::EngineElement a = Get(doc, arc);
  EXPECT_NEAR(a.StartX(), 100, 1e-9);
  EXPECT_NEAR(a.StartY(), 0, 1e-9);
  EXPECT_EQ(a.X(), 100);
  EXPECT_EQ(a.Radius(), 10);
  EXPECT_NEAR(a.SweepAngle(), kPi / 2, 1e-9);
  const engine::EngineElement c = Get(doc, cw);
  EXPECT_NEAR(c.SweepAngle(), -kPi / 2, 1e-9);
  EXPECT_NEAR(c.EndX(), 300, 1e-9);
  EXPECT_NEAR(Get(doc, line2).StartX(), 300, 1e-9);
}

TEST_F(JointRepairTest, TwoArcsOfOneCircleCloseAtTheMiddleOfEachGap) {
  // In radians: 0.05 / 20 = 0.0025 for a whole gap, so 0.00125 here.
  const double half_gap = Rad(0.05 / (2 * kPi * 20) * 360) / 2;  // 0.05 of arc length
  const std::int32_t upper = builder.Arc({0, 0}, 20, 0, 180, kOutline);
  // Starts one gap after 180° and sweeps two gaps less than a half turn, which leaves 0.05 open at
  // both sides. The factor 180 / kPi is needed because the builder takes degrees.
  const std::int32_t lower = builder.Arc({0, 0}, 20, 180 + 2 * half_gap * 180 / kPi,
                                         180 - 4 * half_gap * 180 / kPi, kOutline);
  Repair();
  const engine::EngineElement u = Get(doc, upper);
  const engine::EngineElement l = Get(doc, lower);
  EXPECT_LT(engine::Distance(u.EndPoint(), l.StartPoint()), 1e-6);
  EXPECT_LT(engine::Distance(l.EndPoint(), u.StartPoint()), 1e-6);
  EXPECT_NEAR(u.SweepAngle() + l.SweepAngle(), 2 * kPi, 1e-9);
}

// The second and third ends are also within tolerance of each other (about 0.054), yet that pair
// makes no third joint. Of six ends the two joined later ones are used up, leaving 4 open.
TEST_F(JointRepairTest, ThreeEndsAtOnePointJoinTheFirst) {
  builder.Line({0, 0}, {10, 0}, kOutline);
  builder.Line({10.03, 0.02}, {10, 10}, kOutline);
  builder.Line({10.05, -0.03}, {20, -5}, kOutline);
  const JointRepairStats s = Repair();
  EXPECT_EQ(s.joints, 2);     // the second and the third end, both with the first
  EXPECT_EQ(s.open_ends, 4);  // the first end is not used up
}

// Both gaps are 0.05 and would close if distance alone decided. The circle starts and ends at
// (310, 0), next to the touching line. Exact comparisons show that nothing was rewritten.
TEST_F(JointRepairTest, OtherColoursAndFullCirclesStayAsDrawn) {
  const std::int32_t a = builder.Line({0, 0}, {100, 0}, kOutline);
  const std::int32_t b = builder.Line({100.05, 0}, {200, 0}, kBevel);
  const std::int32_t circle = builder.Circle({300, 0}, 10, kOutline);
  const std::int32_t touching = builder.Line({310.05, 0}, {400, 0}, kOutline);
  const JointRepairStats s = Repair();
  EXPECT_EQ(s.replaced, 0);
  EXPECT_EQ(Get(doc, a).EndX(), 100);
  EXPECT_EQ(Get(doc, b).StartX(), 100.05);
  EXPECT_EQ(Get(doc, touching).StartX(), 310.05);
  EXPECT_NEAR(Get(doc, circle).SweepAngle(), 2 * kPi, 1e-12);
}

// The circle's top is at y = 20 and the line runs at 20.05, so they share no point to meet at. The
// pair still counts as a joint, but no element is replaced.
TEST_F(JointRepairTest, ArcWhoseCircleTheLineMissesIsLeftAsDrawn) {
  // The line passes just above the arc's circle, its end 0.07 from the arc's start.
  const std::int32_t line = builder.Line({0, 20.05}, {99.95, 20.05}, kOutline);
  const std::int32_t arc = builder.Arc({100, 10}, 10, 90, -90, kOutline);  // starts at (100, 20)
  const engine::EngineElement line_before = Get(doc, line);
  const engine::EngineElement arc_before = Get(doc, arc);
  const JointRepairStats s = Repair();
  EXPECT_EQ(s.joints, 1);
  EXPECT_EQ(s.replaced, 0);
  EXPECT_EQ(Get(doc, line), line_before);
  EXPECT_EQ(Get(doc, arc), arc_before);
}

// The old sweep is 1 or -1, never the expected size, so its sign has to pick the way round: from
// (10, 0) to (0, 10) is a quarter turn counter-clockwise but three quarters clockwise. Ends that
// meet give a full turn, as a sweep of 0 would make the arc vanish.
TEST(RepairedArcSweepTest, KeepsTheSenseOfRotation) {
  const Vec2 c{0, 0};
  const struct {
    const char* name;
    Vec2 start, end;
    double old_sweep, sweep;
  } cases[] = {
      {"ccw, end left", {10, 0}, {0, 10}, 1, kPi / 2},
      {"cw, end left", {10, 0}, {0, 10}, -1, -1.5 * kPi},
      {"ccw, end right", {10, 0}, {0, -10}, 1, 1.5 * kPi},
      {"cw, end right", {10, 0}, {0, -10}, -1, -kPi / 2},
      {"ccw, half turn", {10, 0}, {-10, 0}, 1, kPi},
      {"cw, half turn", {10, 0}, {-10, 0}, -1, -kPi},
      {"ccw, ends meet", {10, 0}, {10, 0}, 1, 2 * kPi},
      {"cw, ends meet", {10, 0}, {10, 0}, -1, -2 * kPi},  // not 0
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(RepairedArcSweep(c, k.start, k.end, k.old_sweep), k.sweep, 1e-9) << k.name;
  }
}

TEST_F(JointRepairTest, ProgressRunsToOneHundredPercent) {
  builder.Line({0, 0}, {100, 0}, kOutline);
  builder.Line({100.05, 0}, {200, 0}, kOutline);
  RecordingProgress progress;
  RepairJointErrors(doc, builder.ids(), ParseJointTolerance("0.1"), &progress);
  ASSERT_FALSE(progress.log.empty());
  EXPECT_EQ(progress.log.front(), "Message " + ProgressMessage(0));
  EXPECT_EQ(progress.log.back(), "Message " + ProgressMessage(100));
  // An empty id list reports no progress at all, not even 0 or 100 percent.
  RecordingProgress none;
  RepairJointErrors(doc, {}, ParseJointTolerance("0.1"), &none);
  EXPECT_TRUE(none.log.empty());
}

// The ends handed on to the later stages: after the repair they are the ends of the repaired
// drawing, to the last bit (lines and arcs, moved or not); ends that are not the list's (here:
// none) are found afresh.
TEST(JointRepairEndsTest, HandedOnEndsAreThoseOfTheRepairedDrawing) {
  for (const bool given : {true, false}) {
    engine::EngineDocument doc;
    DrawingBuilder b(doc);
    b.Line({0, 0}, {99.95, 0}, kOutline);
    b.Arc({100, 50}, 50, -90, 180, kOutline);  // starts 0.05 from the line's end
    b.Line({100.03, 100}, {0, 100}, kOutline);
    b.Line({0, 100}, {0, 0.02}, kOutline);
    b.Line({300, 0}, {400, 0}, kBevel);  // left alone
    // Read before the repair, which then updates them in place. The empty list does not match the
    // ids in size, so the call has to fill it itself.
    ElementEnds ends = given ? ElementEnds::Of(doc, b.ids()) : ElementEnds{};
    const JointRepairStats s =
        RepairJointErrors(doc, b.ids(), ends, ParseJointTolerance("0.1"), nullptr);
    // The first four elements form a closed loop with a joint at each corner, including the one at
    // (0, 100) whose gap is zero.
    EXPECT_EQ(s.joints, 4) << given;
    EXPECT_GT(s.replaced, 0) << given;
    const ElementEnds fresh = ElementEnds::Of(doc, b.ids());
    // Stops here on a mismatch, since the loop below indexes both lists by the same k.
    ASSERT_EQ(ends.size(), fresh.size()) << given;
    for (std::size_t k = 0; k < fresh.size(); ++k) {
      EXPECT_EQ(ends.ends[k], fresh.ends[k]) << given << " " << k;
      EXPECT_EQ(ends.colours[k], fresh.colours[k]) << given << " " << k;
    }
  }
}

}  // namespace
}  // namespace zelvart::tally_testing
