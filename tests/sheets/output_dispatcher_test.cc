// Tests of the output dispatcher: the generator table, the purge of zero-height texts and the
// spreadsheet hand-off.
#include "sheets/output_dispatcher.h"

#include <gtest/gtest.h>

#include "engine/text_format.h"
#include "panel/panel_fixture.h"
#include "sheets/end_message.h"
#include "sheets/parts_list.h"
#include "sheets_fixture.h"

namespace zelvart {
namespace {

// The table is looked up directly, with no drawing or session. Layout 4 with option "3" shares
// layout 3's generator, layouts 4 and 5 without an option give kNone, and layout 0 gives the parts
// list even with an option set. 14 and -1 lie just outside the layout range.
TEST(GeneratorTableTest, LayoutAndOptionChooseOneGenerator) {
  using G = SheetGeneratorId;
  struct Case {
    int layout;
    const char* option;
    G generator;
  };
  const Case cases[] = {
      {0, "5", G::kPartsList}, {1, "", G::kLayout1},      {2, "", G::kLayout2},
      {3, "", G::kLayout3},    {4, "1", G::kLayout4Opt1}, {4, "2", G::kLayout4Opt2},
      {4, "3", G::kLayout3},   {4, "4", G::kLayout4Opt4}, {4, "7", G::kLayout4Opt7},
      {4, "", G::kNone},       {5, "1", G::kLayout5Opt1}, {5, "3", G::kLayout5Opt3},
      {5, "4", G::kNone},      {5, "", G::kNone},         {6, "", G::kLayout6},
      {7, "", G::kLayout7},    {8, "", G::kLayout8},      {9, "", G::kLayout9},
      {10, "", G::kLayout10},  {11, "", G::kLayout11},    {12, "", G::kLayout12},
      {13, "", G::kLayout13},  {14, "", G::kNone},        {-1, "", G::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeneratorFor(c.layout, c.option), c.generator) << c.layout << " " << c.option;
  }
  // Filling cells is a property of the generator, not of the layout number: layout 4 option "1"
  // fills them, while option "3" resolves to kLayout3 and does not.
  EXPECT_TRUE(GeneratorFillsCells(G::kLayout4Opt1));
  EXPECT_FALSE(GeneratorFillsCells(G::kLayout3));
  EXPECT_FALSE(GeneratorFillsCells(G::kPartsList));
}

// Every layout option the shipped panel offers (and the one it starts with) under each layout
// number has its line in the dispatcher's table.
class OfferedLayoutsTest : public testing::PanelTest {};

TEST_F(OfferedLayoutsTest, EveryOptionThePanelOffersHasAGenerator) {
  UseShippedInstall();
  for (int layout = 0; layout <= 13; ++layout) {
    SCOPED_TRACE(layout);
    // The layout number must be on disk before the session and panel are opened, so that each pass
    // starts under its own layout.
    PutLines("mykey.dat", {std::to_string(layout)});
    NewSession();
    const ComMenu_Form& panel = OpenPanel();
    std::vector<std::string> options = panel.OfferedLayoutOptions();
    // These two layouts choose their generator by option, so a short or empty list here would let
    // the lookup loop below pass without testing much.
    if (layout == 4 || layout == 5) {
      EXPECT_GE(options.size(), 3u);
    }
    // The starting option is looked up too, which also gives layouts that offer no options one
    // lookup each.
    options.push_back(panel.LayoutOption());
    for (const std::string& option : options) {
      EXPECT_NE(OutputLayoutFor(layout, option), nullptr) << option;
    }
  }
}

class DispatchTest : public testing::SheetsTest {
 protected:
  // Registrations outlast a test, and the registered lambdas capture this fixture or locals of a
  // test. Each id is reset to an empty function so that no later dispatch calls into a destroyed
  // object.
  ~DispatchTest() override {
    for (SheetGeneratorId id : registered_) RegisterSheetGenerator(id, {});
  }
  // A generator that adds one zero-height text and one ordinary text, and a cell when asked.
  void RegisterFake(SheetGeneratorId id) {
    registered_.push_back(id);
    RegisterSheetGenerator(id,
                           [this, id](double& x, double& y, TallyResult&, const SheetSettings& run,
                                      CellList& cells, PanelWriteBack&) {
                             calls.push_back(id);
                             // The order matters to the purge test: the zero-height text comes
                             // first, so the ordinary one has the highest element id.
                             AddText(x, y, 0);
                             AddText(x, y, 3);
                             cells.AppendCell(1, 2, "a&b");
                             // Done, as a sheet that drew says; the message waits for the hand-off.
                             if (run.end_message != nullptr) run.end_message->Show("作図完了!!");
                           });
  }
  std::int32_t AddText(double x, double y, double height) {
    return builder.Text({x, y}, "t", tally_testing::kTextColour, height);
  }
  // The returned handoff captures the fixture and writes no file. It must not be used after the
  // fixture is gone.
  SpreadsheetHandoff Recorder() {
    SpreadsheetHandoff handoff;
    handoff.write = [this](const CellList& cells, const std::string& header) {
      handoffs.push_back({cells, header});
      // An engaged but empty string means success with nothing to add to the end message;
      // std::nullopt would mean the write failed.
      return std::optional<std::string>("");
    };
    return handoff;
  }
  // Cells and header are held by value, because write receives references and the tests compare
  // them after the dispatch has returned.
  struct Handoff {
    CellList cells;
    std::string header;
  };
  std::vector<SheetGeneratorId> calls;
  std::vector<Handoff> handoffs;
  // A test that registers a generator without RegisterFake has to add its id here itself, or the
  // destructor will not reset it.
  std::vector<SheetGeneratorId> registered_;
};

// Only the zero-height texts of this run go: those already in the drawing are the user's.
TEST_F(DispatchTest, PurgesOnlyTheZeroHeightTextsOfThisRun) {
  // Drawn before the dispatch, so it has zero height like the generator's text but does not belong
  // to the run.
  const std::int32_t users = AddText(0, 0, 0);
  RegisterFake(SheetGeneratorId::kLayout3);
  settings.layout_number = 3;
  double x = 10, y = 20;
  const DispatchReport report = DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_EQ(calls, (std::vector<SheetGeneratorId>{SheetGeneratorId::kLayout3}));
  ASSERT_EQ(report.purged_ids.size(), 1u);
  EXPECT_FALSE(doc.IsElementAlive(report.purged_ids[0]));
  EXPECT_TRUE(doc.IsElementAlive(users));
  EXPECT_TRUE(doc.IsElementAlive(doc.ElementCount()));  // the ordinary text stays
  // The pending id list is emptied as well, so a later run does not meet ids that are already
  // deleted.
  EXPECT_TRUE(PanelRequest().ZeroHeightTextIds.empty());
  EXPECT_TRUE(handoffs.empty());  // output target "図面"
}

TEST_F(DispatchTest, WithoutZeroHeightTextsNothingIsDeletedOrCommitted) {
  RegisterSheetGenerator(
      SheetGeneratorId::kLayout6,
      [](double&, double&, TallyResult&, const SheetSettings&, CellList&, PanelWriteBack&) {});
  registered_.push_back(SheetGeneratorId::kLayout6);
  // A text of height 2 is in the drawing and the generator adds nothing, so the purge finds no
  // candidate.
  AddText(0, 0, 2);
  doc.CommitEdit();
  settings.layout_number = 6;
  double x = 0, y = 0;
  EXPECT_TRUE(DispatchOutput(x, y, tally, settings, Recorder()).purged_ids.empty());
}

TEST_F(DispatchTest, Layout4PassesCellsOnlyForItsListOptions) {
  RegisterFake(SheetGeneratorId::kLayout3);
  RegisterFake(SheetGeneratorId::kLayout4Opt1);
  settings.layout_number = 4;
  settings.output_target = "図面とｴｸｾﾙ";
  // Padded with a full-width space in front and a half-width one behind; both are trimmed before
  // the name becomes the hand-off's header.
  settings.project_name = "　工事 ";
  boxes.Expect("確認", "作図完了!!", ui::Answer::kOk);
  boxes.Expect("確認", "作図完了!!", ui::Answer::kOk);
  double x = 0, y = 0;
  settings.layout_option = "3";
  DispatchOutput(x, y, tally, settings, Recorder());
  settings.layout_option = "1";
  DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_EQ(calls, (std::vector<SheetGeneratorId>{SheetGeneratorId::kLayout3,
                                                  SheetGeneratorId::kLayout4Opt1}));
  ASSERT_EQ(handoffs.size(), 2u);
  // The fake appended its cell in this run too, but option "3" runs kLayout3, which does not fill
  // cells, so the hand-off gets an empty list.
  EXPECT_TRUE(handoffs[0].cells.Empty());
  EXPECT_EQ(handoffs[1].cells.Cells(), (std::vector<Cell>{{1, 2, "a&b"}}));
  EXPECT_EQ(handoffs[1].header, "工事");
}

TEST_F(DispatchTest, HandOffFollowsTheOutputTargetWhateverRan) {
  const std::int32_t p = AddRect(0, 0, 100, 50, {"A"});
  Group({p});
  settings.output_target = "ｴｸｾﾙ";
  // One box is enough for all three dispatches: only the first runs a generator, the parts list,
  // and the later ones have none to report done.
  boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk);
  SetTarget("ｴｸｾﾙ");
  double x = 0, y = 0;
  DispatchReport report = DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_EQ(report.generator, SheetGeneratorId::kPartsList);
  ASSERT_EQ(handoffs.size(), 1u);
  EXPECT_TRUE(handoffs[0].cells.Empty());
  // Layout 5 without an option: no generator, the hand-off still runs.
  settings.layout_number = 5;
  report = DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_FALSE(report.generator_ran);
  EXPECT_EQ(handoffs.size(), 2u);
  // "図面" alone: no hand-off.
  settings.output_target = "図面";
  // Still layout 5 without an option, so only the changed target can account for the hand-off
  // count staying at 2.
  DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_EQ(handoffs.size(), 2u);
}

TEST_F(DispatchTest, PartsListRunsThroughTheDispatcher) {
  const std::int32_t p = AddRect(0, 0, 100, 50, {"A"});
  Group({p});
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk);
  // Set to a non-zero value first, so that the 0 checked at the end shows the dispatch cleared it.
  Globals().TextSpacingOverride = 2;
  double x = 0, y = 0;
  const DispatchReport report = DispatchOutput(x, y, tally, settings, Recorder());
  EXPECT_TRUE(report.generator_ran);
  EXPECT_GT(doc.ElementCount(), before);
  EXPECT_EQ(Globals().TextSpacingOverride, 0);
}

