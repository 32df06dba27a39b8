// The keyword rules editor: opening from the panel's lists and the drawing's texts, list edits
// that reach their category's store at once, refused keywords, saving, recalling and deleting
// sets, the hand-back on every closing, and the layout-10 options.
#include "rules/keyword_editor_form.h"

#include <filesystem>

#include "rules/rules_fixture.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::size_t kMaterial = 0, kThickness = 1, kPartName = 3, kDiameter = 19;

class KeywordEditorTest : public RulesTest {
 protected:
  KeyWord_Form& Open(std::string part_name_caption = "") {
    KeywordEditorLink link;
    link.boxes = panel_->all;
    link.part_name_caption = std::move(part_name_caption);
    link.closed = [this] { ++closings_; };
    return KeyWord_Form::Open(app_, std::move(link));
  }
  void PutSet(const std::string& name, const std::string& utf8_line) {
    platform::CreateFolders(dir_.File("data"));
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir_.File("data/" + name + ".kwd"),
                                                   platform::JoinFileLines({utf8_line}).bytes));
  }
  static void Type(ui::TextBox& box, const std::string& text) {
    box.SetText("");
    box.UserType(text);
  }
  int closings_ = 0;
};

TEST_F(KeywordEditorTest, OpensOnPartNameWithThePanelListsAndTheDrawingTexts) {
  engine::EngineDocument& doc = OpenDrawing();
  for (const char* text : {"SS400", "PL-9", "SS400", "   ", "1枚", "PL-9"}) AddText(doc, text);
  doc.DeleteElement(AddText(doc, "deleted"));
  panel_->all[kMaterial]->AddItem("SS400");
  panel_->all[kMaterial]->AddItem("SN490B");
  panel_->all[kDiameter]->AddItem(" 18 ");

  KeyWord_Form& editor = Open("発注番号");
  EXPECT_TRUE(editor.Option3.Value());
  EXPECT_EQ(editor.Option3.Caption(), "発注番号");
  EXPECT_EQ(editor.Label4.Caption(), "発注番号");
  EXPECT_EQ(editor.Store(kMaterial).Text(), "SS400^SN490B");
  EXPECT_EQ(editor.Store(kDiameter).Text(), " 18 ");
  EXPECT_THAT(editor.List1.Items(), ElementsAre("1枚", "PL-9", "SS400"));
  EXPECT_EQ(editor.List1.SelCount(), 0);

  editor.Option4.UserClick();
  EXPECT_EQ(editor.Label4.Caption(), "材質");
  EXPECT_THAT(editor.List2.Items(), ElementsAre("SS400", "SN490B"));
  editor.UserClose();  // reopened, it starts on 部品名 again
  EXPECT_TRUE(Open().Option3.Value());
}

TEST_F(KeywordEditorTest, EveryEditReachesItsCategoryAtOnce) {
  KeyWord_Form& editor = Open();
  editor.Option1.UserClick();  // 板厚
  Type(editor.Text1, " PL- ");
  editor.Command4.UserClick();  // 追加 keeps the blanks
  Type(editor.Text1, " PL- ");
  editor.Command4.UserClick();  // already there
  Type(editor.Text1, "ＰＬ－");
  editor.Command4.UserClick();
  editor.Option4.UserClick();  // no tick in between
  EXPECT_EQ(editor.Store(kThickness).Text(), " PL- ^ＰＬ－");
  EXPECT_EQ(editor.Text1.Text(), "");

  editor.Option1.UserClick();
  editor.List2.UserSelect(0);
  EXPECT_EQ(editor.Text1.Text(), " PL- ");
  Type(editor.Text1, "  PL-  ");
  editor.Command1.UserClick();  // 更新 trims
  editor.Option4.UserClick();
  EXPECT_EQ(editor.Store(kThickness).Text(), "PL-^ＰＬ－");

  editor.Option1.UserClick();
  editor.List2.UserSelect(1);
  Type(editor.Text1, "   ");
  editor.Command1.UserClick();  // only blanks: unchanged, but unselected and emptied
  EXPECT_EQ(editor.List2.SelCount(), 0);
  EXPECT_EQ(editor.Text1.Text(), "");
  editor.List2.UserSelect(0);
  editor.List2.UserSelect(1, true);
  editor.Command2.UserClick();  // 削除 of every item
  editor.Option4.UserClick();
  EXPECT_EQ(editor.Store(kThickness).Text(), "");
}

