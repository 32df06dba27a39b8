// The range selection: corners in any order, the window size test, the empty window, cancels,
// and what the tally leaves for the next command of the run.
#include "commands/range_select_command.h"

#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

class RangeSelectTest : public TallyFlowTest {
 protected:
  int NamedPlates() const {
    int n = 0;
    for (const PlateRecord& p : SessionTally().PlateTable) n += p.PartName.empty() ? 0 : 1;
    return n;
  }
};

TEST_F(RangeSelectTest, CornersInAnyOrderSelectTheSameWindowAndTheTallyAsksForThePlacement) {
  ThreePlates();
  // The window ends exactly on the right edge of G2: edge-crossing elements count.
  const double kCorners[][4] = {
      {-10, -10, 450, 110}, {450, 110, -10, -10}, {450, -10, -10, 110}, {-10, 110, 450, -10}};
  for (const auto& c : kCorners) {
    SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
    ClearSessionTally();
    PanelRequest().RequestCode = "0";
    driver_->Exec("HaniSelect");
    EXPECT_EQ(driver_->PromptText(), "隅点１を指示");
    driver_->Point(c[0], c[1]);
    EXPECT_EQ(driver_->PromptText(), "隅点２を指示");
    EXPECT_EQ(engine_.TempDrawing().shape.kind, engine::RubberShape::Kind::kBox);
    ExpectCompletionBox();
    driver_->Point(c[2], c[3]);
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(NamedPlates(), 2);  // G1 and G2; G3 lies outside
    EXPECT_EQ(SessionTally().PartGroupCount(), 2);
    EXPECT_EQ(PanelRequest().RequestCode, "1");
    // The view shows the window.
    EXPECT_DOUBLE_EQ(engine_.ViewControl().transform().centre_x(), 220);
  }
}

