// The step sequencer: the chain of a tally run by request codes, the new-drawing step with its
// saved inputs and block counter, the layout-dependent controls and the import scale.
#include <optional>

#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

class StepSequencerTest : public PanelTest {
 protected:
  // Writes a saved inputs file beside a drawing with the panel's Text2 and Combo1 values.
  void PutSavedInputs(const std::string& relative, const std::string& project) {
    PutLines(relative, {"stem", "ComMenu_Form&Text2&" + project + "&",
                        "ComMenu_Form&Combo1&SS400&SS400,SM490"});
  }
  static void AddPrintArea(engine::EngineDocument& doc, const std::string& name) {
    doc.BeginGroup(name);
    engine::EngineElement el;
    el.Define(0, 0, 10, 10);
    doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
    doc.EndGroup(name);
  }
};

// 集計実行 starts the range selection; each command the chain leaves a code for starts on the
// next tick, once, and the code is consumed.
TEST_F(StepSequencerTest, ATallyRunChainsTheCommandsByRequestCode) {
  struct Case {
    const char* tally_code;  // what the tally leaves
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"1", {"HaniSelect", "Buhinzu", "GasetSakuzu"}},
      {"9", {"HaniSelect", "GasetDisp", "Buhinzu", "GasetSakuzu"}},
      {"", {"HaniSelect"}},  // output straight to the workbook: nothing follows
  };
  std::vector<std::string> started;
  std::string tally_code;
  StubCommand("@STOP");
  StubCommand("HaniSelect", [&] {
    started.push_back("HaniSelect");
    if (!tally_code.empty()) PanelRequest().RequestCode = tally_code;
  });
  StubCommand("GasetDisp", [&] {
    started.push_back("GasetDisp");
    PanelRequest().RequestCode = "1";  // the user pressed its 終了
  });
  StubCommand("Buhinzu", [&] {
    started.push_back("Buhinzu");
    PanelRequest().RequestCode = "8";  // layout 8 places the cut plates next
  });
  StubCommand("GasetSakuzu", [&] {
    started.push_back("GasetSakuzu");
    PanelRequest().RequestCode = "0";
  });
  PutLines("data/std.kwd", {"&&&P"});  // a part-name keyword, loaded on the first tick
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  panel.Text2.SetText("工事A");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tally_code);
    started.clear();
    tally_code = c.tally_code;
    panel.Command3.UserClick();
    EXPECT_THAT(started, ElementsAre("HaniSelect"));
    for (std::size_t step = 1; step < c.expected.size(); ++step) {
      loop().Advance(199);
      EXPECT_EQ(started.size(), step) << "a command started before its tick";
      loop().Advance(1);
      ASSERT_EQ(started.size(), step + 1);
      EXPECT_EQ(started.back(), c.expected[step]);
    }
    loop().Advance(1000);
    EXPECT_EQ(started, c.expected);
    EXPECT_EQ(PanelRequest().RequestCode, "0");
  }
  EXPECT_TRUE(boxes().Log().empty());
}

// While a run lets events run (the template's load, a tally, a print run) the tick neither
// starts a waiting request nor takes up a drawing opened meanwhile; both follow on the first
// tick after the run. A code nobody acts on stands.
TEST_F(StepSequencerTest, RequestsAndNewDrawingsWaitForARunAndUnknownCodesStand) {
  int& parts_list = StubCommand("Buhinzu");
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  const DrawingStamp first = panel.TakenUpDrawing;
  ASSERT_NE(first.serial, 0u);

  std::optional<ui::App::BusyScope> run(std::in_place, app(), "");
  PanelRequest().RequestCode = "1";
  loop().Advance(1000);
  EXPECT_EQ(parts_list, 0);
  run.reset();
  loop().Advance(200);
  EXPECT_EQ(parts_list, 1);
  EXPECT_EQ(PanelRequest().RequestCode, "0");

  run.emplace(app(), "");
  const engine::EngineDocument& other = OpenDrawing(WriteDrawing("other.zrw"));
  loop().Advance(1000);
  EXPECT_TRUE(panel.TakenUpDrawing.SameDrawing(first)) << "taken up inside the run";
  run.reset();
  loop().Advance(200);
  EXPECT_TRUE(panel.TakenUpDrawing.SameDrawing(StampOf(&other)));

  PanelRequest().RequestCode = "5";
  loop().Advance(1000);
  EXPECT_EQ(PanelRequest().RequestCode, "5");
  EXPECT_EQ(parts_list, 1);
}