TEST_F(KeywordEditorTest, AddFromTheDrawingAndClearOnlyTheCurrentCategory) {
  engine::EngineDocument& doc = OpenDrawing();
  for (const char* text : {"SS400", "SM490A", "PL-12"}) AddText(doc, text);
  panel_->all[kThickness]->AddItem("PL-");
  panel_->all[kMaterial]->AddItem("SS400");
  KeyWord_Form& editor = Open();
  editor.Option4.UserClick();
  editor.List1.UserSelect(editor.List1.FindItem("SS400"));
  editor.List1.UserSelect(editor.List1.FindItem("SM490A"), true);
  Type(editor.Text1, "typed");
  editor.Command3.UserClick();  // 追加 ⇒: SS400 is there already
  EXPECT_EQ(editor.List1.SelCount(), 0);
  EXPECT_EQ(editor.Text1.Text(), "");
  EXPECT_EQ(editor.Store(kMaterial).Text(), "SS400^SM490A");

  boxes_.Expect("全削除確認", "材質のｷｰﾜｰﾄﾞを全て削除します!!", ui::Answer::kNo);
  editor.Command6.UserClick();
  EXPECT_EQ(editor.List2.ListCount(), 2);
  EXPECT_EQ(ui::DefaultAnswer(boxes_.Log().back().request), ui::Answer::kNo) << "Enter deletes";
  boxes_.Expect("全削除確認", "材質のｷｰﾜｰﾄﾞを全て削除します!!", ui::Answer::kYes);
  editor.Command6.UserClick();
  EXPECT_THAT(editor.List2.Items(), IsEmpty());
  EXPECT_EQ(editor.Store(kMaterial).Text(), "");
  EXPECT_EQ(editor.Store(kThickness).Text(), "PL-");  // other categories keep theirs
}

TEST_F(KeywordEditorTest, KeywordsTheSetCannotHoldAreRefused) {
  engine::EngineDocument& doc = OpenDrawing();
  AddText(doc, "A&B");
  AddText(doc, "ok");
  panel_->all[kPartName]->AddItem("P");
  KeyWord_Form& editor = Open();
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {{"a^b", kKeywordSeparatorMessage},
                        {"a&b", kKeywordSeparatorMessage},
                        {"😀", kKeywordUnencodableMessage}};
  for (const Case& c : cases) {
    Type(editor.Text1, c.text);
    boxes_.Expect("警告", c.message, ui::Answer::kOk);
    editor.Command4.UserClick();  // 追加
    EXPECT_EQ(editor.Text1.Text(), c.text);
    editor.List2.UserSelect(0);
    Type(editor.Text1, c.text);
    boxes_.Expect("警告", c.message, ui::Answer::kOk);
    editor.Command1.UserClick();  // 更新
  }
  editor.List1.UserSelect(editor.List1.FindItem("A&B"));
  editor.List1.UserSelect(editor.List1.FindItem("ok"), true);
  boxes_.Expect("警告", kKeywordSeparatorMessage, ui::Answer::kOk);
  editor.Command3.UserClick();  // 追加 ⇒: nothing added
  EXPECT_EQ(editor.Store(kPartName).Text(), "P");
  EXPECT_THAT(editor.List2.Items(), ElementsAre("P"));
}

