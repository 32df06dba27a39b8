// Tool buttons, colour swatches, paging, the header fold, the DXF folder choice, tooltips with
// the hover focus, and the other-settings dialog.
#include "panel/etc_set_form.h"
#include "panel/panel_fixture.h"
#include "panel/tally_snapshot.h"
#include "rules/colour_line_type_form.h"
#include "rules/keyword_editor_form.h"
#include "ui/desktop.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

class ToolButtonsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    for (const char* name :
         {kPrintDialog, kCsvDialog, kDrawingExportDialog, kPdfOutput, kColourChangeDialog}) {
      SetPanelDialogOpener(name, [this, name] { opened_.push_back(name); });
    }
  }
  std::vector<std::string> opened_;
};

TEST_F(ToolButtonsTest, PrintAndCsvNeedALivePrintArea) {
  ComMenu_Form& panel = OpenPanel();
  panel.Command10.UserClick();  // no drawing: nothing at all
  EXPECT_TRUE(opened_.empty());
  engine::EngineDocument& doc = OpenDrawing(WriteDrawing("plan.zrw"));
  engine::EngineElement el;
  el.Define(0, 0, 10, 10);
  doc.BeginGroup("PArea,1");
  const std::int32_t id = doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
  doc.EndGroup("PArea,1");
  doc.DeleteElement(id);
  boxes().Expect("警告", "印刷ﾃﾞｰﾀがありません!!", ui::Answer::kOk);
  panel.Command10.UserClick();
  boxes().Expect("警告", "CSV出力ﾃﾞｰﾀがありません!!", ui::Answer::kOk);
  panel.Command47.UserClick();
  EXPECT_TRUE(opened_.empty());
  doc.BeginGroup("PArea,2");
  doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
  doc.EndGroup("PArea,2");
  panel.Command10.UserClick();
  panel.Command47.UserClick();
  EXPECT_THAT(opened_, ElementsAre(kPrintDialog, kCsvDialog));
}

TEST_F(ToolButtonsTest, CommandsDialogsAndSwatches) {
  int& stops = StubCommand("@STOP");
  std::vector<std::string> started;
  for (const char* name : {"MojiInput", "MojiSizeEdit", "CurveBunkai", "SINSYUKU", "MOVEFREE"}) {
    StubCommand(name, [&started, name] { started.push_back(name); });
  }
  ComMenu_Form& panel = OpenPanel();
  for (ui::Button* b : {&panel.Command7, &panel.Command28}) b->UserClick();
  panel.Command24.UserClick();  // page 2 holds 曲線分解, 伸縮 and 移動
  for (ui::Button* b : {&panel.Command23, &panel.Command58, &panel.Command59}) b->UserClick();
  EXPECT_THAT(started,
              ElementsAre("MojiInput", "MojiSizeEdit", "CurveBunkai", "SINSYUKU", "MOVEFREE"));
  EXPECT_EQ(stops, 0);

  panel.LHole.UserClick();  // a swatch stops nothing
  EXPECT_EQ(PanelRequest().CategoryCode, "3");
  EXPECT_EQ(stops, 0);
  ASSERT_NE(app().Loaded<ColorLStyleSetForm>(), nullptr);
  EXPECT_EQ(app().Loaded<ColorLStyleSetForm>()->Label13.Caption(), " 切抜孔 ");
  panel.Label49.UserClick();  // a second request sets the open dialog up anew
  EXPECT_EQ(PanelRequest().CategoryCode, "11");
  EXPECT_EQ(app().Loaded<ColorLStyleSetForm>()->Label13.Caption(), " 罫書線 ");
  panel.Command24.UserClick();
  panel.Command26.UserClick();
  EXPECT_EQ(stops, 1);
  panel.Command25.UserClick();
  panel.Command25.UserClick();
  panel.Command9.UserClick();
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(PanelRequest().CategoryCode, "1");
  for (std::int32_t layout : {0, 9, 10}) {
    Globals().LayoutNumber = layout;
    panel.Command38.UserClick();
  }
  EXPECT_EQ(app().Loaded<ColorLStyleSetForm>()->Caption(), " 図形の色/線種の設定");
  EXPECT_THAT(opened_, ElementsAre(kColourChangeDialog, kPdfOutput, kDrawingExportDialog,
                                   kDrawingExportDialog));
}

