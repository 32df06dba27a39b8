// The settings handlers, the tolerance check, the colour filter, the restore rules of the
// settings file and the round trip of settings through a restart.
#include "engine/io/native_format.h"
#include "panel/panel_fixture.h"
#include "panel/saved_inputs.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

// A key that has not been written reads as an empty string, so comparing with "" below proves that
// a handler left the file alone.
std::string Ini(const char* key) { return ReadIniValue("InputData", key); }

TEST_F(PanelTest, SettingsHandlersWriteTheirKeysOnlyWhileLive) {
  ComMenu_Form& panel = OpenPanel();
  // With PanelLive at 0 the handlers run but must not write, so a panel being filled by code
  // cannot overwrite the stored settings. The value -1 makes it live again.
  panel.PanelLive = 0;
  panel.Check14.SetValue(1);
  panel.Combo6.SetListIndex(2);
  EXPECT_EQ(Ini("zCheck14"), "");
  EXPECT_EQ(Ini("SakuzuDirect"), "");

  panel.PanelLive = -1;
  panel.Check15.UserClick();
  panel.Combo6.UserSelect(1);
  EXPECT_TRUE(app().EngineWindowActive());  // the page direction hands the focus back
  panel.Option2.UserClick();
  panel.Option5.UserClick();
  EXPECT_EQ(Ini("zCheck15"), "1");
  EXPECT_EQ(Ini("SakuzuDirect"), "1");
  // Picking Option2 stores the mark order as 1. Picking Option5 rewrites its group: its own key
  // turns "True" and the key of Option3 turns "False", so a restart does not find two selected
  // options.
  EXPECT_EQ(Ini("MarkSort"), "1");
  EXPECT_EQ(Ini("zOption3"), "False");
  EXPECT_EQ(Ini("zOption5"), "True");
  EXPECT_EQ(panel.Frame3.Height(), 1340);
}

// Both the box and its key must read 1 after the click. If only the box were put back, the file
// would hold a state the panel never shows.
TEST_F(PanelTest, TheOutlineCategoryCannotBeSwitchedOff) {
  ComMenu_Form& panel = OpenPanel();
  panel.Check17.UserClick();
  EXPECT_EQ(panel.Check17.Value(), 1);
  EXPECT_EQ(Ini("zCheck17"), "1");
}

TEST_F(PanelTest, JointToleranceIsCheckedWhenTheBoxLosesTheFocus) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: accepted and written
  };
  // Zero in any spelling, "-0" included, has its own message. Empty text, words, negative numbers
  // and anything above 10 share the other one. The limit itself is allowed: "10" passes and "10.5"
  // does not.
  const Case cases[] = {
      {"0", kToleranceZeroMessage},
      {"0.0", kToleranceZeroMessage},
      {"-0", kToleranceZeroMessage},
      {"", kToleranceInvalidMessage},
      {"abc", kToleranceInvalidMessage},
      {"-0.5", kToleranceInvalidMessage},
      {"1e308", kToleranceInvalidMessage},  // would join every plate to its neighbours
      {"10.5", kToleranceInvalidMessage},
      {"0.05", nullptr},
      {" 2 ", nullptr},
      {"10", nullptr},
  };
  ComMenu_Form& panel = OpenPanel();
  // A known valid value goes in first, so a refused text can be told from one that was written.
  ASSERT_TRUE(WriteIniValue("InputData", "AllowValue", "0.1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    panel.Text1.UserFocus();
    panel.Text1.SetText(c.text);
    // The expected box has to be queued before the focus moves, because leaving Text1 is what runs
    // the check.
    if (c.message != nullptr) boxes().Expect("ｴﾗｰ報告", c.message, ui::Answer::kOk);
    panel.Text2.UserFocus();
    EXPECT_TRUE(boxes().Pending().empty());
    if (c.message != nullptr) {
      // A refused text pulls the focus back into the box and leaves the stored value as it was.
      EXPECT_TRUE(panel.Text1.HasFocus());
      EXPECT_EQ(Ini("AllowValue"), "0.1");
    } else {
      EXPECT_EQ(Ini("AllowValue"), c.text);  // as typed
      // An accepted case has replaced the baseline, so it is put back for the next refused case to
      // compare with.
      ASSERT_TRUE(WriteIniValue("InputData", "AllowValue", "0.1"));
    }
  }
}

