// Tests of the plate sketch in a sheet cell: the copies of the elements inside a plate.
#include "sheets/plate_sketch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/attributes.h"
#include "engine/text_format.h"
#include "host/drawing_layers.h"
#include "sheets_fixture.h"

namespace zelvart {
namespace {

// Checks how the elements inside a plate are copied into a sheet cell: turned about a reference
// point, scaled and moved to a target point. Each test lists element ids on one 200 x 100 plate,
// draws, and reads the copies, which follow the old elements in the order of that list. Lines,
// arcs and texts are covered, then the layers of layout 13, and last the calls that must leave the
// document untouched.
constexpr double kPi = 3.14159265358979323846;

class PlateSketchTest : public testing::SheetsTest {
 protected:
  PlateSketchTest() { plate = AddRect(0, 0, 200, 100, {"A"}); }
  // Hands the id back so that it can wrap the call that creates the element.
  std::int32_t Inside(std::int32_t id) {
    Plate(plate).ContainedElementIds.push_back(id);
    return id;
  }
  std::int32_t plate = -1;
};

TEST_F(PlateSketchTest, IdentityTransformLaysCopiesOverTheSources) {
  const std::int32_t line = Inside(builder.Line({10, 10}, {50, 30}, 4));
  const std::int32_t circle = Inside(builder.Circle({100, 50}, 11, 5));
  const std::int32_t arc = Inside(builder.Arc({150, 50}, 20, 30, -120, 6));
  Inside(builder.Point({5, 5}, 4));  // other kinds draw nothing
  const std::int32_t before = doc.ElementCount();
  const auto c = Plate(plate);
  // The arguments after the plate are angle, reference point, target point and scale. With no
  // turn, equal points and scale 1, each copy must lie on its source.
  DrawPlateSketch(doc, tally, settings, plate, 0, 100, 50, 100, 50, 1);
  ASSERT_EQ(doc.ElementCount(), before + 3);
  for (std::int32_t k = 0; k < 3; ++k) {
    const std::int32_t source = std::vector<std::int32_t>{line, circle, arc}[k];
    const engine::EngineElement* a = doc.PeekElement(source);
    const engine::EngineElement* b = doc.PeekElement(before + 1 + k);
    ASSERT_EQ(a->Kind(), b->Kind());
    EXPECT_NEAR(a->StartPoint().x, b->StartPoint().x, 1e-9);
    EXPECT_NEAR(a->StartPoint().y, b->StartPoint().y, 1e-9);
    EXPECT_NEAR(a->EndPoint().x, b->EndPoint().x, 1e-9);
    EXPECT_NEAR(a->EndPoint().y, b->EndPoint().y, 1e-9);
    EXPECT_EQ(doc.GetAttributes(source)->Colour(), doc.GetAttributes(before + 1 + k)->Colour());
    EXPECT_EQ(doc.GetAttributes(before + 1 + k)->LineType(), 1);
  }
  // A full circle starts and ends at the same point, so the end points checked above could not
  // tell it from an empty arc.
  EXPECT_NEAR(doc.PeekElement(before + 2)->SweepAngle(), 2 * kPi, 1e-12);  // still a full circle
  // The sign carries the direction, so a clockwise arc must stay clockwise.
  EXPECT_NEAR(doc.PeekElement(before + 3)->SweepAngle(), -120 * kPi / 180, 1e-12);
}

TEST_F(PlateSketchTest, TextsTurnWithTheAngleAndScaleTheirHeight) {
  engine::EngineTextAttributes t;
  t.SetX(100);
  t.SetY(50);
  t.SetHeight(10);
  t.SetWidth(0.7);
  t.SetAngle(kPi / 6);
  t.SetFormat(engine::MakeTextFormat(1, 1, 0));
  engine::EngineElement e;
  e.Define(t, "M-1", 1);
  const std::int32_t id = Inside(e.AddTo(doc, engine::MakeAttributes(0, 3, 1, 1)));
  const std::int32_t before = doc.ElementCount();
  DrawPlateSketch(doc, tally, settings, plate, kPi / 2, 100, 50, 0, 0, 0.5);
  ASSERT_EQ(doc.ElementCount(), before + 1);
  const engine::EngineElement* copy = doc.PeekElement(before + 1);
  EXPECT_EQ(copy->TextString(), "M-1");
  // The text's own 30 degrees plus the 90 of the sketch.
  EXPECT_NEAR(copy->TextAttributes().Angle(), 120 * kPi / 180, 1e-9);
  EXPECT_NEAR(copy->TextAttributes().Height(), 5, 1e-9);
  // The width is a ratio to the height, so scaling leaves it alone; only the height halves.
  EXPECT_DOUBLE_EQ(copy->TextAttributes().Width(), 0.7);
  EXPECT_EQ(doc.GetAttributes(before + 1)->Colour(), 3);
  // The centre anchor sits on the centroid, which is the reference point: it lands on the target.
  EXPECT_NEAR(copy->TextAttributes().X(), 0, 1e-9);
  EXPECT_NEAR(copy->TextAttributes().Y(), 0, 1e-9);
  (void)id;
}

TEST_F(PlateSketchTest, Layout13LayersAndDeletedIds) {
  settings.layout_number = 13;
  settings.use_cutout_colour = true;
  settings.cutout_colour = tally_testing::kCutout;
  const std::int32_t cut = Inside(builder.Line({10, 10}, {20, 10}, tally_testing::kCutout));
  const std::int32_t gone = Inside(builder.Line({10, 20}, {20, 20}, 4));
  Inside(builder.Line({10, 30}, {20, 30}, 4));
  // The deleted id stays in the plate's list, so three entries give two copies.
  doc.DeleteElement(gone);
  const std::int32_t before = doc.ElementCount();
  DrawPlateSketch(doc, tally, settings, plate, 0, 0, 0, 0, 0, 1);
  ASSERT_EQ(doc.ElementCount(), before + 2);
  // Layout 13 puts the cut-out line on its own layer and gives it colour 2; the ordinary line goes
  // to M2-0 and keeps its colour.
  EXPECT_EQ(doc.GetLayerName(doc.GetAttributes(before + 1)->Layer()), "M2-1");
  EXPECT_EQ(doc.GetAttributes(before + 1)->Colour(), 2);
  EXPECT_EQ(doc.GetLayerName(doc.GetAttributes(before + 2)->Layer()), "M2-0");
  EXPECT_EQ(doc.GetAttributes(before + 2)->Colour(), 4);
  // M2-0 is still the target layer after the call, so what is drawn next lands there.
  EXPECT_EQ(TargetLayer(doc), FindLayer(doc, "M2-0"));
  (void)cut;
}

TEST_F(PlateSketchTest, EmptyListDrawsNothingAndKeepsTheLayer) {
  settings.layout_number = 13;
  const int layer = TargetLayer(doc);
  const std::int32_t before = doc.ElementCount();
  DrawPlateSketch(doc, tally, settings, plate, 0, 0, 0, 0, 0, 1);
  // There is no plate 42. Like the empty list above, this must return before any layer is created
  // or selected.
  DrawPlateSketch(doc, tally, settings, 42, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_EQ(TargetLayer(doc), layer);
  EXPECT_FALSE(LayerExists(doc, "M2-0"));
}

}  // namespace
}  // namespace zelvart
