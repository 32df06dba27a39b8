// Tests for carrier intersections and the construction services.
#include "engine/intersect.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/construct.h"
#include "engine/shapes.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

using shapes::Arc;
using shapes::Ellipse;
using shapes::Line;
using shapes::Polyline;
using shapes::Pt;

// Checks crossing points, the position of a point along an element, and constructed feet and snap
// points against answers worked out by hand. The first three tests run mostly on tables whose
// elements come from the shape helpers, with arc angles converted here to radians; an arc takes a
// start angle and a signed sweep, not an end angle. A last test feeds extreme coordinates through
// the same services and more element methods. The tests share no changing state, so their order
// does not matter.
double Deg(double d) { return d * kPi / 180; }
// Crossings of x^2/4 + y^2 = 1 with x^2 + y^2 = 2.25.
const double kX = std::sqrt(5.0 / 3);
// Subtracting the ellipse's equation from the circle's leaves 3/4 x^2 = 1.25, so x^2 = 5/3 and y^2
// = 2.25 - 5/3 = 7/12.
const double kY = std::sqrt(2.25 - 5.0 / 3);

TEST(IntersectTest, CarriersInAFixedOrder) {
  const double s = std::sqrt(0.5);
  struct Case {
    const char* what;
    EngineElement a, b;
    std::vector<Vec2> want;  // in order
  };
  // Lines and arcs count as endless lines and full circles, so segments ending at x = 1 and
  // starting at x = 5 still meet at (5, 0). An ellipse keeps its sweep: the upper half misses y =
  // -0.5. With a line in the pair, points follow the line's direction whichever argument it is.
  // For two circles, the point left of the way from the first centre to the second comes first, so
  // swapping the arguments swaps the points.
  const Case cases[] = {
      {"crossing lines", Line(0, 0, 2, 2), Line(0, 2, 2, 0), {{1, 1}}},
      {"crossing beyond both ends", Line(0, 0, 1, 0), Line(5, 1, 5, 2), {{5, 0}}},
      {"parallel lines", Line(0, 0, 1, 0), Line(0, 1, 1, 1), {}},
      {"lines on one carrier", Line(0, 0, 1, 0), Line(2, 0, 3, 0), {}},
      {"zero-length line", Line(1, 1, 1, 1), Line(0, 0, 2, 2), {}},
      {"line through the centre", Line(-5, 0, 5, 0), Arc(0, 0, 2, 0, 1), {{-2, 0}, {2, 0}}},
      {"same line reversed", Line(5, 0, -5, 0), Arc(0, 0, 2, 0, 1), {{2, 0}, {-2, 0}}},
      {"circle first, line order kept", Arc(0, 0, 2, 0, 1), Line(5, 0, -5, 0), {{2, 0}, {-2, 0}}},
      {"line missing the arc's sweep still meets its circle",
       Line(-5, -1, 5, -1),
       Arc(0, 0, std::sqrt(2.0), Deg(10), Deg(20)),
       {{-1, -1}, {1, -1}}},
      {"tangent line", Line(-5, 2, 5, 2), Arc(0, 0, 2, 0, 2 * kPi), {{0, 2}}},
      {"line outside", Line(-5, 2.1, 5, 2.1), Arc(0, 0, 2, 0, 2 * kPi), {}},
      {"zero-length line and circle", Line(2, 0, 2, 0), Arc(0, 0, 2, 0, 2 * kPi), {}},
      {"two circles, left first",
       Arc(0, 0, 1, 0, 1),
       Arc(1, 0, 1, 0, 1),
       {{0.5, std::sqrt(0.75)}, {0.5, -std::sqrt(0.75)}}},
      {"two circles swapped",
       Arc(1, 0, 1, 0, 1),
       Arc(0, 0, 1, 0, 1),
       {{0.5, -std::sqrt(0.75)}, {0.5, std::sqrt(0.75)}}},
      {"outer tangent circles", Arc(0, 0, 1, 0, 1), Arc(3, 0, 2, 0, 1), {{1, 0}}},
      {"inner tangent circles", Arc(0, 0, 3, 0, 1), Arc(1, 0, 2, 0, 1), {{3, 0}}},
      {"one circle twice", Arc(0, 0, 1, 0, 1), Arc(0, 0, 1, 2, 1), {}},
      {"concentric circles", Arc(0, 0, 1, 0, 1), Arc(0, 0, 2, 0, 1), {}},
      {"circle inside circle", Arc(0, 0, 5, 0, 1), Arc(1, 0, 1, 0, 1), {}},
      {"point on a line's carrier", Pt(7, 7), Line(0, 0, 1, 1), {{7, 7}}},
      {"point off the line", Line(0, 0, 1, 1), Pt(7, 7.1), {}},
      {"point on a circle", Pt(-s, s), Arc(0, 0, 1, 0, 0.1), {{-s, s}}},
      {"ellipse and horizontal line",
       Ellipse(0, 0, 2, 1, 0, 0, 2 * kPi),
       Line(5, 0, -5, 0),
       {{2, 0}, {-2, 0}}},
      {"free curve and a line", Polyline({{0, 0}, {3, 0}, {3, 4}}), Line(10, 2, -10, 2), {{3, 2}}},
      {"line and a free curve, along the line",
       Line(-10, 0.5, 10, 0.5),
       Polyline({{0, 0}, {1, 1}, {2, 0}, {3, 1}}),
       {{0.5, 0.5}, {1.5, 0.5}, {2.5, 0.5}}},
      {"ellipse and circle, along the ellipse",
       Ellipse(0, 0, 2, 1, 0, 0, 2 * kPi),
       Arc(0, 0, 1.5, 0, 1),
       {{kX, kY}, {-kX, kY}, {-kX, -kY}, {kX, -kY}}},
      {"upper half ellipse and a line below it",
       Ellipse(0, 0, 2, 1, 0, 0, kPi),
       Line(-5, -0.5, 5, -0.5),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EngineElementList got = IntersectElements(c.a, c.b, 0);
    // Must stop the test on a mismatch, because the loop below indexes the expected points by the
    // returned count.
    ASSERT_EQ(got.Count(), static_cast<int>(c.want.size()));
    for (int i = 0; i < got.Count(); ++i) {
      EXPECT_EQ(got.Item(i).Kind(), kKindPoint);
      EXPECT_NEAR(got.Item(i).X(), c.want[static_cast<std::size_t>(i)].x, 1e-9) << i;
      EXPECT_NEAR(got.Item(i).Y(), c.want[static_cast<std::size_t>(i)].y, 1e-9) << i;
    }
  }
}

TEST(IntersectTest, NearTangentAndFilletCases) {
  // A fillet arc meeting its line at a tangent point computed with rounding error gives one
  // point, not two points a hair apart (and never none).
  const double r = 12.5;
  // The line passes 3e-9 above the top of the circle, so exact arithmetic finds no crossing. The
  // same distance below the top would give two points about 5.5e-4 apart, since half the chord is
  // sqrt(2 * 12.5 * 3e-9), or 2.7e-4. Either way one point is wanted, near x = 50.
  const double eps = 3e-9;
  const EngineElementList fillet =
      IntersectElements(Line(0, r + eps, 100, r + eps), Arc(50, 0, r, 0, kPi));
  ASSERT_EQ(fillet.Count(), 1);
  EXPECT_NEAR(fillet.Item(0).X(), 50, 1e-6);
  // Slanted line tangent to a circle.
  const Vec2 touch{std::cos(Deg(40)) * 7, std::sin(Deg(40)) * 7};
  // The radius direction turned by 90 degrees, which makes the line a tangent; its ends lie 1
  // before and 3 past the touching point.
  const Vec2 dir{-std::sin(Deg(40)), std::cos(Deg(40))};
  const EngineElementList slant = IntersectElements(
      Line(touch.x - dir.x, touch.y - dir.y, touch.x + 3 * dir.x, touch.y + 3 * dir.y),
      Arc(0, 0, 7, 0, 1));
  ASSERT_EQ(slant.Count(), 1);
  EXPECT_NEAR(slant.Item(0).X(), touch.x, 1e-6);
  // Texts and empty elements meet nothing.
  EngineTextAttributes ta;
  ta.SetHeight(5);
  EngineElement text;
  text.Define(ta, "AB", 1);
  EXPECT_EQ(IntersectElements(text, Line(0, 0, 1, 1)).Count(), 0);
  EXPECT_EQ(IntersectElements(EngineElement(), Line(0, 0, 1, 1)).Count(), 0);
}

TEST(MeasureBetweenTest, FeetAndParameters) {
  struct Case {
    const char* what;
    EngineElement el;
    Vec2 p;
    bool extend;
    double want;
  };
  // The result is a fraction of the element, 0 at its start and 1 at its end: a foot at x = 15 on
  // a line of length 10 gives 1.5. Arcs divide the angle from the start by the sweep: from 350
  // degrees with sweep 20, the direction 0 gives 10 / 20 = 0.5. Clockwise from 90 with sweep -90,
  // a point at -30 gives -120 / -90 = 4/3. Values outside 0 to 1 need extend.
  const Case cases[] = {
      {"line foot", Line(0, 0, 10, 0), {3, 5}, false, 0.3},
      {"line foot beyond the end", Line(0, 0, 10, 0), {15, -2}, true, 1.5},
      {"line foot beyond, bounded", Line(0, 0, 10, 0), {15, -2}, false, kHugeValue},
      {"line foot before the start", Line(0, 0, 10, 0), {-5, 1}, true, -0.5},
      {"zero-length line", Line(1, 1, 1, 1), {0, 0}, true, kHugeValue},
      {"arc across 0 degrees", Arc(0, 0, 1, Deg(350), Deg(20)), {5, 0}, false, 0.5},
      {"clockwise arc", Arc(0, 0, 1, Deg(90), Deg(-90)), {1, 1}, false, 0.5},
      {"clockwise arc, past the end",
       Arc(0, 0, 1, Deg(90), Deg(-90)),
       {1, -std::tan(Deg(30))},
       true,
       4.0 / 3},
      {"arc, before the start", Arc(0, 0, 1, 0, Deg(90)), {1, -1}, true, -0.5},
      {"arc, outside bounded", Arc(0, 0, 1, 0, Deg(90)), {1, -1}, false, kHugeValue},
      {"arc centre", Arc(0, 0, 1, 0, Deg(90)), {0, 0}, true, kHugeValue},
      {"ellipse vertex", Ellipse(0, 0, 3, 1, 0, 0, kPi), {0, 4}, false, 0.5},
      {"text", EngineElement(), {0, 0}, true, kHugeValue},
  };
  for (const Case& c : cases) {
    const double got = MeasureBetween(c.p, c.el, c.extend);
    // The huge value marks "no answer" and must come back exactly; real fractions pass through
    // trigonometry and get a tolerance.
    if (c.want == kHugeValue) {
      EXPECT_EQ(got, kHugeValue) << c.what;
    } else {
      EXPECT_NEAR(got, c.want, 1e-9) << c.what;
    }
  }
}

TEST(ConstructTest, FromPickAndSnap) {
  const EngineElement line = Line(0, 0, 10, 0);
  EngineElement foot = ConstructFrom2(Pt(4, 3), line);
  EXPECT_EQ(foot.Kind(), kKindPoint);
  EXPECT_DOUBLE_EQ(foot.X(), 4.0);
  EXPECT_DOUBLE_EQ(foot.Y(), 0.0);
  // The foot would be at x = 14, past the line's end at 10, and this form does not continue the
  // line.
  EXPECT_TRUE(ConstructFrom2(Pt(14, 3), line).IsEmpty());

  // Snap to another element: the crossing of the line's carrier with it nearest to the input.
  const EngineElement crossing = ConstructFrom3(Pt(14.5, 0.4), line, Arc(15, 0, 1, 0, 1));
  // The circle cuts the carrier at x = 14 and x = 16; the input at 14.5 is nearer the first, the
  // one at 15.9 nearer the second.
  EXPECT_DOUBLE_EQ(crossing.X(), 14.0);
  const EngineElement far_side = ConstructFrom3(Pt(15.9, 0.4), line, Arc(15, 0, 1, 0, 1));
  EXPECT_DOUBLE_EQ(far_side.X(), 16.0);
  // Without snap (or snapping to the element itself) the foot on the continuation.
  EXPECT_DOUBLE_EQ(ConstructFrom3(Pt(20, 3), line, EngineElement()).X(), 20.0);
  EXPECT_DOUBLE_EQ(ConstructFrom3(Pt(20, 3), line, line).X(), 20.0);
  // A parallel snap line gives no crossing: fall back to the foot.
  EXPECT_DOUBLE_EQ(ConstructFrom3(Pt(20, 3), line, Line(0, 1, 5, 1)).X(), 20.0);
  // From an arc's centre every point of the circle is equally near, so there is no single foot to
  // return.
  EXPECT_TRUE(ConstructFrom3(Pt(0, 0), Arc(0, 0, 1, 0, 1), EngineElement()).IsEmpty());
}

}  // namespace
}  // namespace zelvart::engine

