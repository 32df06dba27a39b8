// Header fields: the Enter walk, the focus record, the history files and the history picker.
#include "panel/field_history.h"

#include <filesystem>

#include "panel/panel_fixture.h"
#include "panel/string_select_form.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

class HeaderFieldsTest : public PanelTest {
 protected:
  std::vector<std::string> HistoryLines(const std::string& label) {
    const std::optional<std::string> bytes = platform::ReadFile(HistoryFilePath(label));
    if (!bytes) return {"<missing>"};
    return platform::SplitFileLines(*bytes).lines;
  }
  void PutHistory(const std::string& label, const std::vector<std::string>& lines) {
    PutLines("data/" + label + ".txt", lines);
  }
};

TEST_F(HeaderFieldsTest, EnterWalksTheOrderListPastHiddenAndUnknownBoxes) {
  struct Case {
    const char* order;
    const char* from;
    std::vector<const char*> hidden;
    const char* expected;  // the focused box afterwards
  };
  const Case kCases[] = {
      {"2$4$3", "Text2", {}, "Text4"},
      {"2$4$3", "Text3", {}, "Text2"},  // wraps to the first entry
      {"2$4$3", "Text2", {"Text4"}, "Text3"},
      {"2$4$3", "Text4", {"Text2", "Text3"}, "Text4"},  // the wrap tries Text2 only
      {" 5 $14", "Text5", {}, "Text14"},
      {"2", "Text2", {}, "Text2"},
      {"2$3", "Text9", {}, "Text9"},           // not in the list
      {"", "Text2", {}, "Text2"},              // no list
      {"2$999$$abc$3", "Text2", {}, "Text3"},  // entries naming no box are walked past
      {"2$4$3", "Text1", {}, "Text1"},
  };
  ComMenu_Form& panel = OpenPanel();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.order) + " from " + c.from);
    panel.EnterKeyOrder = c.order;
    for (const char* name : {"Text2", "Text3", "Text4"}) {
      panel.Get<ui::TextBox>(name).SetVisible(true);
    }
    for (const char* name : c.hidden) panel.Get<ui::TextBox>(name).SetVisible(false);
    panel.Text4.SetText("四番");
    panel.Text3.SetText("三");
    ui::TextBox& from = panel.Get<ui::TextBox>(c.from);
    if (std::string_view(c.from) == "Text1") panel.Text1.SetText("0.1");
    ASSERT_TRUE(from.UserFocus());
    from.UserKey(13);
    ASSERT_NE(app().Focused(), nullptr);
    EXPECT_EQ(app().Focused()->Name(), c.expected);
    if (std::string_view(c.expected) == "Text4" && std::string_view(c.from) != "Text4") {
      EXPECT_EQ(panel.Text4.SelStart(), 0);
      EXPECT_EQ(panel.Text4.SelLength(), 2);
    }
  }
  // A tolerance the box refuses keeps the focus with one message, however long the walk.
  panel.EnterKeyOrder = "1$3$4$2";
  panel.Text1.UserFocus();
  panel.Text1.SetText("abc");
  boxes().Expect("ｴﾗｰ報告", "接続許容誤差が不正です!!", ui::Answer::kOk);
  panel.Text1.UserKey(13);
  EXPECT_TRUE(panel.Text1.HasFocus());
  EXPECT_EQ(boxes().Log().size(), 1u);
  panel.Text1.SetText("0.1");
  boxes().ClearLog();

  // While the panel is not live, Enter does nothing.
  panel.EnterKeyOrder = "2$3";
  panel.Text2.UserFocus();
  panel.PanelLive = 0;
  panel.Text2.UserKey(13);
  EXPECT_TRUE(panel.Text2.HasFocus());
  EXPECT_TRUE(boxes().Log().empty());
}