TEST_F(KeywordEditorTest, SaveRecallAndDeleteSets) {
  PutSet("old", "x&y&z");
  panel_->all[kMaterial]->AddItem("SS400");
  KeyWord_Form& editor = Open();
  Type(editor.Text1, "B-1");
  editor.Command4.UserClick();
  editor.Command10.UserClick();  // file view
  EXPECT_FALSE(editor.Command3.Enabled());
  EXPECT_THAT(editor.List3.Items(), ElementsAre("old"));

  struct Refusal {
    const char* name;
    const char* title;
    const char* text;
  };
  const Refusal refusals[] = {{"  ", "警告", "ｷｰﾜｰﾄﾞﾌｧｲﾙ名が不正です!!"},
                              {"a.b", "ｴﾗｰ報告", "ﾌｧｲﾙ名が不正です!!"},
                              {"a b", "ｴﾗｰ報告", "ﾌｧｲﾙ名が不正です!!"},
                              {"a?b", "ｴﾗｰ報告", "ﾌｧｲﾙ名が不正です!!"},
                              {"CON", "ｴﾗｰ報告", "ﾌｧｲﾙ名が不正です!!"}};
  for (const Refusal& r : refusals) {
    Type(editor.Text6, r.name);
    boxes_.Expect(r.title, r.text, ui::Answer::kOk);
    editor.Command8.UserClick();
    EXPECT_EQ(editor.Text6.Text(), r.name);
  }
  Type(editor.Text6, "新規　セット");  // a full-width blank is fine
  boxes_.Expect("保存確認", "保存しました!!", ui::Answer::kOk);
  editor.Command8.UserClick();
  EXPECT_EQ(editor.Text6.Text(), "");
  EXPECT_EQ(platform::ReadFile(dir_.File("data/新規　セット.kwd")),
            platform::EncodeCp932("SS400&&&B-1" + std::string(18, '&') + "\r\n").bytes);
  EXPECT_EQ(editor.List3.ListCount(), 2);

  Type(editor.Text6, "old");
  boxes_.Expect("上書き保存確認", "上書き保存しますか？", ui::Answer::kNo);
  editor.Command8.UserClick();
  EXPECT_EQ(editor.Text6.Text(), "old");
  EXPECT_EQ(ui::DefaultAnswer(boxes_.Log().back().request), ui::Answer::kNo) << "Enter replaces";
  EXPECT_EQ(platform::ReadFile(dir_.File("data/old.kwd")),
            platform::JoinFileLines({"x&y&z"}).bytes);

  // 呼出 of three lists: the stores the file lacks keep what the editor held.
  for (int i = 0; i < editor.List3.ListCount(); ++i) editor.List3.SetSelected(i, false);
  editor.List3.UserSelect(editor.List3.FindItem("old"));
  editor.Command9.UserClick();
  EXPECT_EQ(editor.Frame3.Left(), 3420);
  EXPECT_EQ(editor.Store(kMaterial).Text(), "x");
  EXPECT_EQ(editor.Store(kPartName).Text(), "B-1");
  EXPECT_THAT(editor.List2.Items(), ElementsAre("B-1"));  // 部品名 is shown

  // Deleted outside the program while listed: 呼出 says so, 削除 skips it.
  editor.Command10.UserClick();
  ASSERT_TRUE(platform::DeleteFile(dir_.File("data/old.kwd")));
  editor.List3.UserSelect(editor.List3.FindItem("old"));
  boxes_.Expect("ｴﾗｰ報告", "ﾌｧｲﾙが存在しません !!", ui::Answer::kOk);
  editor.Command9.UserClick();
  EXPECT_EQ(editor.Frame4.Left(), 3420);  // still the file view
  EXPECT_EQ(editor.Store(kMaterial).Text(), "x");
  editor.List3.UserSelect(editor.List3.FindItem("新規　セット"), true);
  boxes_.Expect("削除確認", "選択行を削除してよいですか？", ui::Answer::kYes);
  editor.Command7.UserClick();
  EXPECT_EQ(ui::DefaultAnswer(boxes_.Log().back().request), ui::Answer::kNo) << "Enter deletes";
  EXPECT_THAT(editor.List3.Items(), IsEmpty());
  EXPECT_FALSE(platform::FileExists(dir_.File("data/新規　セット.kwd")));
}

TEST_F(KeywordEditorTest, AFailedSaveIsReportedAndChangesNothing) {
  panel_->all[kMaterial]->AddItem("SS400");
  ASSERT_TRUE(
      platform::WriteFileKeepingOldBytes(dir_.File("data"), "a file where the folder must be"));
  KeyWord_Form& editor = Open();
  editor.Command10.UserClick();
  Type(editor.Text6, "new");
  boxes_.Expect("ｴﾗｰ報告", kKeywordSetWriteFailedMessage, ui::Answer::kOk);
  editor.Command8.UserClick();  // no "保存しました!!"
  EXPECT_EQ(editor.Text6.Text(), "new");

  EXPECT_EQ(platform::ReadFile(dir_.File("data")), "a file where the folder must be");
}