TEST_F(ToolButtonsTest, TheRuleEditorsWorkOnThePanel) {
  int& sensyu = StubCommand("SENSYU");
  ComMenu_Form& panel = OpenPanel();
  panel.Text7.SetText("2");
  panel.LHole.UserClick();
  PanelRequest().CategoryCode = "8";  // the slot is overwritten while the dialog is open
  ColorLStyleSetForm& dialog = *app().Loaded<ColorLStyleSetForm>();
  dialog.ColourOption(5).UserClick();
  dialog.Command1.UserClick();
  EXPECT_EQ(panel.Text7.Text(), "5");
  EXPECT_EQ(panel.LHole.BackColor(), Globals().ColourTable[5]);
  EXPECT_EQ(ReadIniValue("InputData", "zText7"), "5");
  EXPECT_EQ(ReadIniValue("InputData", "zText22"), "");
  EXPECT_EQ(sensyu, 1);

  panel.Combo1.AddItem("SS400");
  panel.Command5.UserClick();  // 設  定
  KeyWord_Form& editor = *app().Loaded<KeyWord_Form>();
  EXPECT_EQ(editor.Store(0).Text(), "SS400");
  editor.Store(0).SetText("SN490B");
  editor.UserClose();
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SN490B"));
  EXPECT_EQ(PanelRequest().KeywordSetsChanged, "1");

  // Layout 10: the bracket rule the editor stores is the one the tally reads.
  Globals().LayoutNumber = 10;
  panel.Command5.UserClick();
  KeyWord_Form& layout10 = *app().Loaded<KeyWord_Form>();
  layout10.Check1.UserClick();
  layout10.Option18.UserClick();
  layout10.Text19.SetText("[]");
  loop().Advance(200);
  layout10.Command5.UserClick();
  const TallySettings tally = SnapshotTallySettings(panel);
  EXPECT_TRUE(tally.bracket_rule_on);
  EXPECT_EQ(tally.bracket_pair, "[]");
  EXPECT_TRUE(tally.bracket_double_byte);
  EXPECT_FALSE(tally.bracket_any);
}

TEST_F(ToolButtonsTest, PagingMovesTheFramesAndTheFocus) {
  ComMenu_Form& panel = OpenPanel();
  panel.EnterKeyOrder = "1$3";
  struct Step {
    ui::Button* button;
    int shown;  // 1..3
    bool next, back;
  };
  // A press that changes no page leaves the buttons as they were (the test enables the one it
  // presses).
  const Step kSteps[] = {
      {&panel.Command25, 1, true, true},  // "<" on page 1
      {&panel.Command24, 2, true, true}, {&panel.Command24, 3, false, true},
      {&panel.Command24, 3, true, true},  // ">" on page 3
      {&panel.Command25, 2, true, true}, {&panel.Command25, 1, true, false},
  };
  for (const Step& s : kSteps) {
    s.button->SetEnabled(true);
    panel.Text2.UserFocus();
    s.button->UserClick();
    EXPECT_EQ(panel.Frame8.Left(), s.shown == 1 ? 3780 : 9999);
    EXPECT_EQ(panel.Frame9.Left(), s.shown == 2 ? 3780 : 9999);
    EXPECT_EQ(panel.Frame10.Left(), s.shown == 3 ? 3780 : 9999);
    EXPECT_EQ(panel.Frame9.Top(), panel.Frame5.Top());
    EXPECT_EQ(panel.Command24.Enabled(), s.next);
    EXPECT_EQ(panel.Command25.Enabled(), s.back);
    EXPECT_TRUE(panel.Text3.HasFocus());  // the field after Text1
  }
}

// The header fold opens the frame only over rows it holds: with the first three fields alone
// (the shipped layout 0) it stays folded rather than open an empty box over the colour
// settings; a fourth row in the frame opens it.
TEST_F(ToolButtonsTest, HeaderFoldOpensOnlyOverRowsItHolds) {
  ComMenu_Form& panel = OpenPanel();
  struct Case {
    bool fourth_row;
    int height;
    int after;
  } cases[] = {
      {false, 1340, 1340}, {false, 1499, 1499}, {false, 3680, 1340},
      {true, 1500, 1340},  {true, 1499, 3680},  {true, 3680, 1340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + (c.fourth_row ? " with a fourth row" : ""));
    panel.Command15.Move(c.fourth_row ? 120 : 9000, 1230, 1000, 300);
    panel.Text5.Move(c.fourth_row ? 1200 : 9000, 1230, 3450, 300);
    panel.Frame3.SetHeight(c.height);
    panel.Command36.UserClick();
    EXPECT_EQ(panel.Frame3.Height(), c.after);
  }
  // Rows below the usual open height (a layout of fifteen fields) open the frame below the
  // lowest row, and its lower edge then cuts across no control of the panel.
  panel.Command15.Move(120, 4090, 1080, 255);
  panel.Text5.Move(1260, 4090, 3420, 255);
  panel.Frame3.SetHeight(1340);
  panel.Command36.UserClick();
  EXPECT_GE(panel.Frame3.Height(), 4090 + 255 + 90);
  const int bottom = panel.Frame3.Top() + panel.Frame3.Height();
  for (const ui::Control* c : panel.Controls()) {
    if (c->Container() != nullptr || !c->Visible() || c->Left() >= panel.Width()) continue;
    if (c->Left() >= panel.Frame3.Left() + panel.Frame3.Width()) continue;
    EXPECT_FALSE(c->Top() > panel.Frame3.Top() && c->Top() < bottom &&
                 c->Top() + c->Height() > bottom)
        << c->Name() << " cut by the frame's lower edge";
  }
}

