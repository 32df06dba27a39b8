// The command panel's load and activation: placement, caption, lists, restore, layout
// variants, the screen control file, the keyword set chooser, profile faults and the refused
// close.
#include <filesystem>

#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

// The panel is placed once, during OpenPanel, so the window rectangle source must be set before it
// and can be cleared right after. The other values come from the fixture's default files for
// layout 0 and its fixed clock.
TEST_F(PanelTest, LoadPlacesCaptionsAndFillsLists) {
  SetEngineWindowRectSource([] { return PixelRect{0, 10, 1600, 900}; });
  ComMenu_Form& panel = OpenPanel();
  SetEngineWindowRectSource({});

  // The engine window's edge at 1600 pixels is 24000 twips at 15 twips a pixel; the panel ends 100
  // twips short of it. The top is 150 twips for the window's 10 pixels plus 600, so 750.
  EXPECT_EQ(panel.Left(), 1600 * 15 - panel.Width() - 100);
  EXPECT_EQ(panel.Top(), 10 * 15 + 600);
  EXPECT_EQ(panel.Caption(), " ゼルヴァートプロ" + std::string(25, ' ') + " Ver1.1_20250131 [0]");
  // An entry is the display name, 30 spaces, then "$" and the template name, so one list string
  // carries both.
  EXPECT_THAT(panel.Combo4.Items(), ElementsAre("部品明細書" + std::string(30, ' ') + "$f0-1"));
  EXPECT_EQ(panel.Combo4.ListIndex(), 0);
  EXPECT_THAT(panel.Combo6.Items(), ElementsAre("上", "右", "下"));
  EXPECT_EQ(panel.Combo6.Text(), "上");
  // Kinds "02": the order of the digits is the order of the list.
  EXPECT_THAT(panel.Combo7.Items(), ElementsAre("図面", "図面とｴｸｾﾙ"));
  EXPECT_EQ(panel.Combo7.Text(), "図面");
  EXPECT_EQ(OutputTarget(), "図面");
  EXPECT_EQ(panel.Text10.Text(), "2026/12/12");
  EXPECT_EQ(panel.Text41.Text(), platform::HomeFolder());  // the drive default, made portable
  EXPECT_EQ(panel.Check27.Value(), 0);
  EXPECT_FALSE(panel.Check1.Visible());
  EXPECT_FALSE(panel.Command4.Visible());
  EXPECT_FALSE(panel.Command25.Enabled());
  EXPECT_FALSE(panel.Option6.Visible());
  EXPECT_EQ(panel.PanelLive, -1);
  EXPECT_EQ(panel.Timer1.Interval(), 200);
  // This is the text after "Cursor," in the fixture's frm/f0-Display.txt line, taken over unsplit.
  EXPECT_EQ(panel.EnterKeyOrder, "2$3$4");
  // The fixture creates no data folder, so opening the panel has to.
  EXPECT_TRUE(platform::FolderExists(Path("data")));
  EXPECT_TRUE(boxes().Log().empty());
}

TEST_F(PanelTest, LayoutFourListsTemplatesRenamesAndShowsFourOptions) {
  PutLines("mykey.dat", {"3", "", "4"});  // the last non-empty line wins
  // Two lines claim layout 4, and the first one wins: the second would give a single template and
  // kind 0. The label key carries a leading "xx", yet Label9 still receives 発注番号, so the key need
  // not start with 部品名.
  PutLines("mylist.dat", {"4$書式A,書式B$f4-1,f4-2$xx部品名=発注番号$21", "4$other$o$$0"});
  ComMenu_Form& panel = OpenPanel();
  EXPECT_EQ(Globals().LayoutNumber, 4);
  EXPECT_THAT(panel.Caption(), ::testing::EndsWith(" [4]"));
  ASSERT_EQ(panel.Combo4.ListCount(), 2);
  // Names and templates are two comma lists paired by position: the second name, 書式B, goes with
  // the second template, f4-2.
  EXPECT_EQ(panel.Combo4.List(1), "書式B" + std::string(30, ' ') + "$f4-2");
  EXPECT_EQ(panel.Label9.Caption(), "発注番号");
  // Kinds "21": "図面とｴｸｾﾙ" for 2, then "ｴｸｾﾙ" for 1; the first is selected.
  EXPECT_THAT(panel.Combo7.Items(), ElementsAre("図面とｴｸｾﾙ", "ｴｸｾﾙ"));
  EXPECT_EQ(panel.Combo7.Text(), "図面とｴｸｾﾙ");
  EXPECT_TRUE(panel.Option9.Visible());
  EXPECT_EQ(panel.Check29.Left(), 30000);
}

