// The tally run: kind filter and its reports, the outline check, category order, duplicate
// elements, gaps within and beyond the tolerance, progress texts, undo, re-entry and errors.
#include "tally/tally_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tally/tally_intake.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using engine::kPi;
using ::testing::ElementsAre;

bool Contains(const std::vector<std::int32_t>& v, std::int32_t id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

// The null drawing is turned away before anything is touched: the request text "7" survives,
// although a completed run replaces it, and no progress entry is logged, so the window never
// opens.
TEST_F(TallyTest, NoDrawingDoesNothing) {
  std::vector<std::int32_t> ids = {1, 2};
  requests.CountTextIds = "7";
  EXPECT_EQ(RunTally(nullptr, ids, settings, app, &progress, result, requests),
            TallyOutcome::kNoDrawing);
  EXPECT_EQ(requests.CountTextIds, "7");
  EXPECT_TRUE(progress.log.empty());
}

// The single line has the bevel colour, so the outline check fails. The two blank records and the
// one group are put in beforehand to show that this check comes before the old result is cleared;
// a run that cleared first would leave 0 plates here.
TEST_F(TallyTest, NoOutlineElementIsReportedAndKeepsTheLastResult) {
  builder.Line({0, 0}, {10, 0}, kBevel);
  result.PlateTable.resize(2);
  result.PartGroups = {{0, 1}};
  boxes.Expect("ｴﾗｰ報告", "外形線の要素が存在しません!!", ui::Answer::kOk);
  EXPECT_EQ(Run(), TallyOutcome::kNoOutline);
  EXPECT_EQ(result.PlateCount(), 2);
  EXPECT_EQ(result.PartGroupCount(), 1);
  EXPECT_TRUE(progress.log.empty());
}

// The outline check goes by colour and accepts a text as well as a line. With no line to trace,
// the run still completes, without a message box, and ends with an empty table.
TEST_F(TallyTest, OutlineTextAloneIsEnoughToRun) {
  builder.Text({0, 0}, "G1", kOutline);
  EXPECT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(result.PlateCount(), 0);
}

// A text of several MiB, on a plate or far from it, is read like any other: the plate is still
// found and named.
TEST_F(TallyTest, TextsOfSeveralMebibytesDoNotStopTheRun) {
  for (const bool on_the_plate : {true, false}) {
    SCOPED_TRACE(on_the_plate);
    // Each pass has its own drawing, so the huge text of the first pass cannot still be lying on
    // the plate in the second.
    engine::EngineDocument d;
    DrawingBuilder b(d);
    StandardPlate(b);
    // The standard plate is 200 x 100, so (30, 50) lies on it and (5000, 50) far off it. The text
    // is added after the plate's own texts, and the name must still come from "G1".
    b.Text(on_the_plate ? engine::Vec2{30, 50} : engine::Vec2{5000, 50},
           std::string(5 * 1024 * 1024, 'A'));
    std::vector<std::int32_t> ids = b.ids();
    TallyResult r;
    ASSERT_EQ(RunTally(&d, ids, settings, app, nullptr, r, requests), TallyOutcome::kCompleted);
    ASSERT_GE(r.PlateCount(), 1);
    EXPECT_EQ(r.PlateTable[0].PartName, "G1");
  }
}

// There are two ellipses and two dimensions of sub-kind 1 but one box for each kind, since the
// fixture's scripted boxes must match what is shown. The script names the free curve before the
// ellipse although an ellipse is drawn first.
TEST_F(TallyTest, UnprocessableKindsAreReportedOncePerKind) {
  StandardPlate(builder);
  builder.Ellipse({500, 0}, kOutline);
  builder.FreeCurve({700, 0}, kOutline);
  builder.Ellipse({600, 0}, kOutline);
  const std::int32_t dim1 = builder.Dimension(1, {0, -20});
  builder.Dimension(1, {0, -40});
  const std::int32_t dim2 = builder.Dimension(2, {20, 20});
  const std::int32_t point = builder.Point({5, 5}, kOutline);
  boxes.Expect("警告", "自由曲線 は処理対象外です!!", ui::Answer::kOk);
  boxes.Expect("警告", "楕円 は処理対象外です!!", ui::Answer::kOk);
  boxes.Expect("警告", "寸法線 は処理対象外です!!", ui::Answer::kOk);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  // Outline, bolt hole and slot of the standard plate: the outline-coloured ellipses, free curve
  // and point add no record.
  EXPECT_EQ(result.PlateCount(), 3);
  EXPECT_TRUE(Contains(state.work_list_b, dim2));  // sub-kind 2 is an inner-element candidate
  EXPECT_FALSE(Contains(state.work_list_b, dim1));
  EXPECT_FALSE(Contains(state.work_list_b, point));
  // Ellipses and free curves are gone from the rewritten selection; points and dimensions stay.
  EXPECT_EQ(state.sorted_ids.size(), builder.ids().size() - 3);
}

// The elements are drawn in the order other, hole, outline, dead, shot and must come back as
// outline, hole, shot, other. The deleted line's id is still in the list passed in, and the run
// drops it.
TEST_F(TallyTest, SelectionIsRewrittenInCategoryOrder) {
  const std::int32_t other = builder.Text({0, 0}, "x", kMarking);
  const std::int32_t hole = builder.Circle({50, 50}, 5, kBoltHole);
  const std::int32_t outline = builder.Line({0, 0}, {10, 0}, kOutline);
  const std::int32_t dead = builder.Line({0, 0}, {10, 10}, kOutline);
  const std::int32_t shot = builder.Line({0, 0}, {10, 20}, kShot);
  doc.DeleteElement(dead);
  // RunTally rewrites the vector it is given. Run() works on a private copy, so this test calls
  // RunTally directly to see the new order.
  std::vector<std::int32_t> ids = builder.ids();
  ASSERT_EQ(RunTally(&doc, ids, settings, app, nullptr, result, requests),
            TallyOutcome::kCompleted);
  EXPECT_THAT(ids, ElementsAre(outline, hole, shot, other));
}

TEST_F(TallyTest, DuplicatesKeepTheFirstCopyInCategoryOrder) {
  // A line drawn A->B in a hole colour and B->A in the outline colour: the outline one is kept.
  const std::int32_t hole_copy = builder.Line({200, 0}, {0, 0}, kHoleColour);
  // The first side runs (0, 0) to (200, 0), the reverse of the hole-coloured line drawn earlier.
  // That line has the lower id and still loses, so duplicates must be looked for after the sort by
  // category, not in drawing order.
  const std::vector<std::int32_t> sides =
      builder.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  const std::int32_t twin = builder.Line({200, 0}, {200, 100}, kOutline);  // drawn twice
  const std::int32_t circle = builder.Circle({50, 50}, 10, kBoltHole);
  // The centre 50.04 rounds to 50 at one decimal, and a full circle's key leaves out where it
  // starts, so both circles get the same key.
  const std::int32_t circle_twin = builder.Circle({50.04, 50}, 10, kBoltHole, 90);
  const std::int32_t arc = builder.Arc({50, 50}, 10, 0, 90, kBoltHole);  // not the circle
  // Starting at 90 degrees and sweeping -90 covers the same quarter as the arc above, so the
  // direction of drawing does not make it a different element.
  const std::int32_t cw_twin = builder.Arc({50, 50}, 10, 90, -90, kBoltHole);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_TRUE(Contains(state.unique_ids, sides[0]));
  EXPECT_FALSE(Contains(state.unique_ids, hole_copy));
  EXPECT_FALSE(Contains(state.unique_ids, twin));
  EXPECT_TRUE(Contains(state.unique_ids, circle));
  EXPECT_FALSE(Contains(state.unique_ids, circle_twin));
  EXPECT_TRUE(Contains(state.unique_ids, arc));
  EXPECT_FALSE(Contains(state.unique_ids, cw_twin));
  EXPECT_EQ(result.PlateCount(), 2);  // the plate and the circle
}

// Coordinates are rounded to one decimal: 0.04 gives 0, 10.06 gives 10.1, the tie 1.25 goes up to
// 1.3, and -0.04 must read "0" without a sign, or equal points would get different keys. A line
// also yields the key with its ends swapped, which is how a copy drawn backwards is matched.
TEST(DuplicateKeyTest, RoundsCoordinatesAndAngles) {
  engine::EngineElement line, arc, cw, circle;
  line.Define(0.04, 1.25, 10.06, -0.04);
  arc.Define(1, 2, 3, 0, kPi / 2);
  // From 90 degrees back by 90: the key holds the range 0 to 90, as for the counter-clockwise arc.
  cw.Define(1, 2, 3, kPi / 2, -kPi / 2);
  // The start of 1 radian does not show in the key; a full circle is written as 0 to 360.
  circle.Define(1, 2, 3, 1, 2 * kPi);
  DuplicateKey reverse;
  EXPECT_EQ(DuplicateKeyText(MakeDuplicateKey(line, &reverse)), "L,0,1.3,10.1,0");
  EXPECT_EQ(DuplicateKeyText(reverse), "L,10.1,0,0,1.3");
  EXPECT_EQ(DuplicateKeyText(MakeDuplicateKey(arc, nullptr)), "C,1,2,3,0,90");
  EXPECT_EQ(MakeDuplicateKey(cw, nullptr), MakeDuplicateKey(arc, nullptr));
  EXPECT_EQ(DuplicateKeyText(MakeDuplicateKey(circle, nullptr)), "C,1,2,3,0,360");
}

// A 200 x 100 outline whose bottom side stops `gap` short of the corner (x direction only).
struct GapCase {
  double gap;
  // Expected number of records: 1 when the loop closes, 0 when it stays open.
  int records;
};

class GapTest : public TallyTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTest, GapsWithinTheToleranceCloseTheLoop) {
  const GapCase& c = GetParam();
  builder.Line({0, 0}, {200 - c.gap, 0}, kOutline);
  builder.Polygon({{200, 0}, {200, 100}, {0, 100}, {0, 0}}, kOutline);
  // The closing side from (0, 0) to (200, 0) would bridge the gap and make every case pass as
  // closed, so it is deleted here and its id is taken off the list below.
  doc.DeleteElement(builder.ids().back());  // the polygon's closing side is the first line
  std::vector<std::int32_t> ids = builder.ids();
  ids.pop_back();
  ASSERT_EQ(RunTally(&doc, ids, settings, app, nullptr, result, requests, &state),
            TallyOutcome::kCompleted);
  EXPECT_EQ(result.PlateCount(), c.records) << c.gap;
  if (c.records == 1) {
    // The area must not depend on the gap. If the two sides met halfway, at (199.975, 0) for a gap
    // of 0.05, the plate would lose 0.025 * 100 / 2 = 1.25, far more than the 1e-6 allowed; the
    // corner has to be restored where the sides' lines cross.
    EXPECT_NEAR(result.PlateTable[0].Area, kPlateArea, 1e-6);
    EXPECT_LT(LargestLoopGap(result.PlateTable[0]), 1e-9);  // repaired, not only bridged
  } else {
    // A loop that stays open gives no record, and its four lines are left over as candidates for
    // inner elements.
    EXPECT_EQ(state.work_list_b.size(), 4u);
  }
}