TEST_F(HeaderFieldsTest, FocusIsRecordedForTheTextInputCommand) {
  ComMenu_Form& panel = OpenPanel();
  panel.Text3.UserFocus();
  EXPECT_EQ(PanelRequest().FocusedField, "Text3");
  panel.Text51.UserFocus();
  EXPECT_EQ(PanelRequest().FocusedField, "Text3");
  panel.PanelLive = 0;
  panel.Text11.UserFocus();
  EXPECT_EQ(PanelRequest().FocusedField, "Text11");
  panel.Text2.UserFocus();
  EXPECT_EQ(PanelRequest().FocusedField, "Text11");
}

TEST_F(HeaderFieldsTest, AddingAValueKeepsFirstPlacesAndAddsOnlyMissingPieces) {
  struct Case {
    std::vector<std::string> before;
    const char* value;
    std::vector<std::string> after;
  };
  const Case kCases[] = {
      {{"B", "A"}, "A", {"B", "A"}},  // found: not moved
      {{"B", "A"}, "C", {"C", "B", "A"}},
      {{""}, "A", {"A", ""}},  // a new file
      {{"", " ", "B", "", "A"}, "C", {"C", "B", "", "A"}},
      {{"B", "A"}, "  A ", {"B", "A"}},  // trimmed before comparing
      {{"B", "A"}, " C ", {"C", "B", "A"}},
      {{"B", "A"}, "A, X ,Y,X", {"X", "Y", "B", "A"}},  // only the missing pieces
      {{"B", "A"}, "", {"B", "A"}},
      {{"B"}, "𠮷野製作所", {"𠮷野製作所", "B"}},  // no CP932 form: kept whole
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    PutHistory("工事名", c.before);
    EXPECT_TRUE(AddHistoryValue(HistoryFilePath("工事名"), c.value));
    EXPECT_EQ(HistoryLines("工事名"), c.after);
    // Entering the same value again changes nothing.
    EXPECT_TRUE(AddHistoryValue(HistoryFilePath("工事名"), c.value));
    EXPECT_EQ(HistoryLines("工事名"), c.after);
  }
  EXPECT_FALSE(AddHistoryValue(HistoryFilePath("作成者"), "A"));  // missing: not created
  EXPECT_FALSE(platform::FileExists(HistoryFilePath("作成者")));
}

TEST_F(HeaderFieldsTest, ReadingSkipsBlankLinesAndSplitsAtCommas) {
  PutHistory("工事名", {" A ", "", "  ", "B,C"});
  EXPECT_EQ(ReadHistoryList(HistoryFilePath("工事名")), " A ,B,C");
  EXPECT_THAT(ReadHistoryValues(HistoryFilePath("工事名")), ElementsAre(" A ", "B", "C"));
  EXPECT_EQ(ReadHistoryList(HistoryFilePath("作成者")), "");
  // A UTF-8 file written by an editor.
  ASSERT_TRUE(
      platform::WriteFileKeepingOldBytes(HistoryFilePath("発注先"), "\xEF\xBB\xBF鋼材商事\r\n"));
  EXPECT_EQ(ReadHistoryList(HistoryFilePath("発注先")), "鋼材商事");
  EXPECT_EQ(HistoryFilePath("備考(共通)"), Path("data/備考共通.txt"));
}

TEST_F(HeaderFieldsTest, ALongHistoryIsReadAndExtended) {
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) lines.push_back("工事" + std::to_string(i));
  PutHistory("工事名", lines);
  EXPECT_TRUE(AddHistoryValue(HistoryFilePath("工事名"), "工事9999"));
  EXPECT_TRUE(AddHistoryValue(HistoryFilePath("工事名"), "新規"));
  const std::vector<std::string> values = ReadHistoryValues(HistoryFilePath("工事名"));
  ASSERT_EQ(values.size(), 10001u);
  EXPECT_EQ(values.front(), "新規");
  EXPECT_EQ(values.back(), "工事9999");
}