TEST_F(ToolButtonsTest, FolderChoiceWritesTheDxfFolder) {
  ComMenu_Form& panel = OpenPanel();
  dialogs().ExpectBrowseFolder(std::nullopt);
  panel.Command48.UserClick();
  EXPECT_EQ(panel.Text41.Text(), platform::HomeFolder());  // the drive default, made portable
  dialogs().ExpectBrowseFolder("/srv/板 DXF");
  panel.Command48.UserClick();
  EXPECT_EQ(panel.Text41.Text(), "/srv/板 DXF");
  EXPECT_EQ(ReadIniValue("InputData", "DXFHolder"), "/srv/板 DXF");
}

TEST_F(ToolButtonsTest, TooltipsAndTheFocusTakenOncePerVisit) {
  ComMenu_Form& panel = OpenPanel();
  panel.Command3.UserMouseMove();
  EXPECT_EQ(panel.Command3.ToolTipText(), "部品ﾘｽﾄを作成します");
  EXPECT_TRUE(panel.Command3.HasFocus());
  panel.Text2.UserFocus();
  panel.Command3.UserMouseMove();  // flag set: the focus stays where the user put it
  EXPECT_TRUE(panel.Text2.HasFocus());
  panel.Command7.UserMouseMove();  // tooltip only
  EXPECT_EQ(panel.Command7.ToolTipText(), "図面ｸﾘｯｸ文字をﾃｷｽﾄﾎﾞｯｸｽに入力します");
  EXPECT_TRUE(panel.Text2.HasFocus());
  panel.UserMouseMove();  // over the background: the flags drop
  panel.Command3.UserMouseMove();
  EXPECT_TRUE(panel.Command3.HasFocus());
  Globals().LayoutNumber = 10;
  panel.Command38.UserMouseMove();
  EXPECT_EQ(panel.Command38.ToolTipText(), " 部品ﾘｽﾄをDXF,JWW,JWC,DWG,PDF出力します ");
  EXPECT_TRUE(panel.Command38.HasFocus());
}

TEST_F(ToolButtonsTest, OtherSettingsClearByMaterialOnEveryClose) {
  PutLines("mykey.dat", {"10"});
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  ASSERT_TRUE(panel.Command60.Visible());

  panel.Command60.UserClick();
  EtcSet_Form* dialog = app().Loaded<EtcSet_Form>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Check3.Value(), 0);  // key missing
  dialog->Command1.UserClick();          // clear: 材質別 stays
  EXPECT_EQ(panel.Check29.Value(), 1);
  EXPECT_EQ(ReadIniValue("InputData", "EtcSet_Form_Check3"), "0");

  panel.Command60.UserClick();
  dialog = app().Loaded<EtcSet_Form>();
  dialog->Check3.UserClick();
  EXPECT_TRUE(dialog->UserClose());  // the close box acts like OK
  EXPECT_EQ(panel.Check29.Value(), 0);
  EXPECT_EQ(ReadIniValue("InputData", "EtcSet_Form_Check3"), "1");

  panel.Check29.UserClick();
  panel.Command60.UserClick();
  dialog = app().Loaded<EtcSet_Form>();
  EXPECT_EQ(dialog->Check3.Value(), 1);
  dialog->Command1.UserClick();
  EXPECT_EQ(panel.Check29.Value(), 0);
  EXPECT_GE(FindFormStateRecord("EtcSet_Form", "Check3"), 0);
}

}  // namespace
}  // namespace zelvart::testing