// The run's end message comes only once the hand-off went through, with the hand-off's note;
// a failed hand-off (it shows its own box) drops it and leaves the sheet drawn. A sheet its own
// checks refused hands nothing off.
TEST_F(DispatchTest, EndMessageWaitsForTheHandOff) {
  struct Case {
    bool done;                        // the generator says it is done (false: its checks refused)
    // An empty note leaves the message as it is, a text is appended after "\r\r", and std::nullopt
    // stands for a failed write.
    std::optional<std::string> note;  // what the hand-off's write returns
    const char* shown;                // the end message after the hand-off; null: none
  };
  const Case cases[] = {
      {true, "", "作図完了!!"},
      {true, "ﾌｫﾙﾀﾞ", "作図完了!!\r\rﾌｫﾙﾀﾞ"},
      {true, std::nullopt, nullptr},
      {false, "", nullptr},
  };
  settings.layout_number = 3;
  settings.output_target = "図面とｴｸｾﾙ";
  registered_.push_back(SheetGeneratorId::kLayout3);
  // Captured by reference, so one registration serves all the cases and each pass only changes the
  // flag.
  bool done = true;
  RegisterSheetGenerator(SheetGeneratorId::kLayout3,
                         [this, &done](double&, double&, TallyResult&, const SheetSettings& run,
                                       CellList&, PanelWriteBack&) {
                           calls.push_back(SheetGeneratorId::kLayout3);
                           if (done) ShowSheetEndMessage("作図完了!!", run.end_message);
                         });
  for (const Case& c : cases) {
    calls.clear();
    done = c.done;
    std::size_t boxes_at_write = 0;
    bool written = false;
    SpreadsheetHandoff handoff;
    handoff.write = [&](const CellList&, const std::string&) {
      written = true;
      boxes_at_write = boxes.Log().size();
      return c.note;
    };
    if (c.shown) boxes.Expect("確認", c.shown, ui::Answer::kOk);
    // The box log grows over the cases, so counts are taken relative to this value. If it starts
    // empty, the first case has 0 here and 1 afterwards, the second 1 and 2, and the two silent
    // cases stay at 2.
    const std::size_t before = boxes.Log().size();
    double x = 0, y = 0;
    DispatchOutput(x, y, tally, settings, handoff);
    EXPECT_EQ(calls.size(), 1u);
    // A failed write still counts as written; only a generator that did not report itself done
    // keeps write from being called.
    EXPECT_EQ(written, c.done);
    // At the moment of writing the log must be no longer than before the dispatch. Without a write
    // the variable keeps its initial 0.
    EXPECT_EQ(boxes_at_write, written ? before : 0u) << "a box came before the hand-off";
    EXPECT_EQ(boxes.Log().size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(boxes.LastText(), c.shown);
    }
  }
}

TEST_F(DispatchTest, NoDrawingDoesNothing) {
  // The fake and a spreadsheet target are both set up, so a dispatch that went on without a
  // document would leave a trace in calls or handoffs.
  RegisterFake(SheetGeneratorId::kLayout3);
  settings.layout_number = 3;
  settings.output_target = "ｴｸｾﾙ";
  engine.CloseDocument(&doc, false);
  double x = 0, y = 0;
  EXPECT_FALSE(DispatchOutput(x, y, tally, settings, Recorder()).ran);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(handoffs.empty());
}

}  // namespace
}  // namespace zelvart