// The values 0.104 and 0.106 sit just either side of the tolerance, so a small shift of the limit
// makes one of them fail.
INSTANTIATE_TEST_SUITE_P(Gaps, GapTest,
                         ::testing::Values(GapCase{0.05, 1}, GapCase{0.104, 1}, GapCase{0.106, 0}));

// A drawing that has handed out many ids before its plates were drawn (sheets drawn and undone
// through a session) tallies as a fresh one: joints repaired, loops traced, texts and inner
// elements placed alike, whatever the ids.
TEST_F(TallyTest, ADrawingThatHandedOutManyIdsTalliesAsAFreshOne) {
  auto draw = [](DrawingBuilder& b) {
    StandardPlate(b);
    Placement beside;
    beside.offset = {400, 0};
    b.SetPlacement(beside);
    b.Line({0, 0}, {199.95, 0}, kOutline);  // a joint to repair
    b.Polygon({{200, 0}, {200, 100}, {0, 100}, {0, 0}}, kOutline);
    b.Line({20, 20}, {60, 20}, kCutout);  // an inner line
    b.Text({20, 80}, "SS400");
  };
  // Holds counts and measures but no ids, because the ids are exactly what differs between the two
  // drawings.
  struct Summary {
    std::vector<std::string> records;  // area, material, own elements, contained elements
    std::vector<double> repaired_end;
  };
  auto run = [&](engine::EngineDocument& d) {
    DrawingBuilder b(d);
    draw(b);
    std::vector<std::int32_t> ids = b.ids();
    // The last three ids are the polygon's closing side, the cutout line and the text. This index
    // and the erase below both rely on that, so a change to the end of `draw` must be matched
    // here.
    d.DeleteElement(ids[ids.size() - 3]);  // the second plate's closing side
    ids.erase(ids.end() - 3);
    TallyResult r;
    TallyRequests q;
    EXPECT_EQ(RunTally(&d, ids, settings, app, nullptr, r, q), TallyOutcome::kCompleted);
    Summary out;
    for (const PlateRecord& p : r.PlateTable) {
      out.records.push_back(std::to_string(std::lround(p.Area)) + " " + p.Material + " " +
                            std::to_string(p.ElementIds.size()) + " " +
                            std::to_string(p.ContainedElementIds.size()));
    }
    // By now the run has rewritten `ids` in category order, so the line ends are collected in an
    // order that does not depend on the id values.
    for (const std::int32_t id : ids) {
      const std::optional<engine::EngineElement> e = d.GetElement(id);
      if (e && e->Kind() == engine::kKindLine) out.repaired_end.push_back(e->EndX());
    }
    return out;
  };
  engine::EngineDocument fresh;
  const Summary expected = run(fresh);
  engine::EngineElement spent;
  spent.Define(0, 0, 1, 1);
  // Adding and deleting at once leaves the drawing empty while the ids keep counting up, so the
  // plates drawn next get ids above 100000 steps' worth of spent ones.
  for (int k = 0; k < 100000; ++k) {
    doc.DeleteElement(doc.AddElement(spent, engine::EngineAttributes(0, kOutline, 1, 1)));
  }
  doc.ClearUndoHistory();
  const Summary after = run(doc);
  // Three records of the standard plate and one for the plate beside it. Checking this first keeps
  // the comparisons below from passing on two empty lists.
  ASSERT_EQ(expected.records.size(), 4u);
  EXPECT_EQ(after.records, expected.records);
  EXPECT_EQ(after.repaired_end, expected.repaired_end);
}