namespace zelvart::engine {
namespace {

TEST(AbsurdValuesTest, HugeCoordinatesNeverCrash) {
  // Finite itself, but its square overflows a double to infinity, while the square of 1e-300
  // underflows to zero.
  const double big = 1e300;
  const EngineElement elements[] = {Line(-big, -big, big, big),
                                    Line(0, 0, big, 1),
                                    Arc(big, 0, big, 0, 1),
                                    Arc(0, 0, 1e-300, 0, 2 * kPi),
                                    Ellipse(big, big, big, 1e-300, 1, 0, 1),
                                    Line(0, 0, 0, 1e-300)};
  for (const EngineElement& a : elements) {
    ASSERT_FALSE(a.IsEmpty());
    for (const EngineElement& b : elements) {
      // Runs over ordered pairs, including an element with itself. An empty result passes too;
      // only the kind of returned points is checked, and the calls after this loop need only
      // return.
      const EngineElementList points = IntersectElements(a, b);
      for (const EngineElement& p : points.Items()) {
        EXPECT_EQ(p.Kind(), kKindPoint);  // points with non-finite values are never made
      }
    }
    (void)a.Length();
    (void)a.Length(-big, big);
    (void)a.PairTermValue(-big, big);
    (void)a.AreaTerm(0, 1);
    (void)a.Extents();
    (void)MeasureBetween(Vec2{1, 1}, a, true);
    (void)a.ParameterOf(0, 1, big);
    (void)a.PartBetween(-big, big);
    (void)a.Transformed(EngineMatrix(big, 0, 0, 0, big, 0));
  }
}

}  // namespace
}  // namespace zelvart::engine
