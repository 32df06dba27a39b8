// Tests for element definitions and the pure element operations.
#include "engine/element.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "engine/shapes.h"
#include "engine/spline_curve.h"
#include "engine/text_box.h"
#include "engine/text_format.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

// Both values feed the rejection cases below. The infinity also seeds a running minimum in the
// prepared-path test, where the first point compared replaces it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using shapes::Arc;
using shapes::Ellipse;
using shapes::Line;
using shapes::Polyline;

// Width and spacing factors stay at 1, so the box size depends only on the string and the height.
// The angle is in radians. The result of Define is dropped, so a caller that passes invalid values
// gets whatever element the failed call left, not a failure here.
EngineElement Text(std::string text, double x, double y, double h, int format, double angle = 0.0) {
  EngineTextAttributes a;
  a.SetX(x);
  a.SetY(y);
  a.SetHeight(h);
  a.SetWidth(1.0);
  a.SetSpacing(1.0);
  a.SetAngle(angle);
  a.SetFormat(format);
  EngineElement e;
  e.Define(a, text, 1);
  return e;
}

// Converts degrees to radians, e.g. Deg(90) = kPi / 2, so the arc cases can be read in degrees.
double Deg(double d) { return d * kPi / 180; }

TEST(ElementDefineTest, InvalidValuesLeaveAnEmptyElement) {
  // Only the height is set on these two, so the height alone decides the rejection.
  EngineTextAttributes nan_text;
  nan_text.SetHeight(kNaN);
  EngineTextAttributes negative_text;
  negative_text.SetHeight(-1);
  struct Case {
    const char* what;
    bool ok;
    EngineElement el;
  };
  std::vector<Case> cases;
  // Generic lambda: each case passes its own callable, and the number of arguments inside it picks
  // the Define overload (two for a point, four for a line, five for an arc, seven for an ellipse).
  // The element is copied into the case after the call, so the checks see the state that the
  // failed Define left behind.
  auto add = [&](const char* what, auto define) {
    EngineElement e;
    e.Define(1.0, 1.0);  // start from a defined element: a failed Define must empty it
    const bool ok = define(e);
    cases.push_back({what, ok, e});
  };
  add("NaN point", [](EngineElement& e) { return e.Define(kNaN, 0.0); });
  add("infinite line", [](EngineElement& e) { return e.Define(0.0, 0.0, kInf, 1.0); });
  // Arc arguments run centre x, centre y, radius, start angle, sweep. The next cases break the
  // radius or the sweep one at a time and keep the rest valid.
  add("zero radius", [](EngineElement& e) { return e.Define(0.0, 0.0, 0.0, 0.0, 1.0); });
  add("negative radius", [](EngineElement& e) { return e.Define(0.0, 0.0, -2.0, 0.0, 1.0); });
  add("zero sweep", [](EngineElement& e) { return e.Define(0.0, 0.0, 2.0, 1.0, 0.0); });
  add("NaN sweep", [](EngineElement& e) { return e.Define(0.0, 0.0, 2.0, 1.0, kNaN); });
  // The fourth value is the second semi-axis. With it at 0 the ellipse collapses onto a line and
  // is refused.
  add("flat ellipse", [](EngineElement& e) { return e.Define(0., 0., 2., 0., 0., 0., 1.); });
  add("NaN text", [&](EngineElement& e) { return e.Define(nan_text, "A", 1); });
  add("negative text", [&](EngineElement& e) { return e.Define(negative_text, "A", 1); });
  // A curve needs more than one control point, so DefineSpline must refuse this one and empty the
  // element as Define does.
  add("one-point curve", [](EngineElement& e) {
    EngineSplineData s;
    s.control_points = {{1, 1}};
    return e.DefineSpline(s);
  });
  // Returning false is not enough: the old point must be gone too, and an empty element yields
  // neither a normalized form nor extents.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.ok) << c.what;
    EXPECT_EQ(c.el.Kind(), kKindEmpty) << c.what;
    EXPECT_FALSE(c.el.Normalized().has_value()) << c.what;
    EXPECT_FALSE(c.el.Extents().has_value()) << c.what;
  }
  EngineElement lo, hi;
  EXPECT_FALSE(EngineElement().GetExtents(lo, hi));
  EXPECT_TRUE(MakeElement(kNaN, 1).IsEmpty());
  // A zero-length line and a zero-height text are kept (files carry them).
  EXPECT_EQ(Line(1, 1, 1, 1).Kind(), kKindLine);
  EXPECT_EQ(Text("A", 0, 0, 0, 0).Kind(), kKindText);
  // A sweep beyond a full turn is cut to one turn.
  EXPECT_DOUBLE_EQ(Arc(0, 0, 1, 0, -7).SweepAngle(), -2 * kPi);
}