TEST_F(TallyTest, RepairsFormOneUndoStep) {
  const std::int32_t a = builder.Line({0, 0}, {100, 0}, kOutline);
  builder.Line({100.05, 0}, {200, 0}, kOutline);
  builder.Polygon({{200, 0}, {200, 100}, {0, 100}, {0, 0}}, kOutline);
  doc.DeleteElement(builder.ids().back());
  // Closes the deletion as a step of its own, so that the undo below takes back the run's repairs
  // and nothing else.
  doc.CommitEdit();
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(result.PlateCount(), 1);
  // The two lines are collinear, so the joint moves to the middle of the gap: (100 + 100.05) / 2 =
  // 100.025.
  EXPECT_NEAR(doc.GetElement(a)->EndX(), 100.025, 1e-9);
  doc.Undo();
  EXPECT_EQ(doc.GetElement(a)->EndX(), 100);
  // The deletion before the run is the step before.
  EXPECT_TRUE(doc.CanUndo());
}

TEST_F(TallyTest, ProgressShowsEveryStageAndCloses) {
  StandardPlate(builder);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  std::vector<std::string> stages;
  for (const std::string& e : progress.log) {
    // The percentage messages are left out, because how many appear depends on the number of
    // items; the 0% one is looked for separately below.
    if (e.rfind("Message", 0) != 0) stages.push_back(e);
  }
  EXPECT_THAT(stages,
              ElementsAre("Open  図形重複要素のﾁｪｯｸ|□□□□□□□□|処理中です! しばらくお待ちください !",
                          "Stage  要素端部の接合誤差ﾁｪｯｸ|■□□□□□□□□",
                          "Stage  ｶﾞｾｯﾄの集計(1/7)|■■□□□□□□□", "Stage  ｶﾞｾｯﾄの集計(2/7)|■■■□□□□□□",
                          "Stage  ｶﾞｾｯﾄの集計(3/7)|■■■■□□□□□", "Stage  ｶﾞｾｯﾄの集計(4/7)|■■■■■□□□□",
                          "Stage  ｶﾞｾｯﾄの集計(5/7)|■■■■■■□□□", "Stage  ｶﾞｾｯﾄの集計(6/7)|■■■■■■■□□",
                          "Stage  ｶﾞｾｯﾄの集計(7/7)|■■■■■■■□", "Bar ■■■■■■■■", "Close"));
  EXPECT_NE(std::find(progress.log.begin(), progress.log.end(),
                      "Message 処理中です! しばらくお待ちください ! (0%)"),
            progress.log.end());
}

