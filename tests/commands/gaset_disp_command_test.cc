// The duplicate part-name display: the marks between neighbouring plates of each group, and
// the command that waits for 終了 and then hands the run on to the placement.
#include "commands/gaset_disp_command.h"

#include "engine/constants.h"
#include "engine/layers.h"
#include "engine/runtime/temp_collector.h"
#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

// Checks DrawDuplicateMarks on hand-made tallies, then the GasetDisp command that shows those
// marks. A group string lists plate indices parted by commas, with "$" between groups.
// TempCollector keeps the items in drawing order and the tests address them by position: mark m
// starts at m * kItemsPerMark, with its text at offset 5 and its circle at offset 6, so a changed
// drawing order fails here. The command tests start from a real tally of two plates with one name
// and read the request code to tell how the command ended.
constexpr std::size_t kItemsPerMark = 7;  // five lines, the text, the circle

// The position in the list becomes the plate index used in the group strings. Fields other than
// the centroid keep their defaults.
TallyResult PlatesAt(const std::vector<engine::Vec2>& centroids) {
  TallyResult t;
  for (engine::Vec2 c : centroids) {
    PlateRecord p;
    p.CentroidX = c.x;
    p.CentroidY = c.y;
    t.PlateTable.push_back(p);
  }
  return t;
}

TEST(DuplicateMarksTest, NeighboursOfEachGroupAreJoinedOnce) {
  engine::EngineDocument doc;
  // Twenty plates, so that index 17 exists; those not named by a group stay at the origin and must
  // not be joined.
  std::vector<engine::Vec2> centroids(20, engine::Vec2{0, 0});
  centroids[4] = {0, 0};
  centroids[9] = {100, 0};
  centroids[17] = {100, 50};
  centroids[2] = {-40, 30};
  centroids[3] = {-40, 90};
  const TallyResult tally = PlatesAt(centroids);
  engine::TempCollector env;
  // A group of n plates gives n - 1 marks and none crosses the "$": 4-9 and 9-17 from the first
  // group, 2-3 from the second, three in all.
  DrawDuplicateMarks(doc, env, "4,9,17$2,3", tally);
  ASSERT_EQ(env.items.size(), 3 * kItemsPerMark);
  // 4 -> 9: the middle line joins the centroids, the others lie 2 and 4 to each side.
  const double kYs[] = {0, 2, -2, 4, -4};
  // The middle line comes first, then left before right at each distance. The mark runs towards
  // +x, so its left is +y.
  for (std::size_t k = 0; k < 5; ++k) {
    const engine::TempItem& line = env.items[k];
    EXPECT_EQ(line.attrs.Colour(), 2);
    EXPECT_NEAR(line.element.StartPoint().x, 0, 1e-9);
    EXPECT_NEAR(line.element.StartPoint().y, kYs[k], 1e-9);
    EXPECT_NEAR(line.element.EndPoint().x, 100, 1e-9);
  }
  EXPECT_EQ(env.items[5].element.TextString(), kDuplicateMarkText);
  EXPECT_EQ(env.items[5].attrs.Colour(), 7);
  // The text stands halfway between the centroids: (0 + 100) / 2 = 50.
  EXPECT_DOUBLE_EQ(env.items[5].element.TextAttributes().X(), 50);
  EXPECT_DOUBLE_EQ(env.items[5].element.TextAttributes().Height(), 10);
  EXPECT_EQ(env.items[6].element.Kind(), engine::kKindArc);
  EXPECT_EQ(env.items[6].attrs.Colour(), 7);
  // 9 -> 17 next (not 4 -> 17), then the second group.
  EXPECT_NEAR(env.items[kItemsPerMark].element.StartPoint().x, 100, 1e-9);
  EXPECT_NEAR(env.items[kItemsPerMark].element.EndPoint().y, 50, 1e-9);
  EXPECT_NEAR(env.items[2 * kItemsPerMark].element.StartPoint().x, -40, 1e-9);
}