TEST(ElementMeasureTest, LengthsExtentsAndClosure) {
  struct Case {
    const char* what;
    EngineElement el;
    double length;
    EngineBox box;
    bool closed;
  };
  // An arc's box can reach further than its ends. The arc from 350 degrees over 20 covers -10 to
  // 10 degrees, so its largest x is 1, reached at 0 degrees, while both ends only have x = cos 10.
  // The two whole ellipses share one perimeter because turning by a quarter swaps the box sides
  // but not the length.
  const Case cases[] = {
      {"line", Line(0, 0, 3, 4), 5.0, {{0, 0}, {3, 4}}, false},
      {"zero-length line", Line(1, 1, 1, 1), 0.0, {{1, 1}, {1, 1}}, false},
      {"full circle", Arc(1, 2, 2, 0.3, 2 * kPi), 4 * kPi, {{-1, 0}, {3, 4}}, true},
      {"arc across 0 degrees",
       Arc(0, 0, 1, Deg(350), Deg(20)),
       Deg(20),
       {{std::cos(Deg(10)), -std::sin(Deg(10))}, {1, std::sin(Deg(10))}},
       false},
      {"clockwise half circle", Arc(0, 0, 1, Deg(90), Deg(-180)), kPi, {{0, -1}, {1, 1}}, false},
      {"clockwise arc across 0 degrees",
       Arc(0, 0, 2, Deg(30), Deg(-60)),
       2 * Deg(60),
       {{2 * std::cos(Deg(30)), -1}, {2, 1}},
       false},
      {"full ellipse",
       Ellipse(0, 0, 2, 1, 0, 0, 2 * kPi),
       9.688448220547675,
       {{-2, -1}, {2, 1}},
       true},
      {"upright ellipse",
       Ellipse(0, 0, 2, 1, kPi / 2, 0, 2 * kPi),
       9.688448220547675,
       {{-1, -2}, {1, 2}},
       true},
      {"polyline curve", Polyline({{0, 0}, {3, 0}, {3, 4}}), 7.0, {{0, 0}, {3, 4}}, false},
      {"closed polyline curve",
       Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 0}}),
       2 + std::sqrt(2.0),
       {{0, 0}, {1, 1}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.el.Length(), c.length, 1e-9);
    const auto box = c.el.Extents();
    // Must stop the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->min.x, c.box.min.x, 1e-9);
    EXPECT_NEAR(box->min.y, c.box.min.y, 1e-9);
    EXPECT_NEAR(box->max.x, c.box.max.x, 1e-9);
    EXPECT_NEAR(box->max.y, c.box.max.y, 1e-9);
    EXPECT_EQ(c.el.IsClosed(), c.closed);
    EngineElement lo, hi;
    // The second way to ask for extents returns the corners as point elements. They are compared
    // exactly, without a tolerance, because both calls must give the same numbers.
    ASSERT_TRUE(c.el.GetExtents(lo, hi, 0, true));
    EXPECT_EQ(lo.X(), box->min.x);
    EXPECT_EQ(hi.Y(), box->max.y);
    // Partial lengths add up.
    EXPECT_NEAR(c.el.Length(0, 0.3) + c.el.Length(0.3, 1), c.length, 1e-9);
  }
}

// A plate outline: bottom and sides as lines, a semicircular top (counter-clockwise).
std::vector<EngineElement> Plate() {
  // Each piece starts where the one before it ends: (0,0), (100,0), (100,50), over the arc to
  // (0,50), and back to (0,0). The area sums below rely on this closed, counter-clockwise order; a
  // gap or a reversed piece would change them.
  return {Line(0, 0, 100, 0), Line(100, 0, 100, 50), Arc(50, 50, 50, 0, kPi), Line(0, 50, 0, 0)};
}