// Leaving a field stores its value in the file of its label; shared labels share a file, and
// Text31 changes its label with layout 13.
TEST_F(HeaderFieldsTest, LeavingAFieldStoresItsValueUnderItsLabel) {
  for (const char* label : {"工番", "区分2", "備考共通", "工事名"}) PutHistory(label, {""});
  ComMenu_Form& panel = OpenPanel();
  struct Case {
    ui::TextBox* box;
    std::int32_t layout;
    const char* value;
    const char* label;
  };
  const Case kCases[] = {
      {&panel.Text5, 0, "J-1", "工番"},          {&panel.Text32, 0, "J-2", "工番"},
      {&panel.Text31, 12, "K2", "区分2"},        {&panel.Text31, 13, "共通", "備考(共通)"},
      {&panel.Text2, 0, "工事,A$B&C", "工事名"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    Globals().LayoutNumber = c.layout;
    c.box->UserFocus();
    c.box->SetText(c.value);
    panel.Text1.UserFocus();
    EXPECT_EQ(HistoryLines(c.label).front(), platform::Split(c.value, ",").front());
  }
  EXPECT_THAT(HistoryLines("工番"), ElementsAre("J-2", "J-1", ""));
  EXPECT_THAT(HistoryLines("工事名"), ElementsAre("工事", "A$B&C", ""));
}

// A history that cannot be written (a read-only file, which stops every user) is reported
// once, not at every field left, and keeps its values; a folder in a file's place is another
// kind of failure with a box of its own.
TEST_F(HeaderFieldsTest, AHistoryThatCannotBeWrittenIsReportedOnceAndKept) {
  PutHistory("工事名", {"A", ""});
  PutHistory("工番", {""});
  ComMenu_Form& panel = OpenPanel();
  std::filesystem::permissions(HistoryFilePath("工事名"), std::filesystem::perms::owner_read);
  boxes().Expect("ｴﾗｰ報告", "履歴ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
  for (const char* value : {"B", "C"}) {
    panel.Text2.UserFocus();
    panel.Text2.SetText(value);
    panel.Text1.UserFocus();
  }
  EXPECT_THAT(HistoryLines("工事名"), ElementsAre("A", ""));
  std::filesystem::permissions(HistoryFilePath("工事名"), std::filesystem::perms::owner_all);

  std::filesystem::remove(HistoryFilePath("工番"));
  std::filesystem::create_directory(HistoryFilePath("工番"));
  boxes().Expect("ｴﾗｰ報告", "ﾌｫﾙﾀﾞです", ui::Answer::kOk);
  panel.Text5.UserFocus();
  panel.Text5.SetText("J-1");
  panel.Text1.UserFocus();
}

// A history another editor saved is extended in its own form, its entries kept; one whose text
// did not decode is named and left byte for byte as it was, by a field left and by the picker.
TEST_F(HeaderFieldsTest, HistoriesFromOtherEditorsAreKeptInTheirForm) {
  using std::string_literals::operator""s;
  struct Case {
    const char* what;
    platform::TextForm form;
    std::string value = "梁継手";  // the one value the file holds
  };
  const Case forms[] = {
      {"UTF-16 LE", platform::TextForm::kUtf16Le},
      {"UTF-16 BE", platform::TextForm::kUtf16Be},
      {"UTF-8", platform::TextForm::kUtf8Bom},
      // "ﾃｽﾄｱ" in CP932 is C3 BD C4 B1, valid UTF-8 too: the file stays CP932.
      {"CP932 half-width katakana pairs only", platform::TextForm::kCp932, "ﾃｽﾄｱ"},
  };
  ComMenu_Form& panel = OpenPanel();
  for (const Case& c : forms) {
    SCOPED_TRACE(c.what);
    const std::string path = HistoryFilePath("工事名");
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(
        path, platform::JoinFileLines({c.value, ""}, c.form).bytes));
    EXPECT_EQ(ReadHistoryValues(path), (std::vector<std::string>{c.value}));
    panel.Text2.UserFocus();
    panel.Text2.SetText("新工事");
    panel.Text1.UserFocus();
    EXPECT_EQ(platform::ReadFile(path),
              platform::JoinFileLines({"新工事", c.value, ""}, c.form).bytes);
  }

  const std::string path = HistoryFilePath("工番");
  const std::string garbled = "J-1\r\n\x82\r\nJ\0-2\r\n"s;
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, garbled));
  boxes().Expect("ｴﾗｰ報告", path, ui::Answer::kOk);
  panel.Text5.UserFocus();
  panel.Text5.SetText("J-3");
  panel.Text1.UserFocus();
  EXPECT_NE(boxes().LastText().find(platform::kUndecodedFileReason), std::string::npos);
  EXPECT_EQ(platform::ReadFile(path), garbled);
  std::string error;
  EXPECT_FALSE(WriteHistoryValues(path, {"J-1"}, &error));
  EXPECT_EQ(platform::ReadFile(path), garbled);
}

