// The tally's settings snapshot from the panel, and the progress window.
#include "panel/panel_fixture.h"
#include "panel/progress_window.h"
#include "panel/tally_snapshot.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(PanelTest, SnapshotTakesColoursInsideTheFrameToleranceAndKeywords) {
  ComMenu_Form& panel = OpenPanel();
  panel.PanelLive = 0;
  panel.Check15.SetValue(1);  // inside the frame: counts
  panel.Check21.SetValue(1);  // outside the frame (Left 5580): does not
  panel.Check24.SetValue(1);
  panel.Text22.SetText("9");
  panel.Text6.SetText("abc");  // not a colour number
  panel.Combo1.AddItem("SS400");
  panel.Combo26.AddItem(" 工 ");
  panel.Check18.SetValue(0);
  TallySettings s = SnapshotTallySettings(panel);
  EXPECT_EQ(s.outline_colour, 3);
  EXPECT_EQ(s.bolt_hole_colour, 0);
  EXPECT_EQ(s.bevel_colour, 0);
  // The tick and the number are still handed over as typed (true and 9) in the two fields below,
  // although the colour itself reads 0.
  EXPECT_EQ(s.shot_colour, 0);
  EXPECT_TRUE(s.use_shot_colour_checked);
  EXPECT_EQ(s.shot_colour_value, 9);
  EXPECT_THAT(s.Keywords(KeywordCategory::kMaterial), ElementsAre("SS400"));
  EXPECT_THAT(s.Keywords(KeywordCategory::kProcessCode), ElementsAre(" 工 "));
  EXPECT_FALSE(s.split_same_shape_by_name);
  EXPECT_EQ(s.output_target, "図面");
  EXPECT_EQ(s.joint_tolerance.value, 0.1);

  panel.Text6.SetText("5");
  // Check21 sits at 5580, so a width of 6000 takes it in and bevel_colour goes from 0 to 4.
  // bolt_hole_colour changes for another reason: Text6 now holds 5 instead of "abc".
  panel.Frame5.SetWidth(6000);  // the screen control file widened the frame
  panel.Check17.SetValue(0);
  // Text that is empty, negative, zero or no number falls back to 0.1; the 0.05 at the end shows
  // that a usable number is taken. The colour checks after the loop read the snapshot of its last
  // pass.
  for (const char* bad : {"", "-1", "0", "x"}) {
    SCOPED_TRACE(bad);
    panel.Text1.SetText(bad);
    s = SnapshotTallySettings(panel);
    EXPECT_EQ(s.joint_tolerance.value, 0.1);
  }
  EXPECT_EQ(s.bolt_hole_colour, 5);
  EXPECT_EQ(s.bevel_colour, 4);
  EXPECT_EQ(s.outline_colour, 0);
  panel.Text1.SetText("0.05");
  EXPECT_EQ(SnapshotTallySettings(panel).joint_tolerance.value, 0.05);
}

TEST_F(PanelTest, ProgressWindowCentresAndStopsTheRunningCommandWhenClosed) {
  int stops = 0;
  engine_.CommandTable()
      .Add("@STOP", "test", 0, 1)
      .OnProc([&stops](std::int16_t& state, const engine::EngineInput&) {
        // Only the start state is counted, so a run of @STOP adds one however often its procedure
        // is called.
        if (state == engine::kStateStart) ++stops;
        state = engine::kStateFinish;
      });
  ui::ScreenInfo screen;
  // The screen measures 28800 by 16200 units and has to be set before Open places the window: a
  // form 4800 wide lands at (28800 - 4800) / 2 = 12000, one 1500 high at 7350.
  screen.width = 1920 * 15;
  screen.height = 1080 * 15;
  app().SetScreen(screen);
  GuidMsgProgress progress(app());
  progress.Open(" 図形重複要素のﾁｪｯｸ", "□□□", kProgressMessage);
  GuidMsg_Form* form = app().Loaded<GuidMsg_Form>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Left(), 12000);
  EXPECT_EQ(form->Top(), 7350);
  EXPECT_EQ(form->Caption(), " 図形重複要素のﾁｪｯｸ");
  EXPECT_TRUE(form->Label2.Visible());
  EXPECT_EQ(form->Label2.ForeColor(), ui::Rgb(247, 122, 22));

  EXPECT_TRUE(form->UserClose());
  EXPECT_EQ(stops, 1);
  // The run goes on updating: the window does not come back.
  progress.SetStage(" ｶﾞｾｯﾄの集計(1/7)", "■□□");
  progress.SetMessage(ProgressMessage(50));
  // The user's close already unloaded the form and stopped the command, so this call must not stop
  // it again: the count stays 1.
  progress.Close();
  EXPECT_EQ(app().Loaded<GuidMsg_Form>(), nullptr);
  EXPECT_EQ(stops, 1);

  progress.Open(" 切り板の作図準備中", "", kProgressMessage);
  progress.Close();  // the caller's own unload stops the command too
  EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace zelvart::testing
