// Tests of collecting, moving and copying the elements inside a window.
#include "host/window_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/host_test_env.h"

namespace zelvart {
namespace {

using testing::HostTest;

// Places five lines in a new drawing, each standing for one case against the window (0, 0)-(100,
// 100): inside, inside and grouped, crossing an edge, outside, and deleted. The tests collect,
// transform or highlight by window and compare the results with the ids kept in SetUp. Selection
// leaves mark 1 on the elements of the drawing, so calls within one test build on each other and
// their order matters.
class WindowSelectionTest : public HostTest {
 protected:
  void SetUp() override {
    doc_ = &NewDrawing();
    inside_ = Line(10, 10, 20, 10);
    doc_->BeginGroup("PArea,1");
    grouped_ = Line(30, 30, 40, 40);
    doc_->EndGroup("PArea,1");
    crossing_ = Line(90, 50, 150, 50);  // crosses the right edge
    outside_ = Line(200, 200, 210, 210);
    dead_ = Line(50, 50, 60, 60);
    // This line lies wholly inside the window, so only its deletion can keep it out of the
    // results.
    doc_->DeleteElement(dead_);
    Window(0, 0, 100, 100);
  }
  std::int32_t Line(double x1, double y1, double x2, double y2) {
    engine::EngineElement el;
    el.Define(x1, y1, x2, y2);
    return doc_->AddElement(el, {});
  }
  // Overwrites the same four corners in order around the rectangle, so a test can move the window
  // between calls.
  void Window(double x1, double y1, double x2, double y2) {
    corners_.SetItem(0, engine::MakePoint(x1, y1));
    corners_.SetItem(1, engine::MakePoint(x2, y1));
    corners_.SetItem(2, engine::MakePoint(x2, y2));
    corners_.SetItem(3, engine::MakePoint(x1, y2));
  }
  // Reads back exactly as many ids as the call reports, so one comparison covers the count, the
  // ids and their order.
  std::vector<std::int32_t> Collect(std::string_view group, int with_edges) {
    engine::EngineLongList ids;
    std::int32_t n = CollectElementsInWindow(*doc_, corners_, 4, group, ids, with_edges);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < n; ++i) out.push_back(ids.Item(i));
    return out;
  }

  engine::EngineDocument* doc_ = nullptr;
  engine::EnginePointList corners_;
  std::int32_t inside_ = 0, grouped_ = 0, crossing_ = 0, outside_ = 0, dead_ = 0;
};

TEST_F(WindowSelectionTest, CollectsLiveElementsInIdOrderByGroupAndEdges) {
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(Collect("", 0), (V{inside_, grouped_}));
  EXPECT_EQ(Collect("", 1), (V{inside_, grouped_, crossing_}));
  EXPECT_EQ(Collect("PArea,1", 1), (V{grouped_}));
  EXPECT_EQ(Collect("PArea", 1), V{});          // the whole name, exactly
  EXPECT_TRUE(doc_->GetEntySign(grouped_, 1));  // marks stay until the next clear
}

// One point or a negative count encloses no area, so nothing is collected even with crossing
// elements asked for.
TEST_F(WindowSelectionTest, NoWindowCollectsNothing) {
  engine::EngineLongList ids;
  EXPECT_EQ(CollectElementsInWindow(*doc_, corners_, 1, "", ids, 1), 0);
  EXPECT_EQ(CollectElementsInWindow(*doc_, corners_, -3, "", ids, 1), 0);
}

TEST_F(WindowSelectionTest, TransformAreaMovesOrCopiesInsideAndCrossingElements) {
  std::int32_t before = doc_->ElementCount();
  TransformArea(*doc_, 0, corners_, 4, 5, 0, 2);  // copy
  // The three copies are of the inside, grouped and crossing lines; the deleted and outside ones
  // add none.
  EXPECT_EQ(doc_->ElementCount(), before + 3);
  EXPECT_DOUBLE_EQ(doc_->GetElement(inside_)->StartX(), 10);  // source stays
  // The first copy takes the next id after the old count and starts at 10 + 5 = 15.
  EXPECT_DOUBLE_EQ(doc_->GetElement(before + 1)->StartX(), 15);

  TransformArea(*doc_, M_PI / 2, corners_, 4, 0, 0, 1);  // move: turned about the origin
  engine::EngineElement moved = *doc_->GetElement(inside_);
  // A quarter turn takes (10, 10) to (-10, 10); the tolerance absorbs the rounding of M_PI / 2.
  EXPECT_NEAR(moved.StartX(), -10, 1e-9);
  EXPECT_NEAR(moved.StartY(), 10, 1e-9);
  EXPECT_DOUBLE_EQ(doc_->GetElement(outside_)->StartX(), 200);

  std::int32_t count = doc_->ElementCount();
  Window(190, 190, 220, 220);
  TransformArea(*doc_, 0, corners_, 4, 5, 5, 7);  // other mode: marks only
  EXPECT_EQ(doc_->ElementCount(), count);
  EXPECT_DOUBLE_EQ(doc_->GetElement(outside_)->StartX(), 200);
  EXPECT_TRUE(doc_->GetEntySign(outside_, 1));
}

TEST_F(WindowSelectionTest, HighlightWindowReplacesOrAddsAndShowsTheMarks) {
  using V = std::vector<std::int32_t>;
  // What the engine shows over the drawing: every element highlighted.
  auto highlighted = [&] {
    V ids;
    for (const engine::ShownEntry& e : engine.Shown().Entries()) {
      EXPECT_EQ(e.doc, doc_);
      EXPECT_EQ(e.style, 2) << e.id;
      ids.push_back(e.id);
    }
    return ids;
  };
  EXPECT_EQ(HighlightWindow(*doc_, 100, 100, 0, 0, true), 2);  // corners in any order
  EXPECT_EQ(highlighted(), (V{inside_, grouped_}));
  EXPECT_FALSE(doc_->GetEntySign(crossing_, 1));  // crossing an edge is not inside

  // The result counts everything now marked, two from before and one new, not just the addition.
  EXPECT_EQ(HighlightWindow(*doc_, 195, 195, 215, 215, false), 3);  // adds
  EXPECT_EQ(highlighted(), (V{inside_, grouped_, outside_}));

  const int shows = front_end.shows;
  EXPECT_EQ(HighlightWindow(*doc_, 195, 195, 215, 215, true), 1);  // takes the rest back
  // The line that stays selected is also set back to normal first, hence 3 + 1 shows.
  EXPECT_EQ(front_end.shows - shows, 4) << "three back to normal, one highlighted";
  EXPECT_EQ(highlighted(), (V{outside_}));

  // A corner that is not a number selects nothing, yet replacing still takes the earlier highlight
  // off.
  EXPECT_EQ(HighlightWindow(*doc_, NAN, 0, 10, 10, true), 0);
  EXPECT_TRUE(highlighted().empty());

  // Gives the clear below some marks to remove.
  HighlightWindow(*doc_, 0, 0, 100, 100, true);
  int redraws = front_end.redraws;
  ClearHighlight(*doc_);
  EXPECT_TRUE(doc_->GatherSignedEntys(1).Ids().empty());
  EXPECT_GT(front_end.redraws, redraws);
}

}  // namespace
}  // namespace zelvart
