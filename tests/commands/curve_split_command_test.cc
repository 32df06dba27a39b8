// The curve split: the pieces of splines and ellipses, the division count typed into the
// prompt, and the replacement of the curve in one undo step whatever the output target.
#include "commands/curve_split_command.h"

#include <cmath>
#include <numbers>

#include "edit_command_fixture.h"
#include "host/globals.h"
#include "host/output_target.h"

namespace zelvart::testing {
namespace {

// The first tests call SplitCurve on bare elements and compare its pieces with points evaluated on
// the curve itself: chords for splines, arcs for ellipses. The others run CurveBunkai in a
// drawing, where a pick of a spline or ellipse deletes it and adds the pieces as new elements. The
// division count sits in Globals().CurveDivisionCount between the two steps, so a typed value
// outlasts the command and a test may also set it directly.
constexpr double kPi = std::numbers::pi;

TEST(SplitCurveTest, SplineChordsJoinThePointsAtEvenParameters) {
  engine::EngineSplineData data;
  data.degree = 3;
  data.control_points = {{0, 0}, {10, 20}, {30, -10}, {40, 5}, {50, 0}};
  engine::EngineElement spline;
  ASSERT_TRUE(spline.DefineSpline(data));
  for (std::int32_t n : {1, 9, 10}) {
    SCOPED_TRACE(n);
    const std::vector<CurvePiece> pieces = SplitCurve(spline, n);
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
      // The curve parameter runs from 0 to 1, so with n = 10 piece 3 must start at parameter 0.3.
      const engine::Vec2 from = spline.Evaluate(static_cast<double>(k) / n);
      EXPECT_FALSE(pieces[k].is_arc);
      EXPECT_NEAR(pieces[k].from.x, from.x, 1e-9);
      EXPECT_NEAR(pieces[k].from.y, from.y, 1e-9);
    }
    // The starts are compared within a tolerance but the last end exactly, so the chain of chords
    // finishes on the curve's own end point with no rounding gap.
    EXPECT_EQ(pieces.back().to.x, spline.EndPoint().x);
    EXPECT_EQ(pieces.back().to.y, spline.EndPoint().y);
  }
  // A count of zero gives an empty result, so the division by n is never reached for it.
  EXPECT_TRUE(SplitCurve(spline, 0).empty());
}

TEST(SplitCurveTest, EllipseArcsPassThroughTheirThreePoints) {
  struct Case {
    const char* what;
    double start, sweep;
    std::int32_t n;
    std::size_t arcs;
  } cases[] = {
      {"elliptic arc, N = 3", 0.3, 2.0, 3, 3},
      {"closed ellipse, N = 4", 0, 2 * kPi, 4, 4},
      {"closed ellipse, N = 1 takes two arcs", 0, 2 * kPi, 1, 2},
      {"clockwise elliptic arc", 1.0, -1.5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EngineElement ellipse;
    ASSERT_TRUE(ellipse.Define(5, -3, 30, 12, 0.4, c.start, c.sweep));
    const std::vector<CurvePiece> pieces = SplitCurve(ellipse, c.n);
    // The arc count differs from n only for the closed ellipse with n = 1. One arc would start and
    // end at the same point, leaving two distinct points, which do not fix a circle.
    ASSERT_EQ(pieces.size(), c.arcs);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const CurvePiece& p = pieces[i];
      ASSERT_TRUE(p.is_arc);
      for (int j = 0; j <= 2; ++j) {  // both ends and the middle point lie on the arc
        // Each arc covers an equal share of the parameter range, and j selects its start, middle
        // and end. With three arcs, i = 1 gives 2/6, 3/6 and 4/6.
        const double t = (2.0 * i + j) / (2.0 * c.arcs);
        const engine::Vec2 q = ellipse.Evaluate(t);
        EXPECT_NEAR(std::hypot(q.x - p.centre.x, q.y - p.centre.y), p.radius, 1e-6) << t;
      }
      // The clockwise case has a sweep of -1.5, yet its pieces must have positive sweeps too, so
      // the sign does not tell the direction of the source curve.
      EXPECT_GT(p.sweep, 0);
    }
  }
}

TEST(SplitCurveTest, DegenerateCurvesGiveLinesOrNothing) {
  // Repeated control points: every chord still has a length.
  engine::EngineSplineData repeated;
  repeated.degree = 3;
  repeated.control_points = {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {10, 5}};
  engine::EngineElement spline;
  ASSERT_TRUE(spline.DefineSpline(repeated));
  for (const CurvePiece& p : SplitCurve(spline, 6)) {
    EXPECT_GT(std::hypot(p.to.x - p.from.x, p.to.y - p.from.y), 0);
  }
  // Three points of a straight spline lie on one line: a line stands for the arc.
  engine::EngineSplineData straight;
  straight.degree = 2;
  straight.control_points = {{0, 0}, {5, 0}, {10, 0}};
  ASSERT_TRUE(spline.DefineSpline(straight));
  const std::vector<CurvePiece> chords = SplitCurve(spline, 2);
  ASSERT_EQ(chords.size(), 2u);
  // An ellipse flattened almost to a line: every piece is finite.
  engine::EngineElement flat;
  // With half axes of 50 and 1e-9, the three points of an arc are nearly in line and the circle
  // through them can become enormous. The check therefore asks for finite numbers and not for a
  // given shape.
  ASSERT_TRUE(flat.Define(0, 0, 50, 1e-9, 0, 0, 2 * kPi));
  const std::vector<CurvePiece> pieces = SplitCurve(flat, 4);
  ASSERT_EQ(pieces.size(), 4u);
  for (const CurvePiece& p : pieces) {
    EXPECT_TRUE(std::isfinite(p.from.x) && std::isfinite(p.to.x) && std::isfinite(p.radius));
  }
  engine::EngineElement line;
  line.Define(0, 0, 10, 0);
  // A straight line is no curve to split, so it gives no pieces even with a valid count.
  EXPECT_TRUE(SplitCurve(line, 3).empty());
}

class CurveSplitTest : public EditCommandTest {};

TEST_F(CurveSplitTest, ASplineBecomesLinesInItsColourAndTypeInOneStep) {
  SetOutputTargetSource([] { return std::string("ｴｸｾﾙ"); });  // no "図面": an edit draws still
  const std::int32_t spline = Spline({{0, 0}, {10, 20}, {30, -10}, {50, 0}}, 3, 6, 3);
  const std::int32_t before = doc_->LiveElementCount();
  driver_->Exec("CurveBunkai");
  EXPECT_EQ(driver_->PromptText(),
            "要素( 自由曲線, 楕円 )を指示\r\n{S20/255D100 ` 分割数 N = `10}");
  driver_->Pick(spline);
  EXPECT_FALSE(doc_->IsElementAlive(spline));
  // One spline goes and ten lines come, matching the N = 10 shown in the prompt.
  EXPECT_EQ(doc_->LiveElementCount(), before - 1 + 10);
  // New elements are appended and deleted ones still count here, so ElementCount() is the id of
  // the last piece.
  const std::int32_t last = doc_->ElementCount();
  EXPECT_EQ(Element(last).Kind(), engine::kKindLine);
  EXPECT_EQ(Attributes(last).Colour(), 6);
  EXPECT_EQ(Attributes(last).LineType(), 3);
  EXPECT_DOUBLE_EQ(Element(last).EndX(), 50);
  // A single Undo must take back both the ten additions and the deletion, which holds only if they
  // share one undo step.
  doc_->Undo();
  EXPECT_TRUE(doc_->IsElementAlive(spline));
  EXPECT_EQ(doc_->LiveElementCount(), before);
}

TEST_F(CurveSplitTest, TheTypedCountIsAWholeNumberOfAtLeastOne) {
  struct Case {
    const char* typed;
    std::int32_t n;
    bool beep;
  } cases[] = {
      {"24", 24, false}, {"2.5", 2, false}, {"3.5", 4, false}, {"", 4, false},
      {"0", 4, true},    {"-3", 4, true},   {"abc", 4, true},  {"1e9", 4, true},
  };
  // The rows run in one command and build on each other. A tie rounds to the even number, so "2.5"
  // gives 2 and "3.5" gives 4; an empty entry then keeps that 4 silently, while a refused one
  // keeps it with a beep.
  driver_->Exec("CurveBunkai");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int beeps = front_end_.beeps;
    driver_->Field(100, c.typed);
    EXPECT_EQ(Globals().CurveDivisionCount, c.n);
    // The beep counter keeps growing over the rows, so only the difference within a row is
    // compared.
    EXPECT_EQ(front_end_.beeps - beeps, c.beep ? 1 : 0);
    // Typing a count, accepted or refused, leaves the command at the step that waits for a pick.
    EXPECT_EQ(driver_->Step(), 10);
  }
  const std::int32_t ellipse = Ellipse(0, 0, 20, 10, 0, 0, 2 * kPi);
  const std::int32_t before = doc_->LiveElementCount();
  driver_->Pick(ellipse);
  EXPECT_EQ(doc_->LiveElementCount(), before - 1 + 4);
  driver_->Cancel();
  driver_->Exec("CurveBunkai");  // the count carries over
  EXPECT_EQ(Request(), "{S20/255D100 ` 分割数 N = `4}");
}

