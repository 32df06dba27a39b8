// Tests of the drawing extents and the zoom to them.
#include "host/drawing_view.h"

#include <gtest/gtest.h>

#include "host/host_test_env.h"

namespace zelvart {
namespace {

using testing::HostTest;

class DrawingViewTest : public HostTest {
 protected:
  // Returns a reference to the live transform, so a test that compares the view before and after a
  // zoom must take a copy first, as the ones below do.
  const engine::ViewTransform& View() { return engine.ViewControl().transform(); }
};

TEST_F(DrawingViewTest, ZoomWithMarginShowsTheWidenedExtents) {
  engine::EngineDocument& doc = NewDrawing();
  engine::EngineElement line;
  line.Define(0, 0, 100, 50);
  doc.AddElement(line, {});
  // In mode 2 the margin is a fraction of each extent, added on both sides: 0.1 of 100 gives 10
  // left and right, 0.1 of 50 gives 5 above and below.
  ZoomDrawing(2, 0.1);
  // The window (-10, -5)-(110, 55) fitted into the view.
  EXPECT_DOUBLE_EQ(View().centre_x(), 50);
  EXPECT_DOUBLE_EQ(View().centre_y(), 25);
  // The smaller ratio wins, so that the whole 120 by 60 window fits in both directions.
  EXPECT_DOUBLE_EQ(View().scale(), std::min(View().width() / 120.0, View().height() / 60.0));
}

TEST_F(DrawingViewTest, ExtentsSkipDeletedElementsAndEmptyDrawingsKeepTheView) {
  engine::EngineDocument& doc = NewDrawing();
  engine::ViewTransform before = View();
  ZoomDrawing(2, 0.1);
  EXPECT_EQ(View().centre_x(), before.centre_x());
  EXPECT_EQ(View().scale(), before.scale());

  engine::EngineElement far_away, arc;
  // Were this deleted point still measured, the upper bounds would be 1000 instead of the 10 of
  // the quarter circle.
  far_away.Define(1000, 1000);
  arc.Define(0, 0, 10, 0, M_PI / 2);
  std::int32_t gone = doc.AddElement(far_away, {});
  doc.AddElement(arc, {});
  doc.DeleteElement(gone);
  DrawingExtents e{};
  ASSERT_TRUE(FindDrawingExtents(doc, e));
  EXPECT_NEAR(e.min_x, 0, 1e-12);
  EXPECT_NEAR(e.min_y, 0, 1e-12);
  EXPECT_NEAR(e.max_x, 10, 1e-12);
  EXPECT_NEAR(e.max_y, 10, 1e-12);
}

TEST_F(DrawingViewTest, OtherModesAndNoDrawingDoNothing) {
  // Nothing is asserted here: the call just has to return without a document.
  ZoomDrawing(2, 0.1);  // no drawing open
  engine::EngineDocument& doc = NewDrawing();
  engine::EngineElement line;
  line.Define(0, 0, 100, 50);
  doc.AddElement(line, {});
  engine::ViewTransform opened = View();
  ZoomDrawing(3, 0.1);
  EXPECT_EQ(View().centre_x(), opened.centre_x());
  EXPECT_EQ(View().scale(), opened.scale());
  ZoomDrawing(1, 0);  // zoom all
  EXPECT_NEAR(View().centre_x(), 50, 1e-9);
}

}  // namespace
}  // namespace zelvart