TEST_F(PanelTest, LayoutTenRearrangesAndTicksByMaterialUnlessTheKeySaysZero) {
  PutLines("mykey.dat", {"10"});
  // The empty value stands for a key that was never written. It has to come first, because the "0"
  // written in the second pass stays in the settings file.
  for (const char* key_value : {"", "0"}) {
    SCOPED_TRACE(key_value);
    if (*key_value != '\0') {
      ASSERT_TRUE(WriteIniValue("InputData", "ComMenu_Form_Check29", "0"));
    }
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    // Without a saved key layout 10 ticks the box by itself; a saved "0" overrides that default.
    EXPECT_EQ(panel.Check29.Value(), *key_value == '\0' ? 1 : 0);
    EXPECT_EQ(panel.Check29.Left(), 3300);
    EXPECT_TRUE(panel.Check29.Visible());
    EXPECT_FALSE(panel.Label5.Visible());
    EXPECT_EQ(panel.Frame11.Top(), 4170);
  }
}

// Text41 has two sources, the restored form state and the DXFHolder key. The first half leaves the
// form state without a Text41 record, so the key fills the box; the second half supplies both.
TEST_F(PanelTest, RestoredValuesComeBackAndTheIniFillsOnlyAnEmptyDxfFolder) {
  ASSERT_TRUE(WriteIniValue("InputData", "DXFHolder", "/srv/dxf"));
  ASSERT_TRUE(WriteIniValue("InputData", "DXFout", "1"));
  PutFormStateRecord({"ComMenu_Form", "Text2", "工事A", ""});
  ComMenu_Form& panel = OpenPanel();
  EXPECT_EQ(panel.Text2.Text(), "工事A");
  EXPECT_EQ(panel.Text41.Text(), "/srv/dxf");
  EXPECT_EQ(panel.Check27.Value(), 1);

  ClearFormStateStore();
  // The settings file still says /srv/dxf here, so getting /mine back proves that the restored
  // value is not overwritten.
  PutFormStateRecord({"ComMenu_Form", "Text41", "/mine", ""});
  NewSession();
  EXPECT_EQ(OpenPanel().Text41.Text(), "/mine");
}

TEST_F(PanelTest, TheCloseIsRefusedWhateverItsCause) {
  ComMenu_Form& panel = OpenPanel();
  EXPECT_FALSE(panel.UserClose());
  EXPECT_FALSE(panel.Unload(ui::CloseReason::kSystem));
  EXPECT_TRUE(panel.IsLoaded());
}