// A target layer index left from another drawing (a sheet drew its layers there) names no layer
// here: the pieces go to this drawing's current layer, and the ellipse is replaced.
TEST_F(CurveSplitTest, ATargetLayerOfAnotherDrawingDoesNotStopTheSplit) {
  Globals().CurveDivisionCount = 3;
  const std::int32_t ellipse = Ellipse(0, 0, 20, 10, 0, 0, 2 * kPi);
  // One more than the layer count is a number that no layer of this drawing has.
  Globals().CurrentLayerIndex = static_cast<std::int16_t>(doc_->LayerCount() + 1);
  const int beeps = front_end_.beeps;
  driver_->Exec("CurveBunkai");
  driver_->Pick(ellipse);
  EXPECT_EQ(front_end_.beeps, beeps);
  EXPECT_FALSE(doc_->IsElementAlive(ellipse));
  const std::int32_t last = doc_->ElementCount();
  EXPECT_EQ(Element(last).Kind(), engine::kKindArc);
  EXPECT_EQ(Attributes(last).Layer(), doc_->CurrentLayer());
}

TEST_F(CurveSplitTest, OtherPicksChangeNothing) {
  const std::int32_t line = Line(0, 0, 10, 0);
  // A full circle is an arc element with a sweep of 2 * kPi, not an ellipse, so the pick must
  // leave it alone.
  const std::int32_t circle = Arc(50, 50, 5, 0, 2 * kPi);
  const std::int32_t text = Text(80, 80, "A");
  const std::int32_t before = doc_->LiveElementCount();
  driver_->Exec("CurveBunkai");
  driver_->Pick(line);
  driver_->Pick(circle);
  driver_->Pick(text);
  driver_->Point(200, 200);
  EXPECT_EQ(doc_->LiveElementCount(), before);
  // After four inputs that split nothing, the command still waits at the same step, ready for
  // another pick.
  EXPECT_EQ(driver_->Step(), 10);
}

}  // namespace
}  // namespace zelvart::testing
