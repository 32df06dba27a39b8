// The measuring commands: distances and direction angles with their rounding, the angle of
// two lines in a picked region, and the element information window.
#include "commands/measure_commands.h"

#include <cmath>
#include <numbers>

#include "commands/measure_forms.h"
#include "edit_command_fixture.h"

namespace zelvart::testing {
namespace {

// Drives the distance, angle and element information commands through their prompts and compares
// the shown texts literally; the functions behind the angle and the information lines are also
// called directly. A window or box opens during the click that completes a measurement, so its
// script or expected answer must be registered before that click. The scripts read the captions
// and press Command1 to close the form. The distance and angle commands return to their first
// prompt after each result, so one Exec serves several cases.
constexpr double kPi = std::numbers::pi;

class KyoriTest : public EditCommandTest {};

TEST_F(KyoriTest, TwoPointsGiveTheirPartsDistanceAndDirection) {
  // dx and dy are shown without sign, so only the angle tells the order of the points: (10, 0) to
  // (0, 0) reads 10, 0 and 180°. Angles run counterclockwise from 0°, so straight down is 270° and
  // not -90°, and two equal points give 0°.
  struct Case {
    engine::Vec2 a, b;
    const char *dx, *dy, *d, *angle;
  } cases[] = {
      {{0, 0}, {3, 4}, "3", "4", "5", "53.130102°"},
      {{10, 0}, {0, 0}, "10", "0", "10", "180°"},
      {{0, 10}, {0, 0}, "0", "10", "10", "270°"},
      {{7, 7}, {7, 7}, "0", "0", "0", "0°"},
      {{0, 0}, {0.0625, 0}, "0.062", "0", "0.062", "0°"},  // half to even
  };
  driver_->Exec("KYORI");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(driver_->PromptText(), "点1を指示");
    driver_->Point(c.a.x, c.a.y);
    EXPECT_EQ(driver_->PromptText(), "点2を指示");
    // The script holds c by reference, which is fine because it runs inside the second Point
    // below, within the same pass of the loop.
    loop().OnModal("Kyori_Form", [&c](ui::Form& f) {
      auto& form = static_cast<Kyori_Form&>(f);
      EXPECT_EQ(form.Caption(), "距離測定");
      EXPECT_EQ(form.Label5[0].Caption(), c.dx);
      EXPECT_EQ(form.Label5[1].Caption(), c.dy);
      EXPECT_EQ(form.Label5[2].Caption(), c.d);
      EXPECT_EQ(form.Label5[3].Caption(), c.angle);
      form.Command1.UserClick();
    });
    driver_->Point(c.b.x, c.b.y);
    // Zero shows that the form really opened; otherwise the checks inside the script would be
    // skipped without notice.
    EXPECT_EQ(loop().PendingModalScripts(), 0);
  }
}

TEST(RegionAngleTest, TheRegionPointPicksTheInnerOrOuterAngle) {
  // Arms from V = (0, 0) towards A = (5, 0) and B = (0, 5).
  struct Case {
    // Points on an arm itself, (3, 0) and (0, 3), still count as inside and give the inner angle
    // of pi / 2. Outside, the result is the rest of the full turn, 2 pi - pi / 2 = 3 pi / 2.
    engine::Vec2 p;
    double angle;
  } cases[] =
      {
          {{1, 1}, kPi / 2},      {{-1, -1}, 3 * kPi / 2}, {{-1, 1}, 3 * kPi / 2},
          {{3, 0}, kPi / 2},      {{0, 3}, kPi / 2},       {{1, -1}, 3 * kPi / 2},
          {{-4, 4}, 3 * kPi / 2},  // on the line through V parallel to A-B: outside
          {{4, -4}, 3 * kPi / 2},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
    // The arguments run A, V, B and then the region point, with the vertex in the middle.
    EXPECT_NEAR(RegionAngle(5, 0, 0, 0, 0, 5, c.p.x, c.p.y), c.angle, 1e-12);
  }
  // Arms in one line: the inner and the outer angle are both a half turn.
  EXPECT_NEAR(RegionAngle(5, 0, 0, 0, -5, 0, 0, 3), kPi, 1e-12);
}

class KakudoTest : public EditCommandTest {};

TEST_F(KakudoTest, TheAngleIsShownAndParallelLinesAreRefused) {
  const std::int32_t horizontal = Line(-10, 0, 10, 0);
  const std::int32_t vertical = Line(0, -10, 0, 10);
  const std::int32_t parallel = Line(-10, 5, 10, 5);
  driver_->Exec("KAKUDO");
  EXPECT_EQ(driver_->PromptText(), "直線１を指示");
  driver_->Pick(horizontal, 8, 0);
  EXPECT_EQ(driver_->PromptText(), "直線２を指示");
  driver_->Pick(vertical, 0, 8);
  EXPECT_EQ(driver_->PromptText(), "領域を指示");
  // Seen from the crossing at (0, 0), the picks lie to the right and above. (2, 2) is between
  // those arms and gives 90°, while (-2, -2) further down is outside them and gives 360 - 90 =
  // 270°.
  boxes().Expect(kAngleTitle, "90°", ui::Answer::kOk);
  driver_->Point(2, 2);
  EXPECT_EQ(driver_->PromptText(), "直線１を指示");
  driver_->Pick(horizontal, 8, 0);
  driver_->Pick(vertical, 0, 8);
  boxes().Expect(kAngleTitle, "270°", ui::Answer::kOk);
  driver_->Point(-2, -2);
  // Picking the same line twice is refused just like a parallel one. The refusal comes only after
  // the region point, and the command then starts again at the first line.
  for (std::int32_t second : {parallel, horizontal}) {
    SCOPED_TRACE(second);
    driver_->Pick(horizontal, 8, 0);
    driver_->Pick(second, -8, Element(second).StartY());
    boxes().Expect("", kParallelLinesMessage, ui::Answer::kOk);
    driver_->Point(2, 2);
    EXPECT_EQ(driver_->PromptText(), "直線１を指示");
  }
}

TEST(ElementInfoTest, GeometryLinesAndGroupPieces) {
  engine::EngineElement line;
  line.Define(0, 0, 10, 10);
  EXPECT_EQ(ElementGeometryLine(line, 25), "直線[25] (0, 0)-(10, 10) AL=45°");
  engine::EngineElement circle;
  // Angles go in as radians and are shown in degrees, so a sweep of 2 pi reads DA=360°.
  circle.Define(0, 0, 5, 0, 2 * kPi);
  EXPECT_EQ(ElementGeometryLine(circle, 7), "円弧[7] (0, 0) R=5 SA=0°DA=360°");
  engine::EngineElement point;
  point.Define(1, 1);
  EXPECT_EQ(ElementGeometryLine(point, 3), "");
  EXPECT_EQ(GroupNameLines(""), "");
  std::string names;
  // A character of several bytes shows that the pieces are counted in characters: in UTF-8 it
  // takes 3 bytes, so the second carriage return stands at 1 + 140 * 3 = 421. A cut by bytes could
  // split a character.
  for (int i = 0; i < 300; ++i) names += "板";
  const std::string lines = GroupNameLines(names);
  // Three pieces of 140, 140 and 20 characters, each after a carriage return.
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\r'), 3);
  EXPECT_EQ(lines.find('\r', 1), 1 + 140 * std::string("板").size());
  EXPECT_EQ(lines.size(), 3 + names.size());
}

class YousoInfoTest : public EditCommandTest {};

TEST_F(YousoInfoTest, TheWindowShowsGeometryLengthLayerAndGroups) {
  const int layer = doc_->AddLayer("A");
  engine::EngineElement el;
  el.Define(0, 0, 10, 10);
  // The line is added between BeginGroup and EndGroup and so belongs to PL-1. The text below is
  // added after the group has ended, so its group caption is empty.
  doc_->BeginGroup("PL-1");
  const std::int32_t line = doc_->AddElement(el, engine::MakeAttributes(layer, 1, 1, 0));
  doc_->EndGroup("PL-1");
  const std::int32_t text = Text(50, 50, "SS400");
  driver_->Exec("YousoInfo");
  EXPECT_EQ(driver_->PromptText(), "要素を指示");
  loop().OnModal("Youso_Form", [line](ui::Form& f) {
    auto& form = static_cast<Youso_Form&>(f);
    EXPECT_EQ(form.Caption(), "要素情報");
    EXPECT_EQ(form.Label1.Caption(), "直線[" + std::to_string(line) + "] (0, 0)-(10, 10) AL=45°");
    // The length is the square root of 200, 14.142..., shown with one decimal and followed by the
    // layer name.
    EXPECT_EQ(form.Label3.Caption(), "L=14.1  [A]");
    EXPECT_EQ(form.Label2.Caption(), "\rPL-1");
    form.Command1.UserClick();
  });
  driver_->Pick(line);
  loop().OnModal("Youso_Form", [](ui::Form& f) {
    auto& form = static_cast<Youso_Form&>(f);
    EXPECT_EQ(form.Label1.Caption(), "");
    EXPECT_EQ(form.Label2.Caption(), "");
    form.Command1.UserClick();
  });
  driver_->Pick(text);
  EXPECT_EQ(loop().PendingModalScripts(), 0);
  EXPECT_EQ(driver_->Step(), 10);
}

}  // namespace
}  // namespace zelvart::testing