TEST_F(PanelTest, ProfileFaultsAreReportedOnceAndFallBackToLayoutZero) {
  struct Case {
    const char* name;
    std::vector<std::string> mykey;
    std::vector<std::string> mylist;
    const char* message_part;
  };
  // Every case must end with layout 0 and the entry built from "0$a$b$$0". In the last one the
  // unreadable "x" line is reported and passed over, and the reader goes on to the sound line
  // after it.
  const Case cases[] = {
      {"non-numeric layout", {"four"}, {"0$a$b$$0"}, "ﾚｲｱｳﾄ番号が数値ではありません"},
      {"empty layout file", {}, {"0$a$b$$0"}, "ﾚｲｱｳﾄ番号がありません"},
      {"non-numeric list line", {"0"}, {"x$a$b$$0", "0$a$b$$0"}, "ﾚｲｱｳﾄ一覧ﾌｧｲﾙの行が不正です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutLines("mykey.dat", c.mykey);
    PutLines("mylist.dat", c.mylist);
    NewSession();
    // This has to follow NewSession, which replaces the scripted boxes along with the application,
    // and precede OpenPanel, which shows the box.
    boxes().Expect("環境設定ｴﾗｰ", c.message_part, ui::Answer::kOk);
    ComMenu_Form& panel = OpenPanel();
    EXPECT_TRUE(boxes().Pending().empty());
    EXPECT_EQ(boxes().Log().size(), 1u);
    EXPECT_EQ(Globals().LayoutNumber, 0);
    EXPECT_THAT(panel.Combo4.Items(), ElementsAre("a" + std::string(30, ' ') + "$b"));
  }
}

// One box naming mylist.dat serves for both missing files. An empty mykey.dat, by contrast, gets a
// message of its own in the test above.
TEST_F(PanelTest, MissingProfileFilesGiveEmptyListsAndOneMessage) {
  std::filesystem::remove(Path("mykey.dat"));
  std::filesystem::remove(Path("mylist.dat"));
  boxes().Expect("環境設定ｴﾗｰ", "mylist.dat", ui::Answer::kOk);
  ComMenu_Form& panel = OpenPanel();
  EXPECT_EQ(panel.Combo4.ListCount(), 0);
  EXPECT_EQ(panel.Combo4.ListIndex(), -1);
  EXPECT_EQ(panel.Combo7.ListCount(), 0);
  EXPECT_EQ(boxes().Log().size(), 1u);
}

TEST_F(PanelTest, MissingScreenControlFileIsReportedAndThePanelStaysUsable) {
  std::filesystem::remove(Path("frm/f0-Display.txt"));
  boxes().Expect("環境設定ｴﾗｰ", "画面ｺﾝﾄﾛｰﾙﾌｧｲﾙが存在しません!!", ui::Answer::kOk);
  ComMenu_Form& panel = OpenPanel();
  EXPECT_TRUE(boxes().Pending().empty());
  EXPECT_EQ(panel.EnterKeyOrder, "");
  EXPECT_EQ(panel.PanelLive, -1);
}

TEST_F(PanelTest, ActivationFillsTheSetChooserNewestFirstWithoutLoading) {
  PutLines("data/old.kwd", {"SS400&&&&&&&&&&&&&&&&&&&&&"});
  PutLines("data/new.kwd", {"SN490B&&&&&&&&&&&&&&&&&&&&&"});
  // Files written moments apart may carry nearly the same time, so one is moved back an hour to
  // make the newest-first order certain.
  std::filesystem::last_write_time(
      Path("data/old.kwd"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ComMenu_Form& panel = OpenPanel();
  EXPECT_THAT(panel.Combo8.Items(), ElementsAre("new", "old"));
  EXPECT_EQ(panel.Combo8.Text(), "new");
  EXPECT_EQ(panel.Combo1.ListCount(), 0);  // the step sequencer loads it, not the refill

  // The user picks a set: it loads.
  panel.Combo8.UserSelect(1);
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400"));

  // The editor closed; the chosen set is still listed and stays chosen.
  PanelRequest().KeywordSetsChanged = "1";
  PutLines("data/newest.kwd", {"X"});
  // Takes the focus away from the panel so that the next call is a new activation, which is when
  // the changed flag is looked at.
  app().FocusEngineWindow();
  panel.UserActivate();
  EXPECT_EQ(PanelRequest().KeywordSetsChanged, "0");
  EXPECT_EQ(panel.Combo8.ListCount(), 3);
  // The choice is kept by name, not by position: "old" has moved from index 1 to index 2 now that
  // a third set is listed.
  EXPECT_EQ(panel.Combo8.Text(), "old");
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400"));
}

TEST_F(PanelTest, ChoosingASetDeletedOutsideTheProgramKeepsTheLists) {
  // "&" separates the lists and "^" the entries within one. Two separators plus the 19 added make
  // 21, which gives 22 lists, the third of them for Combo3.
  PutLines("data/std.kwd", {"SS400^SN490B&PL&枚" + std::string(19, '&')});
  ComMenu_Form& panel = OpenPanel();
  // Opening the panel only fills the chooser, so the handler is called directly to load the set.
  panel.Combo8_Click();
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400", "SN490B"));
  std::filesystem::remove(Path("data/std.kwd"));
  panel.Combo8_Click();
  EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400", "SN490B"));
  EXPECT_THAT(panel.Combo3.Items(), ElementsAre("枚"));
}

// A set that cannot be used (no text, no keyword) is named with its file when it is chosen, once
// a pick (the timer's next tick does not name it again); the lists loaded before stay (a tally
// would otherwise report 集計完了 and find nothing).
TEST_F(PanelTest, AnUnusableKeywordSetIsNamedOnceAndTheListsStay) {
  using std::string_literals::operator""s;
  PutLines("data/std.kwd", {"SS400&PL&枚" + std::string(19, '&')});
  // The file must exist before the panel opens, or the chooser would have no "bad" entry to pick
  // later.
  dir_.Put("data/bad.kwd", "");
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  panel.Combo8.UserSelect(panel.Combo8.FindItem("std"));
  // With Timer1 at 200, this lets two ticks pass, enough to show a message that a tick would
  // repeat.
  loop().Advance(400);
  ASSERT_THAT(panel.Combo1.Items(), ElementsAre("SS400"));
  // The bytes are held as std::string with the s suffix because two cases contain NUL bytes, at
  // which a plain C string would end. The third case is UTF-16 text holding separators alone, so
  // it counts as text without keywords, while the last is refused as not being text.
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"", "ｷｰﾜｰﾄﾞﾌｧｲﾙにｷｰﾜｰﾄﾞがありません!!"},
      {std::string(21, '&') + "\r\n", "ｷｰﾜｰﾄﾞﾌｧｲﾙにｷｰﾜｰﾄﾞがありません!!"},
      {"\xFF\xFE&\0&\0"s, "ｷｰﾜｰﾄﾞﾌｧｲﾙにｷｰﾜｰﾄﾞがありません!!"},
      {"PK\x03\x04\0\0\x08"s + std::string(21, '&'), "ｷｰﾜｰﾄﾞﾌｧｲﾙが文字ﾃﾞｰﾀではありません!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    dir_.Put("data/bad.kwd", c.bytes);
    // All cases share one session and its log, so the count is compared with its value before the
    // pick.
    const std::size_t shown = boxes().Log().size();
    boxes().Expect("ｴﾗｰ報告", std::string(c.says) + "\r" + Path("data/bad.kwd"), ui::Answer::kOk);
    panel.Combo8.UserSelect(panel.Combo8.FindItem("bad"));
    loop().Advance(400);
    EXPECT_TRUE(boxes().Pending().empty());
    EXPECT_EQ(boxes().Log().size(), shown + 1);
    EXPECT_THAT(panel.Combo1.Items(), ElementsAre("SS400"));
    EXPECT_THAT(panel.Combo3.Items(), ElementsAre("枚"));
    // Moves the choice off "bad" so that picking it in the next case is a change again.
    panel.Combo8.UserSelect(panel.Combo8.FindItem("std"));
  }
}

// A set file of fewer lists fills the first boxes and empties the others, one of more lists fills
// the 22 and ignores the rest; a set another editor saved in UTF-16 loads too. No box for any.
TEST_F(PanelTest, SetFilesOfOtherShapesLoadAsTheyStand) {
  // Four separators plus 17 make 21, so V lands in the 22nd list, Combo26. A later set that fails
  // to clear that box would leave V visible.
  PutLines("data/std.kwd", {"A&B&C&D&E" + std::string(17, '&') + "V"});
  ComMenu_Form& panel = OpenPanel();
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> first, second, last;  // Combo1, Combo2, Combo26
  };
  std::string long_line = "SS400";
  // This builds 30 fields, SS400 and then 1 to 29. The 22nd field is "21", the last one that
  // reaches a box.
  for (int k = 1; k < 30; ++k) long_line += "&" + std::to_string(k);
  const Case cases[] = {
      {"short",
       platform::EncodeCp932("SS400^SN490B&PL\r\n").bytes,
       {"SS400", "SN490B"},
       {"PL"},
       {}},
      {"long", long_line + "\r\n", {"SS400"}, {"1"}, {"21"}},
      {"UTF-16",
       platform::JoinFileLines({"鋼板&厚"}, platform::TextForm::kUtf16Le).bytes,
       {"鋼板"},
       {"厚"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel.Combo8.UserSelect(panel.Combo8.FindItem("std"));
    dir_.Put("data/other.kwd", c.bytes);
    // The file was written after the panel opened, so the chooser must be refilled before "other"
    // can be found.
    panel.RefillKeywordSetChooser();
    panel.Combo8.UserSelect(panel.Combo8.FindItem("other"));
    EXPECT_EQ(panel.Combo1.Items(), c.first);
    EXPECT_EQ(panel.Combo2.Items(), c.second);
    EXPECT_EQ(panel.Combo26.Items(), c.last);
  }
  EXPECT_TRUE(boxes().Log().empty());
}

// The default layout 4 line has two templates. With no option put the first is selected, and
// Option4 selects the second; Option6 asks for layout option 4, which has none, so the selection
// stays where it was.
TEST_F(PanelTest, LayoutOptionWithoutTemplateIsReportedOnce) {
  PutLines("mykey.dat", {"4"});
  ComMenu_Form& panel = OpenPanel();
  panel.SelectTemplateOfLayoutOption();
  EXPECT_EQ(panel.Combo4.ListIndex(), 0);
  panel.PanelLive = 0;  // put the option without running its handler
  panel.Option4.SetValue(true);
  panel.PanelLive = -1;
  panel.SelectTemplateOfLayoutOption();
  EXPECT_EQ(panel.Combo4.ListIndex(), 1);
  panel.PanelLive = 0;
  panel.Option6.SetValue(true);
  panel.PanelLive = -1;
  boxes().Expect("環境設定ｴﾗｰ", "ﾚｲｱｳﾄｵﾌﾟｼｮﾝ 4", ui::Answer::kOk);
  // Repeated calls with the same unmet option must give one box in total, not one a call.
  for (int tick = 0; tick < 5; ++tick) panel.SelectTemplateOfLayoutOption();
  EXPECT_EQ(boxes().Log().size(), 1u);
  EXPECT_EQ(panel.Combo4.ListIndex(), 1);
}

}  // namespace
}  // namespace zelvart::testing