TEST_F(TallyTest, SecondRunWhileRunningDoesNothing) {
  StandardPlate(builder);
  TallyOutcome inner = TallyOutcome::kCompleted;
  progress.on_call = [&](const std::string& entry) {
    // Only the first stage entry starts the second run: afterwards `inner` is no longer
    // kCompleted. That starting value also means the check for kBusy fails if this callback never
    // got to run.
    if (entry.rfind("Stage", 0) != 0 || inner != TallyOutcome::kCompleted) return;
    std::vector<std::int32_t> ids = builder.ids();
    TallyResult other;
    // The inner call has its own ids and result, so it cannot disturb the outer run's, and no
    // progress window, so it cannot call back into this function.
    inner = RunTally(&doc, ids, settings, app, nullptr, other, requests);
  };
  EXPECT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(inner, TallyOutcome::kBusy);
  EXPECT_EQ(result.PlateCount(), 3);
  // And the guard is released afterwards.
  progress.on_call = nullptr;
  EXPECT_EQ(Run(), TallyOutcome::kCompleted);
}

TEST_F(TallyTest, ErrorInsideTheRunIsReportedAndKeepsTheRepairs) {
  const std::int32_t a = builder.Line({0, 0}, {100, 0}, kOutline);
  builder.Line({100.05, 0}, {200, 0}, kOutline);
  progress.on_call = [](const std::string& entry) {
    // Stage 2/7 comes after the joint check, so the repair to 100.025 has already been made when
    // the error is thrown. It must stay in the drawing and still be undone in one step.
    if (entry.find("(2/7)") != std::string::npos) throw std::runtime_error("engine failure");
  };
  boxes.Expect("ｴﾗｰ報告", "engine failure", ui::Answer::kOk);
  EXPECT_EQ(Run(), TallyOutcome::kFailed);
  EXPECT_EQ(progress.log.back(), "Close");
  EXPECT_NEAR(doc.GetElement(a)->EndX(), 100.025, 1e-9);
  doc.Undo();
  EXPECT_EQ(doc.GetElement(a)->EndX(), 100);
}