// A CP932 history holding bytes CP932 cannot read (a stray byte another editor left) still takes
// the value of a field left, without a box, and keeps its other lines byte for byte (trimmed, as
// every line the history writes); the picker's delete keeps them too.
TEST_F(HeaderFieldsTest, ACp932HistoryWithAStrayByteStillTakesValues) {
  const std::string path = HistoryFilePath("工事名");
  const std::string stray = platform::EncodeCp932("梁継手").bytes + "\x80";
  const std::string kana = platform::EncodeCp932("あ").bytes;
  platform::CreateFolders(platform::FolderOf(path));
  ASSERT_TRUE(
      platform::WriteFileKeepingOldBytes(path, stray + "\r\n" + kana + "\r\n B\xFD \r\n\r\n"));
  ComMenu_Form& panel = OpenPanel();
  panel.Text2.UserFocus();
  panel.Text2.SetText("新工事");
  panel.Text1.UserFocus();
  EXPECT_TRUE(boxes().Log().empty());
  const std::string added = platform::EncodeCp932("新工事").bytes;
  EXPECT_EQ(platform::ReadFile(path), added + "\r\n" + stray + "\r\n" + kana + "\r\nB\xFD\r\n\r\n");

  panel.Command11.UserClick();
  StringSelect_Form* picker = app().Loaded<StringSelect_Form>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->List1.List(2), "あ");
  picker->List1.UserSelect(2);
  boxes().Expect("削除確認", kHistoryDeleteQuestion, ui::Answer::kYes);
  picker->Command1.UserClick();
  EXPECT_EQ(boxes().Log().size(), 1u);
  EXPECT_EQ(platform::ReadFile(path), added + "\r\n" + stray + "\r\nB\xFD\r\n");
}

// A history that is not CP932 text, or one whose unreadable bytes the new value would make it
// give up (a value without a CP932 form turns a CP932 history into UTF-8), is named and left byte
// for byte as it was.
TEST_F(HeaderFieldsTest, AHistoryThatIsNotCp932TextIsLeftAsItWas) {
  using std::string_literals::operator""s;
  struct Case {
    const char* what;
    std::string bytes;
    const char* value = "新工事";
  };
  const Case cases[] = {
      {"UTF-8 cut short", "\xEF\xBB\xBF\xE6\xA2\x81\r\nA\xE5\x80\r\n"},
      {"UTF-16 with a lone surrogate", "\xFF\xFE\x41\0\r\0\n\0\x00\xD8\r\0\n\0"s},
      {"control bytes", "A\r\nB\x01\r\n"},
      {"control bytes beside a stray byte", "A\x80\r\nB\0\r\n"s},
      {"a stray byte and a value without a CP932 form", "A\x80\r\n", "𠮷野製作所"},
  };
  const std::string path = HistoryFilePath("工事名");
  platform::CreateFolders(platform::FolderOf(path));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, c.bytes));
    std::string error;
    EXPECT_FALSE(AddHistoryValue(path, c.value, &error));
    EXPECT_EQ(error, "\"" + path + "\" " + platform::kUndecodedFileReason);
    EXPECT_EQ(platform::ReadFile(path), c.bytes);
  }
}