TEST_F(RangeSelectTest, WindowNeedsFiveScreenUnitsInOneDirection) {
  ThreePlates();
  struct Case {
    double dx, dy;
    bool accepted;
  } const kCases[] = {{4, 30, true}, {30, -4, true}, {5, 0, true}, {4, 4, false}, {-4, 0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    const int beeps = front_end_.beeps;
    engine_.ViewControl().transform().Set(0, 0, 1.0);
    // An empty corner of the drawing: an accepted window finds nothing there.
    driver_->Exec("HaniSelect");
    driver_->Point(1000, 1000);
    // A refused window says why nothing happens.
    boxes().Expect("警告", c.accepted ? kNoElementsMessage : kWindowTooSmallMessage,
                   ui::Answer::kOk);
    driver_->Point(1000 + c.dx, 1000 + c.dy);
    if (c.accepted) {
      // The command starts over at the first corner.
      EXPECT_EQ(driver_->Running(), "HaniSelect");
      EXPECT_EQ(driver_->PromptText(), "隅点１を指示");
      EXPECT_EQ(front_end_.beeps, beeps);
      driver_->Cancel();
    } else {
      EXPECT_EQ(front_end_.beeps, beeps + 1);
    }
    EXPECT_EQ(driver_->Running(), "");
  }
  EXPECT_EQ(SessionTally().PlateCount(), 0);
}

TEST_F(RangeSelectTest, AfterAnEmptyWindowANewWindowRunsTheTally) {
  ThreePlates();
  driver_->Exec("HaniSelect");
  driver_->Point(1000, 1000);
  boxes().Expect("警告", kNoElementsMessage, ui::Answer::kOk);
  driver_->Point(1100, 1100);
  // Started over: the next two corners run the tally.
  EXPECT_EQ(driver_->Running(), "HaniSelect");
  driver_->Point(-10, -10);
  ExpectCompletionBox();
  driver_->Point(800, 200);
  EXPECT_EQ(SessionTally().PartGroupCount(), 3);
}

TEST_F(RangeSelectTest, CancelAtEitherCornerEndsWithoutTouchingTheDrawing) {
  ThreePlates();
  const std::int32_t elements = doc_->ElementCount();
  driver_->SetStrict(false);
  struct Case {
    int corners_before;
    bool button_zero;
  } const kCases[] = {{0, false}, {1, false}, {0, true}, {1, true}};
  for (const Case& c : kCases) {
    driver_->Exec("HaniSelect");
    if (c.corners_before == 1) driver_->Point(-10, -10);
    // Inputs the corners do not take change nothing.
    engine_.SendClick(1, 5, 5);
    EXPECT_EQ(driver_->Step(), c.corners_before);
    if (c.button_zero) {
      engine_.SendButton(0, false);
    } else {
      driver_->Cancel();
    }
    EXPECT_EQ(driver_->Running(), "");
  }
  EXPECT_EQ(doc_->ElementCount(), elements);
  EXPECT_TRUE(engine_.TempDrawing().empty());
  EXPECT_EQ(SessionTally().PlateCount(), 0);
  EXPECT_EQ(PanelRequest().RequestCode, "");
}

TEST_F(RangeSelectTest, DuplicatePartNamesLeaveTheGroupsForTheDisplayOnYes) {
  Plate({0, 0}, 200, 100, "G1");
  Plate({300, 0}, 150, 100, "G1");
  Plate({600, 0}, 100, 100, "G3");
  boxes().Expect("警告", "部品名が重複するｶﾞｾｯﾄが見つかりました!!", ui::Answer::kYes);
  SelectWindow(-10, -10, 800, 200);
  EXPECT_EQ(PanelRequest().RequestCode, "9");
  const std::vector<std::string> group = platform::Split(PanelRequest().DuplicateNameGroups, ",");
  ASSERT_EQ(group.size(), 2u);
  for (const std::string& index : group) {
    EXPECT_EQ(SessionTally().PlateTable[std::stoul(index)].PartName, "G1");
  }
  // On No the run goes on to the placement.
  boxes().Expect("警告", "部品名が重複するｶﾞｾｯﾄが見つかりました!!", ui::Answer::kNo);
  ExpectCompletionBox();
  SelectWindow(-10, -10, 800, 200);
  EXPECT_EQ(PanelRequest().RequestCode, "1");
}

// Typed by name the range selection makes 集計実行's checks first and refuses as it does: no
// prompt, no tally, nothing handed on to the spreadsheet.
TEST_F(RangeSelectTest, TypedByNameItMakesTheTallyChecksFirst) {
  ThreePlates();
  struct Case {
    const char* project;
    const char* target;
    const char* workbook;
    const char* refusal;
  } const kCases[] = {
      {" ", "図面", "", "工事名が不正です!!"},
      {"工事", "図面とｴｸｾﾙ", " ", "ｴｸｾﾙﾌﾞｯｸ保存名が不正です!!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.refusal);
    panel_->Text2.SetText(c.project);
    ASSERT_TRUE(panel_->Combo7.SetText(c.target));
    panel_->Text9.SetText(c.workbook);
    boxes().Expect("警告", c.refusal, ui::Answer::kOk);
    driver_->Exec("HaniSelect");
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(driver_->PromptText(), "");
    EXPECT_EQ(SessionTally().PlateCount(), 0);
  }
}

// The tally takes the keyword lists 集計実行 checked: the part-name list emptied while the range
// selection asks for its corners does not reach the run.
TEST_F(RangeSelectTest, TheTallyTakesTheKeywordsTheChecksPassed) {
  ThreePlates();
  driver_->Exec("HaniSelect");
  panel_->Combo5.Clear();
  driver_->Point(-10, -10);
  ExpectCompletionBox();
  driver_->Point(800, 200);
  EXPECT_EQ(NamedPlates(), 3);
  EXPECT_EQ(SessionTally().PartGroupCount(), 3);
}

TEST_F(RangeSelectTest, WithoutADrawingTheCommandFinishesAtOnce) {
  engine_.CloseDocument(doc_, false);
  driver_->Exec("HaniSelect");
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(driver_->PromptText(), "");
}

}  // namespace
}  // namespace zelvart::testing
