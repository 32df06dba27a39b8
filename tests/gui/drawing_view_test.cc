// The drawing view's picture of the drawing: it is painted afresh for another drawing, even one
// that lies where the drawing it showed lay.
#include <QImage>
#include <QtTest/QTest>
#include <memory>

#include "engine/runtime/engine_app.h"
#include "gui/drawing_view.h"
#include "gui_fixture.h"
#include "render/render_fixture.h"

namespace zelvart::gui {
namespace {

// A line across the drawing's box of 0,0 - 400,280 at height `y`, with the box's corners as
// points, so that every such drawing has the same extents.
std::unique_ptr<engine::EngineDocument> LineAt(double y) {
  auto doc = std::make_unique<engine::EngineDocument>();
  render::testing::AddLine(*doc, 0, y, 400, y);
  for (const double corner_y : {0.0, 280.0}) {
    engine::EngineElement point;
    point.Define(corner_y == 0.0 ? 0.0 : 400.0, corner_y);
    doc->AddElement(point, engine::EngineAttributes(0, 1, 1, 1));
  }
  return doc;
}

QImage Picture(DrawingView& view) { return view.grab().toImage(); }

// Another drawing where the shown one lay (a drawing closed and the next one made in its memory;
// here the shown drawing object takes another drawing, which the allocator cannot make differ):
// the view paints it, not the picture it kept of the drawing that went.
TEST(DrawingViewPictureTest, AnotherDrawingWhereTheShownOneLayIsPaintedAfresh) {
  testing::EnsureApp();
  engine::EngineApp engine;
  engine::EngineDocument& shown = engine.AddDocument(LineAt(40));
  DrawingView view;
  view.SetEngineSource([&engine] { return &engine; });
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view)) << "the view shown";
  view.ActiveView()->ZoomAll();
  Picture(view);
  const std::size_t painted = view.cached_paints();
  const QImage before = Picture(view);
  ASSERT_EQ(view.cached_paints(), painted) << "the picture is kept while nothing changes";

  shown = *LineAt(240);
  shown.MarkRedrawn();  // nothing says it changed but its stamp
  const QImage after = Picture(view);

  DrawingView fresh;
  fresh.SetEngineSource([&engine] { return &engine; });
  fresh.resize(400, 300);
  const QImage expected = Picture(fresh);
  EXPECT_NE(before, expected) << "the two drawings look alike";
  EXPECT_EQ(after, expected);
  EXPECT_EQ(view.cached_paints(), painted + 1);
}

}  // namespace
}  // namespace zelvart::gui
