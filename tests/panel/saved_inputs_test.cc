// The saved inputs file: its name beside the drawing, the record lines (values holding "&"),
// the round trip, failed writes and malformed files.
#include "panel/saved_inputs.h"

#include <filesystem>

#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

TEST(SavedInputsPathTest, OnlyTheFileNamesDotCounts) {
  struct Case {
    const char* drawing;
    std::optional<std::string> adw;
  };
  const Case cases[] = {
      {"/d/plan.dxf", "/d/plan.ADW"},
      {"/d/a.b/plan.zrw", "/d/a.b/plan.ADW"},
      {"/d/a.b/plan", std::nullopt},  // not "/d/a.ADW", another drawing's file
      {"/d/plan.v2.dxf", "/d/plan.v2.ADW"},
      {"plan.", "plan.ADW"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    EXPECT_EQ(SavedInputsPath(c.drawing), c.adw);
  }
}

TEST(SavedInputsLineTest, ValuesHoldingAmpersandsKeepTheirText) {
  struct Case {
    const char* line;
    FormStateRecord record;
  };
  const Case cases[] = {
      {"F&Text2&v&", {"F", "Text2", "v", ""}},
      {"F&Text2&A&B&C&", {"F", "Text2", "A&B&C", ""}},
      {"F&Shape1&tag&x&120,240", {"F", "Shape1", "tag&x", "120,240"}},
      {"F&Combo1&R&D&R&D,SS400", {"F", "Combo1", "R&D", "R&D,SS400"}},
      {"F&Combo1&SS400&R&D,SS400", {"F", "Combo1", "SS400", "R&D,SS400"}},
      // No split gives an item of the list: the first two pieces, as older readers took them.
      {"F&Combo1&x&y&z", {"F", "Combo1", "x", "y"}},
      {"F&Text2", {"F", "Text2", "", ""}},
      {"F&Text2&v", {"F", "Text2", "v", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseSavedInputsLine(c.line), c.record);
  }
}

class SavedInputsTest : public PanelTest {};

TEST_F(SavedInputsTest, RoundTripKeepsEveryRecordAndTheFirstRecordWins) {
  const std::vector<FormStateRecord> records = {
      {"ComMenu_Form", "Text2", "工事 A&B", ""},
      {"ComMenu_Form", "Combo1", "R&D", "SS400,R&D"},
      {"KeyWord_Form", "Text1", "x", ""},
      {"EtcSet_Form", "Check3", "1", ""},
  };
  for (const FormStateRecord& r : records) PutFormStateRecord(r);
  const std::string path = Path("plan.ADW");
  boxes().Expect("保存確認", "入力ﾃﾞｰﾀを保存しました !!", ui::Answer::kOk);
  ASSERT_TRUE(SaveInputData(app(), path));
  const std::string bytes = TempDir::Get(path);
  EXPECT_EQ(bytes.substr(0, Path("plan").size() + 2), Path("plan") + "\r\n");

  // A later duplicate line does not replace the first record.
  platform::WriteFileKeepingOldBytes(path, bytes + "ComMenu_Form&Text2&later&\r\nno separator\r\n");
  ComMenu_Form& panel = OpenPanel();
  ASSERT_TRUE(LoadInputData(path, panel));
  EXPECT_EQ(FormStateRecords(), records);
  EXPECT_EQ(panel.Text2.Text(), "工事 A&B");
  EXPECT_EQ(panel.Combo1.Text(), "R&D");
}

TEST_F(SavedInputsTest, AValueWithoutACp932FormIsKeptByWritingUtf8) {
  PutFormStateRecord({"ComMenu_Form", "Text2", "ビル😀", ""});
  const std::string path = Path("plan.ADW");
  boxes().Expect("保存確認", "", ui::Answer::kOk);
  ASSERT_TRUE(SaveInputData(app(), path));
  ClearFormStateStore();
  ComMenu_Form& panel = OpenPanel();
  ASSERT_TRUE(LoadInputData(path, panel));
  EXPECT_EQ(panel.Text2.Text(), "ビル😀");
}

TEST_F(SavedInputsTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const std::string path = Path("locked/plan.ADW");
  PutLines("locked/plan.ADW", {"stem", "ComMenu_Form&Text2&old&"});
  const std::string before = TempDir::Get(path);
  PutFormStateRecord({"ComMenu_Form", "Text2", "new", ""});
  {
    // A file-size limit refuses the write whoever runs the program.
    zelvart::testing::FileSizeLimit limit(4);
    boxes().Expect("ｴﾗｰ報告", "入力ﾃﾞｰﾀを保存できませんでした !!", ui::Answer::kOk);
    EXPECT_FALSE(SaveInputData(app(), path));
  }
  // The path once, then the reason read whole.
  EXPECT_EQ(boxes().LastText(), "入力ﾃﾞｰﾀを保存できませんでした !!\r\r" + path +
                                    "\r書き込めません: ﾌｧｲﾙの大きさの上限を超えました");
  EXPECT_EQ(TempDir::Get(path), before);
  // A folder that does not exist fails the same way, with no success box.
  boxes().Expect("ｴﾗｰ報告", Path("gone/plan.ADW"), ui::Answer::kOk);
  EXPECT_FALSE(SaveInputData(app(), Path("gone/plan.ADW")));
  EXPECT_TRUE(boxes().Pending().empty());
}

TEST_F(SavedInputsTest, MissingEmptyAndMalformedFilesNeverCrash) {
  ComMenu_Form& panel = OpenPanel();
  panel.Text2.SetText("keep");
  PutFormStateRecord({"X", "Y", "1", ""});
  EXPECT_FALSE(LoadInputData(Path("none.ADW"), panel));
  EXPECT_EQ(FormStateCount(), 0);  // emptied whether or not a file follows
  EXPECT_EQ(panel.Text2.Text(), "keep");

  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"only the first line", "ComMenu_Form&Text2&first line is never read&\r\n"},
      {"truncated lead byte", "stem\r\nComMenu_Form&Text3&\x83"},
      {"utf-8", "\xEF\xBB\xBFstem\r\nComMenu_Form&Text3&工事&\r\n"},
      {"bare separators", "stem\r\n&&&&&&\r\n&\r\n"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = dir_.Put("f.ADW", bytes);
    EXPECT_TRUE(LoadInputData(path, panel));
    EXPECT_EQ(panel.Text2.Text(), "keep");
  }
  EXPECT_EQ(panel.Text3.Text(), "工事");
}

}  // namespace
}  // namespace zelvart::testing