TEST_F(PanelTest, RestoreRulesTakeTheSettingsFileOverThePanel) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> ini;
    std::function<void(ComMenu_Form&)> check;
  };
  const Case cases[] = {
      {"page direction out of range",
       {{"SakuzuDirect", "5"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Combo6.Text(), "上"); }},
      {"page direction 2",
       {{"SakuzuDirect", "2"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Combo6.Text(), "下"); }},
      {"both words in any order",
       {{"OutPutDist", "ｴｸｾﾙ図面"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Combo7.Text(), "図面とｴｸｾﾙ"); }},
      {"an output target the installation lacks",
       {{"OutPutDist", "ｴｸｾﾙ"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Combo7.Text(), "図面"); }},
      {"first true layout option",
       {{"zOption5", "True"}, {"zOption7", "True"}},
       [](ComMenu_Form& p) { EXPECT_TRUE(p.Option5.Value()); }},
      {"no layout option",
       {},
       [](ComMenu_Form& p) {
         // With no zOption key set, the first layout option is selected rather than none.
         EXPECT_TRUE(p.Option3.Value());
         EXPECT_TRUE(p.Option1.Value());  // MarkSort missing
       }},
      {"mark order 1",
       {{"MarkSort", "1"}},
       [](ComMenu_Form& p) { EXPECT_TRUE(p.Option2.Value()); }},
      {"invalid tolerance is ignored",
       {{"AllowValue", "-3"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Text1.Text(), "0.1"); }},
      {"a tolerance past any drawing's gaps is ignored",
       {{"AllowValue", "1e308"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Text1.Text(), "0.1"); }},
      {"valid tolerance",
       {{"AllowValue", "0.25"}},
       [](ComMenu_Form& p) { EXPECT_EQ(p.Text1.Text(), "0.25"); }},
      {"use boxes and the outline",
       {{"zCheck15", "1"}, {"zCheck17", "0"}},
       [](ComMenu_Form& p) {
         // Check15 follows the file, while the outline's stored 0 is overruled, the same rule its
         // click handler keeps.
         EXPECT_EQ(p.Check15.Value(), 1);
         EXPECT_EQ(p.Check17.Value(), 1);
       }},
      {"colour boxes and swatches",
       {{"zText6", "2"}, {"zText7", "17"}, {"zText8", "2147483648"}, {"zText19", "-5"}},
       [](ComMenu_Form& p) {
         EXPECT_EQ(p.Text6.Text(), "2");
         EXPECT_EQ(p.LBolt.BackColor(), ui::Rgb(255, 0, 0));
         // Not colour numbers: the boxes keep their design values, which the tally can use.
         EXPECT_EQ(p.Text7.Text(), "6");
         // 2147483648 is one more than a signed 32-bit integer can hold, so this case also covers
         // a number that would overflow during conversion.
         EXPECT_EQ(p.Text8.Text(), "3");
         EXPECT_EQ(p.Text19.Text(), "4");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys left by the case before would leak into this one. Removing a file that does not exist
    // is no error, so the first case passes here too.
    std::filesystem::remove(SettingsFilePath());
    for (const auto& [key, value] : c.ini) ASSERT_TRUE(WriteIniValue("InputData", key, value));
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    panel.ApplySettingsFileValues();
    c.check(panel);
  }
}

// A colour box shows the colour the program uses, which only the colour dialog writes: what is
// typed or pasted into it changes nothing and asks nothing.
TEST_F(PanelTest, ColourBoxesTakeNoTyping) {
  ComMenu_Form& panel = OpenPanel();
  const std::string kept = panel.Text6.Text();
  ASSERT_EQ(kept, "7");
  // The list mixes plausible colour numbers such as "1" and "16" with bad ones: a box that merely
  // validated its text would accept the former and fail here.
  for (const char* typed : {"16", "1", "17", "0", "7.5", "", "赤"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(panel.Text6.UserFocus());
    panel.Text6.UserEdit(typed, 0);
    panel.Text6.UserKey('3');
    panel.Text6.UserKey(8);
    // Leaving the box gives any check on losing the focus its chance to change the text or open a
    // message.
    panel.Text2.UserFocus();
    EXPECT_TRUE(boxes().Pending().empty());
    EXPECT_EQ(panel.Text6.Text(), kept);
  }
}

TEST_F(PanelTest, EightColourButtonTicksTheFilterWithoutMovingTheFocus) {
  ComMenu_Form& panel = OpenPanel();
  panel.Check13.UserClick();  // clear: the filter boxes appear
  ASSERT_TRUE(panel.Check1.Visible());
  panel.Check2.UserClick();
  EXPECT_EQ(panel.Check2.Caption(), "○");
  EXPECT_TRUE(panel.Command8.HasFocus());
  // The focus is parked elsewhere first, since the click on Check2 sent it to Command8. The later
  // check then shows that ticking the boxes from Command4 does not send it there again.
  panel.Text2.UserFocus();
  panel.Command4.UserClick();
  for (ui::CheckBox* box : {&panel.Check1, &panel.Check5, &panel.Check8}) {
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(box->Caption(), "○");
  }
  EXPECT_TRUE(panel.Command4.HasFocus());
  // The button must leave the panel live, or later changes would no longer reach the settings
  // file.
  EXPECT_EQ(panel.PanelLive, -1);
}

// Settings survive a restart: the settings file for the keyed controls, the saved inputs file
// for the drawing's header values and keyword lists.
TEST_F(PanelTest, SettingsSurviveARestartThroughTheIniAndTheSavedInputs) {
  // A drawing in a folder whose name holds a dot, opened by the engine.
  platform::CreateFolders(Path("drawings.v1"));
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(
      Path("drawings.v1/plan.zrw"), engine::io::WriteNative(engine::EngineDocument())));
  engine::EngineArgList open;
  open.SetItem(0, Path("drawings.v1/plan.zrw"));
  ASSERT_EQ(engine_.ExecCommand("%CreateZRW_", &open), engine::ExecStatus::kOk);
  const std::string drawing = engine_.ActiveDocument()->FilePath();
  {
    ComMenu_Form& panel = OpenPanel();
    panel.Check14.UserClick();
    panel.Combo6.UserSelect(2);
    // The saved inputs file separates its fields with &, so a value containing one shows that it
    // is written and read back unharmed.
    panel.Text2.SetText("工事 A&B 棟");
    panel.Combo1.AddItem("SS400");
    panel.Combo1.AddItem("SN490B");
    panel.Combo1.SetListIndex(1);
    boxes().Expect("保存確認", "入力ﾃﾞｰﾀを保存しました !!", ui::Answer::kOk);
    EXPECT_TRUE(panel.SaveDrawingInputs(drawing));
  }
  // Emptying the form state store leaves the two files as the source of the restored values. The
  // empty Text2 below confirms that nothing came back from memory.
  ClearFormStateStore();
  NewSession();
  ComMenu_Form& panel = OpenPanel();
  EXPECT_EQ(panel.Text2.Text(), "");
  EXPECT_TRUE(panel.ApplyDrawingInputs(drawing));
  EXPECT_EQ(panel.Text2.Text(), "工事 A&B 棟");
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400", "SN490B"));
  EXPECT_EQ(panel.Combo1.Text(), "SN490B");
  // These two come from the settings file, not from the drawing's saved inputs.
  EXPECT_EQ(panel.Check14.Value(), 1);
  EXPECT_EQ(panel.Combo6.Text(), "下");
  EXPECT_EQ(panel.PanelLive, -1);
  // The extension is replaced in the file name alone. Cutting at the first dot of the relative
  // path would have given drawings.ADW.
  EXPECT_TRUE(platform::FileExists(Path("drawings.v1/plan.ADW")));
}

// The only dot in a.b/plan belongs to the folder. Cutting the path at its last dot would write
// a.ADW, outside that folder, so the save must fail and leave no such file.
TEST_F(PanelTest, SavingBesideADrawingWithoutExtensionIsRefused) {
  ComMenu_Form& panel = OpenPanel();
  boxes().Expect("ｴﾗｰ報告", "拡張子", ui::Answer::kOk);
  EXPECT_FALSE(panel.SaveDrawingInputs(Path("a.b/plan")));
  EXPECT_FALSE(platform::FileExists(Path("a.ADW")));
}

}  // namespace
}  // namespace zelvart::testing
