// The run a tally belongs to: the commands after the range selection act only on the drawing
// tallied while its run is live, and the run's record lets go of the panel when the run ends.
#include "commands/tally_session.h"

#include <memory>

#include "commands/part_list_place_command.h"
#include "host/output_target.h"
#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

class TallyRunTest : public TallyFlowTest {
 protected:
  // Starts `command` by name and expects it to refuse with its one box, leaving the drawing shown
  // as it was and no request for another command of the run.
  void ExpectRefused(const char* command) {
    const std::int32_t before = engine_.ActiveDocument()->ElementCount();
    boxes().Expect("警告", kNoLiveRunMessage, ui::Answer::kOk);
    driver_->Exec(command);
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(engine_.ActiveDocument()->ElementCount(), before);
    const std::string& code = PanelRequest().RequestCode;
    EXPECT_TRUE(code.empty() || code == "0");
  }
};

constexpr const char* kFlowCommands[] = {"Buhinzu", "GasetDisp", "GasetSakuzu"};

// Typed on another drawing than the one tallied, the commands do not draw the tally into it.
TEST_F(TallyRunTest, TheFlowsCommandsRefuseOnAnotherDrawing) {
  ThreePlates();
  engine::EngineDocument& other =
      engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path("other.zrw")));
  for (const char* command : kFlowCommands) {
    SCOPED_TRACE(command);
    engine_.Activate(doc_);
    TallyThreePlates();
    engine_.Activate(&other);
    ExpectRefused(command);
  }
}

// Once the run has ended (its placement cancelled) or before any run, there is no tally to use.
TEST_F(TallyRunTest, TheFlowsCommandsRefuseWithoutALiveRun) {
  ThreePlates();
  for (const char* command : kFlowCommands) {
    SCOPED_TRACE(command);
    ExpectRefused(command);
  }
  TallyThreePlates();
  driver_->Exec("Buhinzu");
  EXPECT_EQ(driver_->PromptText(), kBasePointPrompt);
  driver_->Cancel();
  for (const char* command : kFlowCommands) {
    SCOPED_TRACE(command);
    ExpectRefused(command);
  }
}

// While the run is live the drawing wrappers draw to the output target 集計実行 checked; once it
// has ended they follow the box again.
TEST_F(TallyRunTest, TheOutputTargetGateFollowsTheBoxOnceTheRunEnds) {
  ThreePlates();
  // The panel takes up the drawing (its tick), then gets the fixture's keyword lists back.
  panel_->Timer1_Timer();
  FillKeywordBoxes();
  engine_.ViewControl().transform().Set(0, 0, 1.0);
  ASSERT_TRUE(panel_->Combo7.SetText("図面"));
  panel_->Command3.UserClick();
  ASSERT_EQ(driver_->Running(), "HaniSelect");
  driver_->Point(-10, -10);
  ExpectCompletionBox();
  driver_->Point(800, 200);
  PanelRequest().RequestCode = "0";
  driver_->Exec("Buhinzu");
  ASSERT_TRUE(panel_->Combo7.SetText("図面とｴｸｾﾙ"));
  EXPECT_EQ(OutputTarget(), "図面");
  driver_->Cancel();
  EXPECT_EQ(OutputTarget(), "図面とｴｸｾﾙ");
}

}  // namespace
}  // namespace zelvart::testing