TEST_F(HeaderFieldsTest, ThePickerPicksIntoItsFieldAndDeletesFromItsFile) {
  PutHistory("工事名", {"C", "B", "A"});
  PutHistory("作成者", {"山田", ""});
  ComMenu_Form& panel = OpenPanel();
  panel.Command11.UserClick();
  StringSelect_Form* picker = app().Loaded<StringSelect_Form>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Caption(), " 工事名の選択");
  EXPECT_EQ(picker->Label1.Caption(), "  工事名一覧  ");
  EXPECT_THAT(picker->List1.Items(), ElementsAre("C", "B", "A"));

  // Another field's button while the picker is open: it serves the new field.
  panel.Command13.UserClick();
  EXPECT_EQ(app().Loaded<StringSelect_Form>(), picker);
  EXPECT_EQ(picker->TargetBox(), "Text3");
  EXPECT_THAT(picker->List1.Items(), ElementsAre("山田"));
  picker->List1.UserDblClickItem(0);
  EXPECT_EQ(panel.Text3.Text(), "山田");
  EXPECT_TRUE(panel.Text3.HasFocus());
  EXPECT_EQ(app().Loaded<StringSelect_Form>(), nullptr);

  // Two values selected: 参照 only closes.
  panel.Command11.UserClick();
  picker = app().Loaded<StringSelect_Form>();
  picker->List1.UserSelect(0);
  picker->List1.UserSelect(1, true);
  picker->Command2.UserClick();
  EXPECT_EQ(panel.Text2.Text(), "");
  EXPECT_EQ(app().Loaded<StringSelect_Form>(), nullptr);

  // 削除: No keeps everything, Yes rewrites the file with the rest; all selected leaves one
  // empty line.
  panel.Command11.UserClick();
  picker = app().Loaded<StringSelect_Form>();
  picker->List1.UserSelect(1);
  boxes().Expect("削除確認", kHistoryDeleteQuestion, ui::Answer::kNo);
  picker->Command1.UserClick();
  EXPECT_THAT(HistoryLines("工事名"), ElementsAre("C", "B", "A"));
  EXPECT_EQ(ui::DefaultAnswer(boxes().Log().back().request), ui::Answer::kNo) << "Enter deletes";
  boxes().Expect("削除確認", kHistoryDeleteQuestion, ui::Answer::kYes);
  picker->Command1.UserClick();
  EXPECT_THAT(HistoryLines("工事名"), ElementsAre("C", "A"));
  EXPECT_THAT(picker->List1.Items(), ElementsAre("C", "A"));
  picker->List1.UserSelect(0);
  picker->List1.UserSelect(1, true);
  boxes().Expect("削除確認", kHistoryDeleteQuestion, ui::Answer::kYes);
  picker->Command1.UserClick();
  EXPECT_THAT(HistoryLines("工事名"), ElementsAre(""));
  EXPECT_EQ(picker->List1.ListCount(), 0);
  picker->Command1.UserClick();  // an empty list: no question
  picker->Command3.UserClick();
  EXPECT_EQ(app().Loaded<StringSelect_Form>(), nullptr);

  // Layout 13 gives Text31's button the common remark's history.
  PutHistory("備考共通", {"共通A", ""});
  Globals().LayoutNumber = 13;
  panel.Command37.UserClick();
  picker = app().Loaded<StringSelect_Form>();
  EXPECT_EQ(picker->Caption(), " 備考(共通)の選択");
  EXPECT_THAT(picker->List1.Items(), ElementsAre("共通A"));
  picker->List1.UserDblClickItem(0);
  EXPECT_EQ(panel.Text31.Text(), "共通A");
}

}  // namespace
}  // namespace zelvart::testing