// A stop at any progress call (the user closed the window while it let events run) ends the
// run there: no box, no request, the window closed, and the drawing as before or with the
// repairs as one undo step.
TEST_F(TallyTest, AStopAtAnyProgressCallEndsTheRunWithNothingButOneUndoStep) {
  StandardPlate(builder);
  // The two lines lie above the plate and form no loop; they are there only to give each run one
  // joint to repair.
  const std::int32_t a = builder.Line({0, 300}, {100, 300}, kOutline);
  builder.Line({100.05, 300}, {200, 300}, kOutline);
  settings.output_target = "図面";
  int calls = 0;
  // Counts the progress calls of a full run, leaving out the closing one, to know at how many
  // places the loop below has to stop.
  progress.on_call = [&](const std::string& entry) { calls += entry != "Close"; };
  // Scripted for the completed run alone. The stopped runs have no box to expect, so one that
  // showed a box would fail.
  boxes.Expect("確認", "集計完了!!", ui::Answer::kOk);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(requests.RequestCode, "1");
  doc.Undo();  // the repairs of the completed run
  ASSERT_EQ(doc.GetElement(a)->EndX(), 100);
  int repaired = 0;
  for (int stop_at = 1; stop_at <= calls; ++stop_at) {
    SCOPED_TRACE("stopped at progress call " + std::to_string(stop_at));
    // Starts each round with no undo steps, so that CanUndo at the end of the round speaks only of
    // what the stopped run left behind.
    doc.ClearUndoHistory();
    requests = TallyRequests();
    progress.log.clear();
    int call = 0;
    progress.on_call = [&](const std::string& entry) {
      // RunStopped ends the run as kStopped, unlike the runtime error of the test above, which is
      // reported in a box and gives kFailed.
      if (entry != "Close" && ++call == stop_at) throw RunStopped();
    };
    ASSERT_EQ(Run(), TallyOutcome::kStopped);
    EXPECT_EQ(progress.log.back(), "Close");
    EXPECT_EQ(requests.RequestCode, "");
    // A stop before the repair leaves the end at 100; a later one leaves it moved, and a single
    // undo must bring it back.
    if (doc.GetElement(a)->EndX() != 100) {
      ++repaired;
      doc.Undo();
    }
    EXPECT_EQ(doc.GetElement(a)->EndX(), 100);
    EXPECT_FALSE(doc.CanUndo());
  }
  // The stops must fall on both sides of the repair: at least one after it and at least one before
  // it, or one of the two cases was never tried.
  EXPECT_GT(repaired, 0);
  EXPECT_LT(repaired, calls);
}

// Of the three texts only the first passes: "3本" has the colour but not the count form, and the
// other "3枚" has the wrong colour.
TEST_F(TallyTest, CountTextsOfLayoutElevenInTheShotColour) {
  StandardPlate(builder);
  const std::int32_t count = builder.Text({10, 10}, "3枚", kShot);
  builder.Text({10, 20}, "3本", kShot);
  builder.Text({10, 30}, "3枚", kTextColour);
  settings.layout_number = 11;
  settings.use_shot_colour_checked = true;
  settings.shot_colour_value = kShot;
  // A leftover value must be replaced by the run, even when, as in the second run with the colour
  // option off, there is nothing to put in its place.
  requests.CountTextIds = "stale";
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(requests.CountTextIds, std::to_string(count));
  settings.use_shot_colour_checked = false;
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(requests.CountTextIds, "");
}

}  // namespace
}  // namespace zelvart::tally_testing