TEST(ElementAreaTest, LoopAreaAndCentroid) {
  double area = 0;
  EngineElement acc;
  // AreaTerm returns one piece's share of the enclosed area, while PairTerm adds its share of the
  // first moments to acc, which starts out as an empty element. Single shares mean little; the
  // sums over the whole loop give the area, and the moments divided by it give the centroid.
  for (const EngineElement& e : Plate()) {
    area += e.AreaTerm(0, 1);
    e.PairTerm(acc, 0, 1);
  }
  const double rect = 100 * 50;
  const double half_disc = kPi * 50 * 50 / 2;
  EXPECT_NEAR(area, rect + half_disc, 1e-9);
  // A half disc's centroid lies 4r / (3 pi) above its diameter, here 50 + 21.22 = 71.22. Weighted
  // with the rectangle's 25 by area (5000 and about 3927), the plate's centroid height is about
  // 45.33.
  const double cy = (rect * 25 + half_disc * (50 + 4 * 50 / (3 * kPi))) / (rect + half_disc);
  EXPECT_NEAR(acc.X() / area, 50.0, 1e-9);
  EXPECT_NEAR(acc.Y() / area, cy, 1e-9);

  // Traversed backwards (each piece from 1 to 0) the area changes sign.
  double back = 0;
  for (const EngineElement& e : Plate()) back += e.AreaTerm(1, 0);
  EXPECT_NEAR(back, -area, 1e-9);

  // Closed curves on their own.
  EXPECT_NEAR(Arc(7, -3, 2, 1.0, 2 * kPi).AreaTerm(0, 1), 4 * kPi, 1e-12);
  // The same circle run clockwise: the magnitude is still pi r^2 = 4 pi, but the sign follows the
  // sweep. Neither the centre nor the start angle of a full turn may influence it.
  EXPECT_NEAR(Arc(7, -3, 2, 1.0, -2 * kPi).AreaTerm(0, 1), -4 * kPi, 1e-12);
  // Area of an ellipse is pi a b = pi x 3 x 2, whatever its rotation and start angle.
  EXPECT_NEAR(Ellipse(5, 5, 3, 2, 0.4, 0.2, 2 * kPi).AreaTerm(0, 1), 6 * kPi, 1e-9);
  EXPECT_NEAR(Polyline({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}).AreaTerm(0, 1), 2.0, 1e-12);
  // Centroid of a full circle from its pair term.
  EngineElement c;
  Arc(7, -3, 2, 1.0, 2 * kPi).PairTerm(c, 0, 1);
  // The circle's area 4 pi is known, so dividing the moments by it must give back the centre (7,
  // -3).
  EXPECT_NEAR(c.X() / (4 * kPi), 7.0, 1e-9);
  EXPECT_NEAR(c.Y() / (4 * kPi), -3.0, 1e-9);
  // An ellipse's centroid by quadrature.
  EngineElement ce;
  const EngineElement ell = Ellipse(5, -2, 3, 2, 0.4, 0.2, 2 * kPi);
  ell.PairTerm(ce, 0, 1);
  // The tolerance is far wider than for the circle because these moments are summed numerically.
  EXPECT_NEAR(ce.X() / ell.AreaTerm(0, 1), 5.0, 1e-4);
  EXPECT_NEAR(ce.Y() / ell.AreaTerm(0, 1), -2.0, 1e-4);
}