TEST(DuplicateMarksTest, SameCentroidSingleIndexAndBadIndicesDrawNothingWrong) {
  engine::EngineDocument doc;
  const TallyResult tally = PlatesAt({{10, 10}, {10, 10}, {50, 0}});
  engine::TempCollector env;
  DrawDuplicateMarks(doc, env, "0,1", tally);
  ASSERT_EQ(env.items.size(), kItemsPerMark);
  // Zero length: the offsets stand on a vertical line through the centroid.
  EXPECT_NEAR(env.items[1].element.StartPoint().x, 10, 1e-9);
  // Item 1 is offset by +2 and item 4 by -4 from the centroid's y of 10, hence 12 and 6.
  EXPECT_NEAR(env.items[1].element.StartPoint().y, 12, 1e-9);
  EXPECT_NEAR(env.items[4].element.StartPoint().y, 6, 1e-9);
  // None of these holds two usable neighbours: nothing at all, a lone plate, a word that is no
  // number, an index past the last plate (2), a negative one, one too large for 32 bits, and empty
  // groups.
  for (const char* groups : {"", "2", "0,x", "0,3", "-1,2", "0,99999999999", "$$"}) {
    SCOPED_TRACE(groups);
    engine::TempCollector none;
    DrawDuplicateMarks(doc, none, groups, tally);
    EXPECT_TRUE(none.items.empty());
  }
  // A bad index drops only the marks that touch it.
  engine::TempCollector partial;
  // The pairs 0-7 and 7-1 fall away and 1-2 remains. Plates 0 and 1 are not joined across the bad
  // index, which would give a second mark.
  DrawDuplicateMarks(doc, partial, "0,7,1,2", tally);
  EXPECT_EQ(partial.items.size(), kItemsPerMark);
}

TEST(DuplicateMarksTest, MarksKeepTheirSizeInDrawingUnitsAtAnyScale) {
  engine::EngineDocument doc;
  engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  // At 0.1 a size meant in sheet units would come out ten times larger in the drawing. The checks
  // below still find the offset of 4 and the radius of 10.
  group.SetScaleX(0.1);
  group.SetScaleY(0.1);
  ASSERT_TRUE(doc.UpdateLayerGroup(group));
  const TallyResult tally = PlatesAt({{0, 0}, {0, 100}});
  engine::TempCollector env;
  DrawDuplicateMarks(doc, env, "0,1", tally);
  ASSERT_EQ(env.items.size(), kItemsPerMark);
  EXPECT_NEAR(env.items[3].element.StartPoint().x, -4, 1e-9);  // 4 to the left of "up"
  const engine::EngineElement& circle = env.items[6].element;
  EXPECT_NEAR(circle.StartPoint().x, 10, 1e-9);  // radius 10 round (0, 50)
  EXPECT_NEAR(circle.StartPoint().y, 50, 1e-9);
}

class DuplicateViewTest : public TallyFlowTest {
 protected:
  // Tallies two plates that are both named G1 and answers yes to the duplicate warning, which
  // leaves request "9". The code is then set back to "0", so that later checks see only what the
  // command itself writes.
  void DuplicateTally() {
    Plate({0, 0}, 200, 100, "G1");
    Plate({300, 0}, 150, 100, "G1");
    boxes().Expect("警告", "部品名が重複する", ui::Answer::kYes);
    SelectWindow(-10, -10, 800, 200);
    ASSERT_EQ(PanelRequest().RequestCode, "9");
    PanelRequest().RequestCode = "0";
  }
};

TEST_F(DuplicateViewTest, MarksStayUntilEndButtonThenThePlacementIsRequested) {
  DuplicateTally();
  const std::int32_t elements = doc_->ElementCount();
  driver_->Exec("GasetDisp");
  EXPECT_EQ(driver_->PromptText(), kDuplicateViewPrompt);
  EXPECT_EQ(driver_->Step(), 1);
  driver_->Move(0, 0);
  const std::vector<engine::TempItem> marks = driver_->TempElements();
  ASSERT_EQ(marks.size(), kItemsPerMark);
  // The pointer and points in the drawing change nothing.
  driver_->Move(5000, -300);
  driver_->Point(20, 20);
  EXPECT_EQ(driver_->Running(), "GasetDisp");
  ASSERT_EQ(driver_->TempElements().size(), marks.size());
  EXPECT_EQ(driver_->TempElements()[0].element.StartPoint(), marks[0].element.StartPoint());
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  // The button ends the command, clears the temporary drawing and leaves request "1". The
  // unchanged element count shows that the marks never entered the document.
  driver_->Button(1);
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_TRUE(engine_.TempDrawing().empty());
  EXPECT_EQ(PanelRequest().RequestCode, "1");
  EXPECT_EQ(doc_->ElementCount(), elements);
  // A second run reuses the preview.
  driver_->Exec("GasetDisp");
  driver_->Move(1, 1);
  EXPECT_EQ(driver_->TempElements().size(), kItemsPerMark);
  driver_->Cancel();
}

TEST_F(DuplicateViewTest, EscEndsWithoutRequestAndWithoutADrawingNothingStarts) {
  DuplicateTally();
  driver_->Exec("GasetDisp");
  // Esc leaves the request at "0", unlike the button, which sets "1".
  driver_->Cancel();
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  // From here on doc_ must not be used; the remaining checks go through the engine and the driver
  // only.
  engine_.CloseDocument(doc_, false);
  driver_->Exec("GasetDisp");
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(driver_->PromptText(), "");
  EXPECT_EQ(PanelRequest().RequestCode, "0");
}

}  // namespace
}  // namespace zelvart::testing