// The first drawing counts as new although start-up remembered its path; its saved inputs come
// back (from plan.ADW in a folder whose name holds a point), the keyword boxes are emptied first
// and the block counter follows the drawing's print areas.
TEST_F(StepSequencerTest, TheFirstDrawingLoadsItsSavedInputsAndCountsItsBlocks) {
  const std::string path = WriteDrawing("a.b/plan.zrw");
  PutSavedInputs("a.b/plan.ADW", "工事,A$B&C");
  engine::EngineDocument& doc = OpenDrawing(path);
  AddPrintArea(doc, "PArea,3[1]");
  AddPrintArea(doc, "PArea, 12 ");
  AddPrintArea(doc, "PArea,abc");  // foreign drawing: skipped
  AddPrintArea(doc, "PArea");      // no number: skipped
  Globals().CurrentDrawingPath = path;
  ComMenu_Form& panel = OpenPanel();
  panel.Combo2.AddItem("12");

  loop().Advance(200);
  EXPECT_EQ(panel.Text2.Text(), "工事,A$B&C");
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400", "SM490"));
  EXPECT_EQ(panel.Combo2.ListCount(), 0);
  EXPECT_EQ(Globals().CurrentDrawingPath, path);
  EXPECT_EQ(Globals().OutputBlockCounter, 13);
  EXPECT_EQ(panel.DrawingSeen, 1);

  // Later ticks leave the inputs alone.
  panel.Text2.SetText("changed");
  loop().Advance(1000);
  EXPECT_EQ(panel.Text2.Text(), "changed");
}

// A drawing opened again from the same file is another drawing: the tick takes it up (its saved
// inputs back) and the request left for the drawing that went ends with its data.
TEST_F(StepSequencerTest, ADrawingOpenedAgainFromItsFileIsTakenUpAsNew) {
  int& parts_list = StubCommand("Buhinzu");
  const std::string path = WriteDrawing("plan.zrw");
  PutSavedInputs("plan.ADW", "X");
  OpenDrawing(path);
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  ASSERT_EQ(panel.Text2.Text(), "X");
  panel.Text2.SetText("changed");
  PanelRequest().RequestCode = "1";
  PanelRequest().DuplicateNameGroups = "0,1";
  engine_.CloseDocument(engine_.ActiveDocument(), false);
  OpenDrawing(path);
  loop().Advance(200);
  EXPECT_EQ(panel.Text2.Text(), "X");
  EXPECT_EQ(parts_list, 0);
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  EXPECT_EQ(PanelRequest().DuplicateNameGroups, "");

  // A change of the drawing taken up is not another drawing.
  panel.Text2.SetText("kept");
  engine_.ActiveDocument()->AddLayer("M2-0");
  PanelRequest().RequestCode = "1";
  loop().Advance(200);
  EXPECT_EQ(panel.Text2.Text(), "kept");
  EXPECT_EQ(parts_list, 1);
}

// A request is stamped with the drawing shown when it is left: one left for a drawing that went
// before the panel took up any ends instead of starting on the drawing shown.
TEST_F(StepSequencerTest, ARequestLeftForAnotherDrawingEnds) {
  int& parts_list = StubCommand("Buhinzu");
  ComMenu_Form& panel = app().Get<ComMenu_Form>();  // loaded, not shown yet
  OpenDrawing(WriteDrawing("a.zrw"));
  PanelRequest().RequestCode = "1";
  PanelRequest().CountTextIds = "4,5";
  engine_.CloseDocument(engine_.ActiveDocument(), false);
  OpenDrawing(WriteDrawing("b.zrw"));
  panel.Show();
  loop().Advance(200);
  EXPECT_EQ(panel.DrawingSeen, 1);
  EXPECT_EQ(parts_list, 0);
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  EXPECT_EQ(PanelRequest().CountTextIds, "");
}

TEST_F(StepSequencerTest, NextBlockNumberWithoutPrintAreasAndWithoutDrawing) {
  EXPECT_EQ(NextPAreaNumber(), -1);
  engine::EngineDocument& doc = OpenDrawing(WriteDrawing("plan.zrw"));
  EXPECT_EQ(NextPAreaNumber(), 1);
  // A print area enclosing a group of its own: its name is found one level up.
  doc.BeginGroup("PArea,20");
  AddPrintArea(doc, "Block1");
  doc.EndGroup("PArea,20");
  EXPECT_EQ(NextPAreaNumber(), 21);
}

TEST_F(StepSequencerTest, NothingRunsUntilThePanelIsLiveAndADrawingIsOpen) {
  ComMenu_Form& panel = app().Get<ComMenu_Form>();  // loaded, never activated
  const std::string path = WriteDrawing("plan.zrw");
  PutSavedInputs("plan.ADW", "X");
  OpenDrawing(path);
  panel.Timer1_Timer();
  EXPECT_EQ(panel.DrawingSeen, 0);
  EXPECT_EQ(panel.ImportScalePending, 1);
  panel.Show();
  engine_.CloseDocument(engine_.ActiveDocument(), false);
  loop().Advance(1000);
  EXPECT_EQ(panel.ImportScalePending, 1);
  OpenDrawing(path);
  loop().Advance(200);
  EXPECT_EQ(panel.ImportScalePending, 0);
  EXPECT_EQ(panel.Text2.Text(), "X");
}