TEST(ElementParameterTest, PointsDirectionsAndTravel) {
  const EngineElement line = Line(0, 0, 10, 0);
  EXPECT_EQ(line.PointAt(-0.5).X(), -5.0);  // continued past the start
  // ParameterOf takes a start parameter, a direction and a distance. On this line of length 10,
  // three units are 0.3 in t: 0.2 + 0.3 = 0.5, and against the direction 0.2 - 0.3 = -0.1, which
  // is not clamped to the line. A negative distance with direction -1 runs forward again, to 0.5.
  EXPECT_DOUBLE_EQ(line.ParameterOf(0.2, 1, 3.0), 0.5);
  EXPECT_DOUBLE_EQ(line.ParameterOf(0.2, -1, 3.0), -0.1);
  EXPECT_DOUBLE_EQ(line.ParameterOf(0.2, -1, -3.0), 0.5);
  // No distance can be travelled on a line without length, so the result is the huge value instead
  // of a division by zero.
  EXPECT_EQ(Line(1, 1, 1, 1).ParameterOf(0, 1, 1.0), kHugeValue);

  // Clockwise quarter arcs: direction follows increasing t.
  const EngineElement cw = Arc(0, 0, 2, Deg(90), Deg(-90));
  // Halfway from 90 down to 0 degrees is 45 degrees, and with radius 2 both coordinates are
  // sqrt(2).
  const EngineElement mid = cw.PointAt(0.5);
  EXPECT_NEAR(mid.X(), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(mid.Y(), std::sqrt(2.0), 1e-12);
  // At the top of the circle a clockwise path heads along +x. A counter-clockwise one would give
  // -1 here, so this checks that the sweep's sign reaches the direction.
  const EngineElement dir = cw.DirectionAt(0.0);
  EXPECT_NEAR(dir.X(), 1.0, 1e-12);
  EXPECT_NEAR(dir.Y(), 0.0, 1e-12);
  // The quarter arc is 2 x pi / 2 = pi long, so travelling pi / 2 ends at its middle.
  EXPECT_NEAR(cw.ParameterOf(0.0, 1, kPi / 2), 0.5, 1e-12);
  EXPECT_NEAR(cw.EndX(), 2.0, 1e-12);  // computed arc ends
  EXPECT_NEAR(cw.EndY(), 0.0, 1e-12);

  // Ellipse lengths over several turns.
  const EngineElement full = Ellipse(0, 0, 2, 1, 0, 0, 2 * kPi);
  // Two whole turns plus a half turn. The half starting at angle 0 is exactly half the perimeter
  // by symmetry, so 2.5 perimeters are expected.
  EXPECT_NEAR(full.Length(0, 2.5), 2.5 * 9.688448220547675, 1e-9);
  // Ellipse travel inverts its arc length.
  const EngineElement ell = Ellipse(0, 0, 3, 1, 0.3, 0.5, 4.0);
  // The parameter reached has no simple closed form, so it is checked by measuring the arc length
  // back from it.
  const double t = ell.ParameterOf(0.1, 1, 2.5);
  EXPECT_NEAR(ell.Length(0.1, t), 2.5, 1e-9);
  const double back = ell.ParameterOf(0.9, -1, 2.5);
  EXPECT_NEAR(ell.Length(back, 0.9), 2.5, 1e-9);
  // The length check alone would not show which side the travel went to; direction -1 must lower
  // the parameter.
  EXPECT_LT(back, 0.9);

  // A free curve runs by arc length and continues along its end segments.
  const EngineElement curve = Polyline({{0, 0}, {3, 0}, {3, 4}});
  // The curve is 3 + 4 = 7 long, so t = 3/7 is the corner (3,0). One seventh is one unit, so 1 +
  // 1/7 lies one unit above (3,4) and -1/7 one unit left of the origin.
  EXPECT_NEAR(curve.PointAt(3.0 / 7).X(), 3.0, 1e-12);
  EXPECT_NEAR(curve.PointAt(1.0 + 1.0 / 7).Y(), 5.0, 1e-12);
  EXPECT_NEAR(curve.PointAt(-1.0 / 7).X(), -1.0, 1e-12);
  EXPECT_NEAR(curve.ParameterOf(0, 1, 3.5), 0.5, 1e-12);
}

TEST(ElementParameterTest, PartBetween) {
  const EngineElement arc = Arc(0, 0, 1, Deg(350), Deg(40));
  // The new sweep is (0.25 - 0.75) x 40 = -20 degrees: giving the larger parameter first reverses
  // the piece instead of swapping the two ends.
  const EngineElement piece = arc.PartBetween(0.75, 0.25);  // direction kept: clockwise
  EXPECT_NEAR(piece.SweepAngle(), Deg(-20), 1e-12);
  EXPECT_NEAR(piece.StartPoint().x, arc.PointAt(0.75).X(), 1e-12);
  EXPECT_NEAR(piece.EndPoint().y, arc.PointAt(0.25).Y(), 1e-12);
  // Equal parameters leave nothing between them, and the result is an empty element, not a
  // zero-length one.
  EXPECT_TRUE(arc.PartBetween(0.5, 0.5).IsEmpty());

  // Parameters outside 0 to 1 extend a line: -1 and 2 on a length of 10 give x from -10 to 20.
  const EngineElement longer = Line(0, 0, 10, 0).PartBetween(-1, 2);
  EXPECT_EQ(longer.StartX(), -10.0);
  EXPECT_EQ(longer.EndX(), 20.0);
  EXPECT_TRUE(Line(1, 1, 1, 1).PartBetween(0, 1).IsEmpty());

  const EngineElement curve = Polyline({{0, 0}, {3, 0}, {3, 4}});
  // Runs from distance 5 back to distance 1. Distance 5 is two units up the second leg, (3,2), and
  // distance 1 is (1,0), so the piece turns the corner and is 2 + 2 = 4 long.
  const EngineElement cpiece = curve.PartBetween(5.0 / 7, 1.0 / 7);
  EXPECT_NEAR(cpiece.Length(), 4.0, 1e-12);
  EXPECT_NEAR(cpiece.StartPoint().y, 2.0, 1e-12);
  EXPECT_NEAR(cpiece.EndPoint().x, 1.0, 1e-12);

  const EngineElement ell = Ellipse(0, 0, 3, 1, 0.3, 0.5, 4.0);
  const EngineElement epiece = ell.PartBetween(0.2, 0.7);
  EXPECT_NEAR(epiece.Length(), ell.Length(0.2, 0.7), 1e-9);
}

TEST(ElementPredicateTest, PassesThrough) {
  struct Case {
    const char* what;
    EngineElement el;
    Vec2 p;
    bool on;
  };
  // The 5e-7 and 1e-4 cases lie on either side of the engine's 1e-6 tolerance. Several misses lie
  // on the full circle or ellipse but outside the swept part, so a test of distance alone would
  // wrongly accept them. The text is asked at its own anchor and still answers no.
  const Case cases[] = {
      {"line middle", Line(0, 0, 10, 0), {5, 0}, true},
      {"line end", Line(0, 0, 10, 0), {10, 0}, true},
      {"line beyond its end", Line(0, 0, 10, 0), {10.001, 0}, false},
      {"line within tolerance", Line(0, 0, 10, 0), {5, 5e-7}, true},
      {"line off by 1e-4", Line(0, 0, 10, 0), {5, 1e-4}, false},
      {"zero-length line", Line(1, 1, 1, 1), {1, 1}, true},
      {"arc across 0 degrees at 0", Arc(0, 0, 1, Deg(350), Deg(20)), {1, 0}, true},
      {"arc across 0 degrees, outside sweep", Arc(0, 0, 1, Deg(350), Deg(20)), {0, 1}, false},
      {"clockwise arc inside",
       Arc(0, 0, 1, Deg(90), Deg(-90)),
       {std::sqrt(.5), std::sqrt(.5)},
       true},
      {"clockwise arc, other side",
       Arc(0, 0, 1, Deg(90), Deg(-90)),
       {-std::sqrt(.5), std::sqrt(.5)},
       false},
      {"circle anywhere", Arc(0, 0, 1, 1, 2 * kPi), {-1, 0}, true},
      {"circle centre", Arc(0, 0, 1, 1, 2 * kPi), {0, 0}, false},
      {"ellipse point", Ellipse(0, 0, 3, 1, 0.3, 0, kPi),
       Ellipse(0, 0, 3, 1, 0.3, 0, kPi).Evaluate(0.37), true},
      {"ellipse outside sweep", Ellipse(0, 0, 3, 1, 0, 0, kPi), {0, -1}, false},
      {"free curve corner", Polyline({{0, 0}, {3, 0}, {3, 4}}), {3, 2}, true},
      {"text never", Text("AB", 0, 0, 10, 0), {0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.el.PassesThrough(c.p), c.on) << c.what;
}

TEST(ElementTransformTest, ImagesKeepTheirEndPoints) {
  // The six numbers fill the two matrix rows in order, so (-1, 0, 5, 0, 1, 0) maps x to 5 - x and
  // keeps y. The checks after the loops pick maps by index, so the order of this list matters.
  const EngineMatrix maps[] = {
      EngineMatrix::Rotation(0.7, {3, -2}), EngineMatrix(-1, 0, 5, 0, 1, 0),  // mirror in x = 2.5
      EngineMatrix(2, 0, 1, 0, 0.5, -1),                                      // unequal scales
      EngineMatrix(1, 0.5, 0, 0, 1, 0),                                       // shear
      EngineMatrix::Scaling(3, 3, {1, 1}),
  };
  const EngineElement elements[] = {
      Line(0, 0, 3, 4),
      Arc(1, 2, 2, Deg(350), Deg(40)),
      Arc(1, 2, 2, Deg(90), Deg(-120)),
      Ellipse(0, 0, 3, 1, 0.3, 0.5, 2.0),
      Polyline({{0, 0}, {3, 0}, {3, 4}}),
  };
  for (const EngineMatrix& m : maps) {
    for (const EngineElement& e : elements) {
      const EngineElement img = e.Transformed(m);
      ASSERT_FALSE(img.IsEmpty());
      for (double t : {0.0, 0.5, 1.0}) {
        const Vec2 want = m.Apply(e.Evaluate(t));
        if (t == 0.5 && e.Kind() != kKindLine) {
          // Curves keep their shape (not their parametrisation): the image of a middle point
          // lies on the image.
          EXPECT_TRUE(img.PassesThrough(want)) << e.Kind();
          continue;
        }
        // Start must map to start and end to end, even under the mirror, so a transformed arc has
        // to turn its sweep around rather than exchange its ends.
        const Vec2 got = img.Evaluate(t);
        EXPECT_NEAR(got.x, want.x, 1e-9) << e.Kind() << " t=" << t;
        EXPECT_NEAR(got.y, want.y, 1e-9) << e.Kind() << " t=" << t;
      }
    }
  }
  // Similarity maps keep arcs; a mirror reverses the sweep; unequal scales make an ellipse.
  const EngineElement arc = Arc(1, 2, 2, Deg(350), Deg(40));
  // By index: 0 is the rotation, 1 the mirror, 2 the unequal scales and 4 the uniform scaling by
  // 3, which takes the radius from 2 to 6.
  EXPECT_EQ(arc.Transformed(maps[0]).Kind(), kKindArc);
  EXPECT_NEAR(arc.Transformed(maps[1]).SweepAngle(), Deg(-40), 1e-12);
  EXPECT_EQ(arc.Transformed(maps[2]).Kind(), kKindEllipse);
  EXPECT_NEAR(arc.Transformed(maps[4]).Radius(), 6.0, 1e-12);

  // A text turns with the map and scales its height.
  const EngineElement text =
      Text("AB", 1, 1, 10, 0)
          .Transformed(EngineMatrix(0, -2, 0, 2, 0, 0));  // quarter turn, scale 2
  // The map sends (x, y) to (-2y, 2x), so the anchor (1,1) moves to (-2,2), the angle goes from 0
  // to 90 degrees and the height from 10 to 20.
  EXPECT_NEAR(text.TextAttributes().Angle(), kPi / 2, 1e-12);
  EXPECT_NEAR(text.TextAttributes().Height(), 20.0, 1e-12);
  EXPECT_NEAR(text.X(), -2.0, 1e-12);
}

TEST(TextBoxTest, NinePointsFollowAlignmentAndAngle) {
  // "AB" is two single-byte characters: length = 2 x 10 / 2.
  EXPECT_DOUBLE_EQ(MeasureTextBox("AB", 10, 1, 1, false).length, 10.0);
  // Full-width characters advance by the whole height, 2 x 10. Half-width kana and their separate
  // voicing mark count half, like letters: three of them at factor 0.8 make 3 x 5 x 0.8 = 12.
  EXPECT_DOUBLE_EQ(MeasureTextBox("日本", 10, 1, 1, false).length, 20.0);
  EXPECT_DOUBLE_EQ(MeasureTextBox("ｶﾞA", 10, 0.8, 1.0, false).length, 12.0);
  EXPECT_DOUBLE_EQ(MeasureTextBox("日本", 10, 1, 0.8, false).length, 16.0);
  // Vertical text stacks its characters: three of height 10 give 30, while the length becomes the
  // column width, 10 x 0.5.
  const TextBoxSize vertical = MeasureTextBox("日本語", 10, 0.5, 1, true);
  EXPECT_DOUBLE_EQ(vertical.length, 5.0);
  EXPECT_DOUBLE_EQ(vertical.height, 30.0);

  for (int h = 0; h < 3; ++h) {
    for (int v = 0; v < 3; ++v) {
      // Alignments run 0 to 2 in both directions, so the nine formats put each vertex of the box
      // on the anchor (100,50) once. The turn by 30 degrees shows that the vertices rotate about
      // the anchor, not about the box corner.
      const EngineElement t = Text("日本", 100, 50, 10, MakeTextFormat(h, v, 0), Deg(30));
      SCOPED_TRACE(h + 3 * v);
      // The anchor is vertex h + 3 v.
      const EngineElement anchor = t.Vertex(h + 3 * v);
      EXPECT_NEAR(anchor.X(), 100, 1e-9);
      EXPECT_NEAR(anchor.Y(), 50, 1e-9);
      // Base line 0 -> 2 runs along the angle, 0 -> 6 is the height, 4 the centre.
      const Vec2 v0{t.Vertex(0).X(), t.Vertex(0).Y()};
      const Vec2 v2{t.Vertex(2).X(), t.Vertex(2).Y()};
      const Vec2 v6{t.Vertex(6).X(), t.Vertex(6).Y()};
      const Vec2 v8{t.Vertex(8).X(), t.Vertex(8).Y()};
      EXPECT_NEAR(Distance(v0, v2), 20.0, 1e-9);
      EXPECT_NEAR(std::atan2(v2.y - v0.y, v2.x - v0.x), Deg(30), 1e-12);
      EXPECT_NEAR(Distance(v0, v6), 10.0, 1e-9);
      EXPECT_NEAR(t.Vertex(4).X(), (v0.x + v8.x) / 2, 1e-9);
    }
  }
  // Foreign alignment codes place the anchor at vertex 0.
  const EngineElement odd = Text("AB", 5, 5, 10, 11);
  // Code 11 decodes to a vertical alignment of 3, which does not exist, so the anchor falls back
  // to vertex 0 although the horizontal part alone would be valid.
  EXPECT_NEAR(odd.Vertex(0).X(), 5.0, 1e-12);
  // The box vertices end at 8; a larger index on a text gives an empty element, as does asking a
  // line for a box vertex.
  EXPECT_TRUE(odd.Vertex(9).IsEmpty());
  EXPECT_TRUE(Line(0, 0, 1, 1).Vertex(0).IsEmpty());
  // Text extents are the box corners.
  const auto box = Text("AB", 0, 0, 10, MakeTextFormat(2, 2, 0)).Extents();
  // Alignment (2,2) anchors the far corner, vertex 8, at the origin, so the 10 x 10 box spans -10
  // to 0 both ways.
  EXPECT_NEAR(box->min.x, -10, 1e-12);
  EXPECT_NEAR(box->min.y, -10, 1e-12);
  EXPECT_NEAR(box->max.x, 0, 1e-12);
}

// A circle of radius 1000 as a free curve (rational quadratic, four quarter pieces): its curve
// parameter runs in proportion to its length, so t is the angle over a full turn, and every
// point, the length, the area, the extents and the drawn chords follow from the circle itself.
TEST(ElementFreeCurveTest, AWeightedCurveIsTheCircleItDescribes) {
  const double r = 1000;
  // cos 45 degrees, the weight that a quadratic piece's middle control point needs to trace an
  // exact quarter circle.
  const double w = std::sqrt(0.5);
  EngineSplineData circle;
  circle.degree = 2;
  // On-curve points with weight 1 alternate with the corners of the surrounding square, which
  // carry w. The first point is repeated at the end to close the curve.
  circle.control_points = {{r, 0},   {r, r},  {0, r},  {-r, r}, {-r, 0},
                           {-r, -r}, {0, -r}, {r, -r}, {r, 0}};
  circle.weights = {1, w, 1, w, 1, w, 1, w, 1};
  // Nine points of degree 2 need 9 + 2 + 1 = 12 knots. Each inner knot is doubled, which makes the
  // quarter pieces meet on the control points of weight 1.
  circle.knots = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  EngineElement e;
  ASSERT_TRUE(e.DefineSpline(circle));
  for (int k = 0; k <= 24; ++k) {
    SCOPED_TRACE(k);
    // Odd steps are shifted by 0.1 radians so that samples also fall off the regular 15 degree
    // grid. The last step is even, so the angle ends at exactly one turn and t stays within 0 to
    // 1.
    const double angle = 2 * kPi * k / 24.0 + 0.1 * (k % 2);
    const Vec2 p = e.Evaluate(angle / (2 * kPi));
    EXPECT_NEAR(p.x, r * std::cos(angle), 1e-6);
    EXPECT_NEAR(p.y, r * std::sin(angle), 1e-6);
    // The circle is centred on the origin, so the tangent must be perpendicular to the point
    // itself.
    EXPECT_NEAR(Dot(e.Tangent(angle / (2 * kPi)), p), 0.0, 1e-6);
    EXPECT_TRUE(e.PassesThrough(p));
  }
  EXPECT_NEAR(e.Length(), 2 * kPi * r, 1e-6);
  EXPECT_NEAR(e.AreaTerm(), kPi * r * r, 1e-3);
  // From t = 0.25 to 0.5 the curve runs from (0, r) to (-r, 0), which contributes a quarter of the
  // disc.
  EXPECT_NEAR(e.AreaTerm(0.25, 0.5), kPi / 4 * r * r, 1e-3);
  const std::optional<EngineBox> box = e.Extents();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->min.x, -r, 1e-6);
  EXPECT_NEAR(box->max.y, r, 1e-6);
  // A piece is the same circle from one point to the other, either way round.
  for (auto [t1, t2] : {std::pair{0.1, 0.35}, std::pair{0.9, 0.05}}) {
    SCOPED_TRACE(t1);
    // The second pair runs backwards from 0.9 to 0.05, hence the fabs in the length check: 0.85 of
    // the circumference.
    const EngineElement piece = e.PartBetween(t1, t2);
    ASSERT_EQ(piece.Kind(), kKindSpline);
    EXPECT_LT(Distance(piece.StartPoint(), e.Evaluate(t1)), 1e-6);
    EXPECT_LT(Distance(piece.EndPoint(), e.Evaluate(t2)), 1e-6);
    EXPECT_NEAR(piece.Length(), std::fabs(t2 - t1) * e.Length(), 1e-6);
    // Interior points are checked as well, since a piece with correct ends could still bulge off
    // the circle.
    for (int k = 1; k < 10; ++k) EXPECT_NEAR(Norm(piece.Evaluate(k / 10.0)), r, 1e-6) << k;
  }
  // Drawn to the asked chord error: every chord's middle within it of the circle.
  for (double tolerance : {0.3, 0.001}) {
    SCOPED_TRACE(tolerance);
    const std::vector<Vec2> drawn = e.Flattened(tolerance);
    double worst = 0.0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
      EXPECT_NEAR(Norm(drawn[i]), r, 1e-6);
      // A chord is nearest the centre at its middle, so r minus that distance is the chord's
      // largest error.
      worst = std::max(worst, r - Norm((drawn[i - 1] + drawn[i]) * 0.5));
    }
    EXPECT_LE(worst, tolerance);
    // Halving a chord cuts its error to about a quarter, so a factor of 16 leaves room for two
    // needless halvings but no more.
    EXPECT_GT(worst, tolerance / 16);  // not much finer than asked
  }
}

// A curve's prepared path is made for curves alone: what a curve's data costs beyond a text's
// is at least that path. A path given another curve draws that curve, not the points it kept.
TEST(ElementFreeCurveTest, ThePreparedPathBelongsToItsCurveAlone) {
  EngineSplineData arch;
  arch.degree = 2;
  arch.control_points = {{0, 0}, {50, 50}, {100, 0}};
  EngineSplineData dip = arch;
  // The arch has y between 0 and 25, this curve between 175 (0.25 x 200 + 0.5 x 150 + 0.25 x 200)
  // and 200. The ranges do not meet, so one leftover point of the arch would show.
  dip.control_points = {{0, 200}, {50, 150}, {100, 200}};

  EngineElement curve;
  ASSERT_TRUE(curve.DefineSpline(arch));
  const EngineElement text = Text("板", 1, 2, 5, 0);
  EXPECT_GE(curve.DataBytes() - text.DataBytes(),
            sizeof(SplinePath) + SplinePath(arch).HeapBytes());

  SplinePath path(arch);
  // Has to come before the assignment: drawing first gives the path points to keep, and those must
  // not survive it. The same tolerance is used again below, so a stale result would match the
  // request.
  ASSERT_FALSE(path.Flattened(0.1).empty());
  path = SplinePath(dip);
  const std::vector<Vec2> drawn = path.Flattened(0.1);
  ASSERT_FALSE(drawn.empty());
  double lowest = kInf;
  for (Vec2 p : drawn) lowest = std::min(lowest, p.y);
  EXPECT_GE(lowest, 175 - 1e-9);  // on the second curve
}

TEST(ElementValueTest, CopiesAreIndependent) {
  const EngineElement original = Text("板", 1, 2, 5, 0);
  EngineElement copy = original;
  // SetX on a text must update both the element's own x and the x in its attributes, and only in
  // the copy; the original keeps 1 in both places.
  copy.SetX(50);
  EXPECT_EQ(original.X(), 1.0);
  EXPECT_EQ(original.TextAttributes().X(), 1.0);
  EXPECT_EQ(copy.TextAttributes().X(), 50.0);
  EXPECT_FALSE(copy == original);

  EngineElement line = Line(0, 0, 1, 1);
  line.SetEndX(4);
  EXPECT_EQ(line.EndX(), 4.0);
  EngineElement arc = Arc(0, 0, 1, 0, 1);
  arc.SetStartX(9);  // read-only on arcs
  EXPECT_NEAR(arc.StartX(), 1.0, 1e-12);

  EngineDimensionData d;
  d.sub_kind = 2;
  d.text = "1200";
  d.text_point = {10, 20};
  // The part lies on y = 0, so the upper extent of 20 below can only come from the text point.
  // Vertex 10 returns that same point for a dimension.
  d.parts = {Line(0, 0, 30, 0)};
  EngineElement dim;
  ASSERT_TRUE(dim.DefineDimension(d));
  EXPECT_EQ(dim.SubKind(), 2);
  EXPECT_EQ(dim.TextString(), "1200");
  EXPECT_EQ(dim.Vertex(10).Y(), 20.0);
  EXPECT_EQ(dim.Extents()->max.y, 20.0);
}

}  // namespace
}  // namespace zelvart::engine