TEST_F(KeywordEditorTest, UnreadableAndUndeletableSetsAreReported) {
  // A set nobody can read, root included: its file is a link to this process's memory file.
  platform::CreateFolders(dir_.File("data"));
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("data/locked.kwd"));
  PutSet("kept", "a");
  panel_->all[kMaterial]->AddItem("SS400");
  KeyWord_Form& editor = Open();
  editor.Command10.UserClick();
  for (int i = 0; i < editor.List3.ListCount(); ++i) editor.List3.SetSelected(i, false);
  editor.List3.UserSelect(editor.List3.FindItem("locked"));
  boxes_.Expect("ｴﾗｰ報告", kKeywordSetReadFailedMessage, ui::Answer::kOk);
  editor.Command9.UserClick();
  EXPECT_EQ(editor.Store(kMaterial).Text(), "SS400");  // the stores are untouched

  // A data folder that cannot be changed: 削除 names the sets it could not delete. Permission
  // bits are the only way to keep a listed file from being deleted, and they stop no superuser.
  if (RunningAsRoot()) return;
  editor.List3.UserSelect(editor.List3.FindItem("kept"), true);
  std::filesystem::permissions(
      dir_.File("data"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  boxes_.Expect("削除確認", "選択行を削除してよいですか？", ui::Answer::kYes);
  boxes_.Expect("ｴﾗｰ報告", "locked\rkept", ui::Answer::kOk);
  editor.Command7.UserClick();
  std::filesystem::permissions(dir_.File("data"), std::filesystem::perms::owner_all);
  EXPECT_TRUE(platform::FileExists(dir_.File("data/kept.kwd")));
}

TEST_F(KeywordEditorTest, EveryClosingHandsTheListsToThePanel) {
  panel_->all[kMaterial]->AddItem("old");
  for (bool close_box : {false, true}) {
    KeyWord_Form& editor = Open();
    editor.Store(kMaterial).SetText(" SS400 ^^SN");
    editor.Store(kDiameter).SetText(" 18 ^22");
    Type(editor.Text19, "[]");
    if (close_box) {
      editor.UserClose();
    } else {
      editor.Command5.UserClick();  // OK also writes the two texts
    }
    EXPECT_THAT(panel_->all[kMaterial]->Items(), ElementsAre("SS400", "SN"));
    EXPECT_EQ(panel_->all[kMaterial]->Text(), "SS400");
    EXPECT_THAT(panel_->all[kDiameter]->Items(), ElementsAre(" 18 ", "22"));
    EXPECT_EQ(Ini("KeyWord_Form_Text19"), "[]");  // written by OK only, kept after the close box
  }
  EXPECT_EQ(closings_, 2);
}

// The panel's lists change while the editor is open (a keyword set chosen there): closing hands
// back only the lists edited in the editor; a list not edited follows the panel's on the next
// tick, shown category included, so an edit after it starts from the panel's list.
TEST_F(KeywordEditorTest, ClosingWritesBackOnlyTheListsEditedHere) {
  struct Case {
    const char* what;
    bool tick_before_edit;
    bool edit_part_names;
    std::vector<std::string> part_names, materials;  // the panel's after the closing
  };
  const Case kCases[] = {
      {"nothing edited", false, false, {"GPL"}, {"SN490B"}},
      {"nothing edited, a tick between", true, false, {"GPL"}, {"SN490B"}},
      {"part names edited on the lists taken", false, true, {"10A", "20A", "RIB"}, {"SN490B"}},
      {"part names edited after a tick", true, true, {"GPL", "RIB"}, {"SN490B"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FillKeywordBox(*panel_->all[kPartName], kPartName, {"10A", "20A"});
    FillKeywordBox(*panel_->all[kMaterial], kMaterial, {"SS400"});
    KeyWord_Form& editor = Open();
    loop_.Advance(200);
    // The panel loads another set.
    FillKeywordBox(*panel_->all[kPartName], kPartName, {"GPL"});
    FillKeywordBox(*panel_->all[kMaterial], kMaterial, {"SN490B"});
    if (c.tick_before_edit) {
      loop_.Advance(200);
      EXPECT_THAT(editor.List2.Items(), ElementsAre("GPL"));  // 部品名 is shown
    }
    if (c.edit_part_names) {
      Type(editor.Text1, "RIB");
      editor.Command4.UserClick();
    }
    editor.Command5.UserClick();
    EXPECT_EQ(panel_->all[kPartName]->Items(), c.part_names);
    EXPECT_EQ(panel_->all[kMaterial]->Items(), c.materials);
  }
}

// 図面内の文字列一覧 follows the drawing shown: another drawing, or texts added or undone in the
// one listed, are listed again on the next tick, or at 追加 ⇒, which then adds nothing; texts
// still there stay chosen. A change that leaves the texts as listed adds at once.
TEST_F(KeywordEditorTest, TheDrawingTextsFollowTheDrawingShown) {
  engine::EngineDocument& first = OpenDrawing();
  AddText(first, "SS400");
  AddText(first, "PL-9");
  first.CommitEdit();
  KeyWord_Form& editor = Open();
  editor.Option4.UserClick();  // 材質
  editor.List1.UserSelect(editor.List1.FindItem("PL-9"));
  editor.List1.UserSelect(editor.List1.FindItem("SS400"), true);

  first.Undo();  // the texts go
  editor.Command3.UserClick();
  EXPECT_THAT(editor.List1.Items(), IsEmpty());
  EXPECT_EQ(editor.Store(kMaterial).Text(), "");

  first.Redo();
  loop_.Advance(200);
  EXPECT_THAT(editor.List1.Items(), ElementsAre("PL-9", "SS400"));
  editor.List1.UserSelect(editor.List1.FindItem("SS400"));
  AddText(first, "ＳＳ４００");  // no tick between: listed again, SS400 still chosen
  editor.Command3.UserClick();
  EXPECT_EQ(editor.Store(kMaterial).Text(), "");
  EXPECT_EQ(editor.List1.ListCount(), 3);
  EXPECT_EQ(editor.List1.SelCount(), 1);
  first.AddLayer("M2-0");  // the texts stand: added at once
  editor.Command3.UserClick();
  EXPECT_EQ(editor.Store(kMaterial).Text(), "SS400");

  engine::EngineDocument& second =
      engine_.AddDocument(std::make_unique<engine::EngineDocument>(dir_.File("b.zrw")));
  AddText(second, "SM490A");
  loop_.Advance(200);
  EXPECT_THAT(editor.List1.Items(), ElementsAre("SM490A"));
}

TEST_F(KeywordEditorTest, LayoutTenOptions) {
  for (std::int32_t layout : {0, 10}) {
    Globals().LayoutNumber = layout;
    KeyWord_Form& editor = Open();
    editor.Check1.SetValue(1);
    editor.Check2.SetValue(1);
    loop_.Advance(200);
    EXPECT_EQ(Ini("KeyWord_Form_Check1"), layout == 10 ? "1" : "0") << layout;
    EXPECT_EQ(Ini("KeyWord_Form_Check2"), "1");
    EXPECT_EQ(editor.Frame5.Left(), layout == 10 ? 60 : 30000);
    EXPECT_EQ(editor.Label15.Visible(), layout == 10);
    editor.Option4.UserClick();
    loop_.Advance(200);
    EXPECT_EQ(editor.Frame5.Left(), 30000);
    editor.UserClose();
  }
  KeyWord_Form& editor = Open();
  editor.Option3.UserClick();
  loop_.Advance(200);
  editor.Option18.UserClick();
  EXPECT_EQ(Ini("KeyWord_Form_Option17"), "False");
  EXPECT_EQ(Ini("KeyWord_Form_Option18"), "True");
  EXPECT_EQ(Ini("KeyWord_Form_Option19"), "False");
  editor.UserClose();
  EXPECT_TRUE(Open().Option18.Value());  // read back on the next opening
}

}  // namespace
}  // namespace zelvart::testing