// What shows the drawing's contents follows each change of it at the next tick, and once more
// when every drawing has closed; nothing else of the tick runs without a drawing.
TEST_F(StepSequencerTest, TheFollowersFollowTheDrawingUntilEveryDrawingIsClosed) {
  int followed = 0;
  SetDrawingFollower("counter", [&followed] { ++followed; });
  engine::EngineDocument& doc = OpenDrawing(WriteDrawing("plan.zrw"));
  OpenPanel();
  loop().Advance(200);
  ASSERT_EQ(engine_.ActiveDocument(), &doc);
  const int taken_up = followed;
  engine::EngineElement line;
  line.Define(0, 0, 10, 10);
  doc.AddElement(line, {});
  loop().Advance(400);
  EXPECT_EQ(followed, taken_up + 1);
  engine_.CloseDocument(&doc, false);
  loop().Advance(200);
  EXPECT_EQ(followed, taken_up + 2);
  loop().Advance(1000);
  EXPECT_EQ(followed, taken_up + 2);
  ClearDrawingFollowers();
}

TEST_F(StepSequencerTest, LayoutControlsFollowTheInstallationAndTheOutputTarget) {
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();  // layout 0, targets 図面 / 図面とｴｸｾﾙ
  panel.Text10.SetText("2001/01/01");
  loop().Advance(200);
  EXPECT_FALSE(panel.Command60.Visible());
  EXPECT_FALSE(panel.Check30.Visible());
  EXPECT_EQ(panel.Check30.Value(), 0);
  EXPECT_FALSE(panel.Text9.Enabled());
  panel.Combo7.UserSelect(1);
  loop().Advance(200);
  EXPECT_TRUE(panel.Text9.Enabled());
  // Layout 0 keeps the date the saved inputs brought.
  EXPECT_EQ(panel.DateRefreshed, 1);
  EXPECT_EQ(panel.Text10.Text(), "2001/01/01");
}

// Layout 10 shows その他設定 and keeps three keys, written only when their value changes.
TEST_F(StepSequencerTest, LayoutTenWritesItsKeysOnlyWhenTheyChange) {
  PutLines("mykey.dat", {"10"});
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  panel.Text10.SetText("2001/01/01");
  loop().Advance(200);
  EXPECT_TRUE(panel.Command60.Visible());
  EXPECT_EQ(panel.Command60.Top(), panel.Command3.Top());
  EXPECT_EQ(panel.Text10.Text(), "2026/12/12");  // layout 10 takes today's date once
  panel.Combo22.AddItem("WEB");
  panel.Combo22.AddItem("FLG");
  loop().Advance(200);
  EXPECT_EQ(ReadIniValue("InputData", "ComMenu_Form_Combo22"), "WEB$FLG");
  EXPECT_EQ(ReadIniValue("InputData", "ComMenu_Form_Check29"), "1");

  ASSERT_TRUE(WriteIniValue("InputData", "ComMenu_Form_Check29", "edited"));
  loop().Advance(1000);
  EXPECT_EQ(ReadIniValue("InputData", "ComMenu_Form_Check29"), "edited");
  panel.Check29.SetValue(0);
  loop().Advance(200);
  EXPECT_EQ(ReadIniValue("InputData", "ComMenu_Form_Check29"), "0");
  panel.Text10.SetText("2001/01/01");
  loop().Advance(200);
  EXPECT_EQ(panel.Text10.Text(), "2001/01/01");
}

// Values no drawing is imported at count as missing (scale 1): a negative, infinite or absurd
// scale would throw the parts list out of sight. Setting the scale does not mark the drawing.
TEST_F(StepSequencerTest, ImportScaleAppliesToDxfAndDwgOnly) {
  struct Case {
    const char* path;
    const char* setting;
    double paper_scale;
  };
  const Case kCases[] = {
      {"/d/plan.dxf", "2", 0.5},    {"/d/plan.DWG", "4", 0.25},     {"/d/plan.dxf", "0", 1.0},
      {"/d/plan.dxf", "", 1.0},     {"/d/plan.dxf", "abc", 1.0},    {"/d/plan.dxf", "-2", 1.0},
      {"/d/plan.zrw", "2", 1.0},    {"/d/plan.dxf", "1e308", 1.0},  {"/d/plan.dxf", "inf", 1.0},
      {"/d/plan.dxf", "1e-9", 1.0}, {"/d/plan.dxf", "1000", 0.001}, {"/d/plan.dxf", "0.001", 1000},
  };
  ComMenu_Form& panel = OpenPanel();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " / " + c.setting);
    ASSERT_TRUE(WriteIniValue("sysSv", "DInScale", c.setting));
    engine::EngineDocument& doc =
        engine_.AddDocument(std::make_unique<engine::EngineDocument>(c.path));
    panel.ApplyImportScale();
    EXPECT_DOUBLE_EQ(doc.GetLayerGroup(0).ScaleX(), c.paper_scale);
    EXPECT_DOUBLE_EQ(doc.GetLayerGroup(0).ScaleY(), c.paper_scale);
    EXPECT_FALSE(doc.IsModified());
  }
}

}  // namespace
}  // namespace zelvart::testing
