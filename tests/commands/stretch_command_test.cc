// The stretch command: the stretched-element rule, typed lengths and angles, picks near an
// end, refused elements, the kept typed value and the preview following the pointer.
#include "commands/stretch_command.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "edit_command_fixture.h"
#include "engine/constants.h"

namespace zelvart::testing {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(StretchedElementTest, LinesArcsAndEllipticArcs) {
  engine::EngineElement line;
  line.Define(0, 0, 10, 0);
  engine::EngineElement ccw;
  ccw.Define(0, 0, 10, 0, kPi / 2);
  engine::EngineElement ellipse;
  ellipse.Define(0, 0, 20, 10, 0, 0, kPi / 2);
  struct Case {
    const char* what;
    const engine::EngineElement& e;
    int end;
    double t;
    engine::Vec2 start, finish;  // expected ends of the result
    double sweep;                // expected sweep (arcs; 0: not checked)
  } cases[] = {
      {"line end lengthened", line, 1, 1.5, {0, 0}, {15, 0}, 0},
      {"line start shortened", line, 0, 0.25, {2.5, 0}, {10, 0}, 0},
      {"arc end moved on", ccw, 1, 2.0, {10, 0}, {-10, 0}, kPi},
      // The start of a counter-clockwise arc moves: the result runs clockwise from the old end.
      {"arc start moved back", ccw, 0, -1.0, {0, 10}, {0, -10}, -kPi},
      {"arc end meets its start", ccw, 1, 4.0, {10, 0}, {10, 0}, 2 * kPi},
      {"elliptic arc end moved on", ellipse, 1, 2.0, {20, 0}, {-20, 0}, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<engine::EngineElement> r = StretchedElement(c.e, c.end, c.t);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->StartPoint().x, c.start.x, 1e-9);
    EXPECT_NEAR(r->StartPoint().y, c.start.y, 1e-9);
    EXPECT_NEAR(r->EndPoint().x, c.finish.x, 1e-9);
    EXPECT_NEAR(r->EndPoint().y, c.finish.y, 1e-9);
    if (c.sweep != 0) {
      EXPECT_NEAR(r->SweepAngle(), c.sweep, 1e-9);
    }
  }
}

TEST(StretchedElementTest, KindsWithoutEndsHaveNoResult) {
  engine::EngineElement point;
  point.Define(5, 5);
  EXPECT_FALSE(StretchedElement(point, 1, 0.5).has_value());
  EXPECT_FALSE(StretchedElement(engine::EngineElement(), 0, 0.5).has_value());
}

TEST(StretchAtan2Test, HalfTurnArctangent) {
  EXPECT_DOUBLE_EQ(ClassUserCAD::atan2(1, 0), -kPi / 2);
  EXPECT_DOUBLE_EQ(ClassUserCAD::atan2(-1, 0), -kPi / 2);
  EXPECT_DOUBLE_EQ(ClassUserCAD::atan2(1, -1), -kPi / 4);
  EXPECT_DOUBLE_EQ(ClassUserCAD::atan2(-1, 1), -kPi / 4);
}

class StretchTest : public EditCommandTest {};

TEST_F(StretchTest, TypedLengthsMoveTheNearerEndAndTheValueIsKept) {
  const std::int32_t line = Line(0, 0, 10, 0);
  driver_->Exec("SINSYUKU");
  EXPECT_EQ(driver_->PromptText(), "伸縮要素を指示");
  driver_->Pick(line, 9, 0);
  EXPECT_EQ(driver_->PromptText(), "伸縮位置を指示\r\n伸縮の長さ {F10/125 D3 `L = `}");
  driver_->Field(3, "5");
  EXPECT_DOUBLE_EQ(Element(line).EndX(), 15);
  EXPECT_EQ(driver_->PromptText(), "伸縮要素を指示");
  driver_->Pick(line, 1, 0);  // the start moves; a negative value shortens
  EXPECT_EQ(Request(), "伸縮の長さ {F10/125 D3 `L = `5}");
  driver_->Field(3, "-2.5");
  EXPECT_DOUBLE_EQ(Element(line).StartX(), 2.5);
  EXPECT_DOUBLE_EQ(Element(line).EndX(), 15);
  doc_->Undo();
  EXPECT_DOUBLE_EQ(Element(line).StartX(), 0);
}

// A typed shortening that reaches the fixed end or passes it would turn the element inside out
// (or leave a sliver of it): it is refused with a box, the element stays as it was and the
// command asks for the next element. One short of the fixed end is carried out.
TEST_F(StretchTest, AShorteningThatReachesTheFixedEndIsRefused) {
  enum Kind { kLine, kArc, kEllipse, kSpline };
  const struct {
    const char* what;
    Kind kind;
    engine::Vec2 pick;
    bool angle;         // the arc's value typed as an angle
    const char* value;  // typed
    double left;        // the length left when carried out; < 0: refused
  } cases[] = {
      {"line end past the start", kLine, {270, 0}, false, "-400", -1},
      {"line end to the start", kLine, {270, 0}, false, "-280", -1},
      {"line start to the end", kLine, {10, 0}, false, "-280", -1},
      {"line end short of the start", kLine, {270, 0}, false, "-279", 1},
      {"arc by its length", kArc, {0, 10}, false, "-15.707963267948966", -1},
      {"arc by its angle", kArc, {0, 10}, true, "-90", -1},
      {"arc past its start", kArc, {10, 0}, true, "-120", -1},
      {"arc by half its angle", kArc, {0, 10}, true, "-45", 5 * kPi / 2},
      {"elliptic arc", kEllipse, {0, 10}, false, "-100", -1},
      {"free curve", kSpline, {10, 10}, false, "-20", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t id = 0;
    switch (c.kind) {
      case kLine:
        id = Line(0, 0, 280, 0);
        break;
      case kArc:
        id = Arc(0, 0, 10, 0, kPi / 2);
        break;
      case kEllipse:
        id = Ellipse(0, 0, 20, 10, 0, 0, kPi / 2);
        break;
      case kSpline:
        id = Spline({{0, 0}, {10, 0}, {10, 10}}, 1);
        break;
    }
    const engine::EngineElement before = Element(id);
    driver_->Exec("SINSYUKU");
    driver_->Pick(id, c.pick.x, c.pick.y);
    if (c.angle) driver_->Button(2);
    if (c.left < 0) boxes().Expect("警告", kShorteningRefusal, ui::Answer::kOk);
    driver_->Field(3, c.value);
    if (c.left < 0) {
      EXPECT_EQ(Element(id), before);
    } else {
      EXPECT_NEAR(Element(id).Length(), c.left, 1e-9);
    }
    EXPECT_EQ(driver_->PromptText(), "伸縮要素を指示");
    EXPECT_EQ(driver_->Step(), 1);
    driver_->Cancel();
    doc_->DeleteElement(id);
  }
}

TEST_F(StretchTest, AnArcTakesAnAngleAfterItsModeButton) {
  const std::int32_t arc = Arc(0, 0, 10, 0, kPi / 2);
  driver_->Exec("SINSYUKU");
  driver_->Pick(arc, 0, 10);
  EXPECT_EQ(driver_->PromptText(),
            "{MD2 ` 円:長さ `}  伸縮位置を指示\r\n伸縮の長さ {F10/125 D3 `L = `}");
  driver_->Button(2);
  EXPECT_EQ(driver_->PromptText(),
            "{MD2 ` 円:角度 `}  伸縮位置を指示\r\n伸縮の角度 {F10/125 D3 `ang = `}");
  driver_->Field(3, "90");
  EXPECT_NEAR(Element(arc).SweepAngle(), kPi, 1e-9);
  // A new start of the command takes typed values as lengths again.
  driver_->Cancel();
  driver_->Exec("SINSYUKU");
  driver_->Pick(arc, -10, 0);
  driver_->Field(3, "-15.707963267948966");  // a quarter of the arc back
  EXPECT_NEAR(Element(arc).SweepAngle(), kPi / 2, 1e-9);
}

TEST_F(StretchTest, APickJustPastAnArcEndMovesThatEnd) {
  // The pick lies beyond the arc's end: there is no foot on the arc itself.
  const std::int32_t arc = Arc(0, 0, 10, 0, kPi / 2);
  driver_->Exec("SINSYUKU");
  driver_->Pick(arc, -0.5, 10);
  // The pick shows one marker: the end that moves, with the direction it moves in.
  const std::vector<engine::ShownEntry>& shown = engine_.Shown().Entries();
  const auto is_marker = [](const engine::ShownEntry& e) {
    return e.kind == engine::ShownEntry::Kind::kMarker;
  };
  ASSERT_EQ(std::count_if(shown.begin(), shown.end(), is_marker), 1);
  const auto marker = std::find_if(shown.begin(), shown.end(), is_marker);
  EXPECT_EQ(marker->marker_kind, 1007);
  EXPECT_NEAR(marker->x, 0, 1e-9);
  EXPECT_NEAR(marker->y, 10, 1e-9);
  driver_->Field(3, "0.5");
  const engine::EngineElement e = Element(arc);
  EXPECT_NEAR(e.StartPoint().x, 10, 1e-9);  // the start stayed
  EXPECT_NEAR(e.SweepAngle(), kPi / 2 + 0.05, 1e-9);
}

TEST_F(StretchTest, APointOnTheContinuationGivesTheNewEnd) {
  const std::int32_t line = Line(0, 0, 10, 0);
  driver_->Exec("SINSYUKU");
  driver_->Pick(line, 8, 0);
  driver_->Point(14, 3);
  EXPECT_DOUBLE_EQ(Element(line).EndX(), 14);
  EXPECT_DOUBLE_EQ(Element(line).EndY(), 0);
}

TEST_F(StretchTest, ClosedAndOtherElementsAreRefusedWithoutChange) {
  const std::int32_t circle = Arc(0, 0, 10, 0, 2 * kPi);
  const std::int32_t closed = Spline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 2);
  const std::int32_t text = Text(50, 50, "A");
  const engine::EngineElement before = Element(closed);
  driver_->Exec("SINSYUKU");
  driver_->SetStrict(false);
  for (std::int32_t id : {circle, closed, text}) {
    SCOPED_TRACE(id);
    driver_->Pick(id);
    EXPECT_EQ(driver_->PromptText(), "伸縮要素を指示");
    EXPECT_EQ(driver_->Step(), 1);
  }
  EXPECT_EQ(Element(closed), before);
  EXPECT_DOUBLE_EQ(Element(circle).SweepAngle(), 2 * kPi);
  driver_->Cancel();
  EXPECT_EQ(driver_->Running(), "");
}

TEST_F(StretchTest, ThePreviewFollowsThePointerInColourTwo) {
  const std::int32_t line = Line(0, 0, 10, 0, 5);
  const std::int32_t ellipse = Ellipse(0, 100, 20, 10, 0, 0, kPi / 2, 5);
  driver_->Exec("SINSYUKU");
  driver_->Pick(line, 9, 0);
  driver_->Move(20, 4);
  ASSERT_EQ(driver_->TempElements().size(), 1u);
  const engine::TempItem& item = driver_->TempElements()[0];
  EXPECT_EQ(item.attrs.Colour(), 2);
  EXPECT_EQ(item.attrs.LineType(), 1);
  EXPECT_DOUBLE_EQ(item.element.EndX(), 20);
  EXPECT_DOUBLE_EQ(Element(line).EndX(), 10);  // the drawing is untouched
  driver_->Move(4, -3);
  EXPECT_DOUBLE_EQ(driver_->TempElements()[0].element.EndX(), 4);
  driver_->Cancel();
  driver_->Exec("SINSYUKU");
  driver_->Pick(ellipse, 0, 110);
  driver_->Move(-20, 100);
  ASSERT_EQ(driver_->TempElements().size(), 1u);
  EXPECT_EQ(driver_->TempElements()[0].element.Kind(), engine::kKindEllipse);
  EXPECT_NEAR(driver_->TempElements()[0].element.SweepAngle(), kPi, 1e-9);
}

}  // namespace
}  // namespace zelvart::testing
