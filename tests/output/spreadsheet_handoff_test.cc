// Tests of the spreadsheet hand-off: the data file on the desktop and the workbook copy.
#include "output/spreadsheet_handoff.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/host_test_env.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zelvart {
namespace {

class HandoffTest : public testing::HostTest {
 protected:
  HandoffTest() {
    platform::CreateFolders(desktop);
    platform::CreateFolders(platform::JoinPath(folder.path(), "frm"));
  }
  std::vector<std::string> DataLines(const std::string& path) {
    const auto bytes = platform::ReadFile(path);
    return bytes ? platform::SplitFileLines(*bytes).lines : std::vector<std::string>{};
  }
  void PutTemplate(const std::string& content) {
    platform::WriteFileAtomic(platform::JoinPath(folder.path(), "frm", "f1-1.xls"), content);
  }
  std::string desktop = platform::JoinPath(folder.path(), "desk");
};

TEST_F(HandoffTest, WritesHeaderAndOneLinePerCellAndCopiesTheWorkbook) {
  PutTemplate("workbook");
  platform::WriteFileAtomic(platform::JoinPath(desktop, "集計.xls"), "old copy");
  CellList cells;
  cells.AppendCell(29, 3, "SS400");
  cells.AppendCell(30, 1, "A&B,C");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), " 集計 ");
  EXPECT_EQ(paths.data_file, platform::JoinPath(desktop, "集計.gst"));
  // Both names trimmed, so the data file and its workbook belong together.
  EXPECT_EQ(paths.workbook_copy, platform::JoinPath(desktop, "集計.xls"));
  ASSERT_TRUE(WriteSpreadsheetHandoff(cells, "工事A", paths));
  EXPECT_EQ(DataLines(paths.data_file),
            (std::vector<std::string>{"工事A", "Sheet1,29,3,SS400", "Sheet1,30,1,A＆B，C"}));
  const auto raw = platform::ReadFile(paths.data_file);
  ASSERT_TRUE(raw);
  EXPECT_EQ(*raw,
            platform::EncodeCp932("工事A\r\nSheet1,29,3,SS400\r\nSheet1,30,1,A＆B，C\r\n").bytes);
  EXPECT_EQ(platform::ReadFile(paths.workbook_copy).value_or(""), "workbook");
}

TEST_F(HandoffTest, EmptyCellListStillWritesHeaderAndCopy) {
  PutTemplate("workbook");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  ASSERT_TRUE(WriteSpreadsheetHandoff(CellList{}, "", paths));
  EXPECT_EQ(DataLines(paths.data_file), (std::vector<std::string>{""}));
  EXPECT_TRUE(platform::FileExists(paths.workbook_copy));
}

TEST_F(HandoffTest, MissingTemplateIsNamedAfterTheDataFileAndTheOldCopyStays) {
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  platform::WriteFileAtomic(paths.workbook_copy, "old copy");
  boxes.Expect("ｴﾗｰ", kHandoffNoTemplateMessage, ui::Answer::kOk);
  EXPECT_FALSE(WriteSpreadsheetHandoff(CellList{}, "h", paths));
  EXPECT_NE(boxes.Log().back().request.text.find(paths.workbook_template), std::string::npos);
  EXPECT_TRUE(platform::FileExists(paths.data_file));
  EXPECT_EQ(platform::ReadFile(paths.workbook_copy).value_or(""), "old copy");
}

TEST_F(HandoffTest, CopyThatCannotBeReplacedAsksToCloseTheWorkbook) {
  PutTemplate("workbook");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  platform::CreateFolders(paths.workbook_copy);  // something that is not a file holds the name
  boxes.Expect("ｴﾗｰ", kCloseSpreadsheetMessage, ui::Answer::kOk);
  EXPECT_FALSE(WriteSpreadsheetHandoff(CellList{}, "h", paths));
  EXPECT_TRUE(platform::FileExists(paths.data_file));
  EXPECT_TRUE(platform::FolderExists(paths.workbook_copy));
}

TEST_F(HandoffTest, InstallationUsesTheUsersDesktopAndRefusesSeparatorsInTheName) {
  PutTemplate("workbook");
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_config = old_config ? old_config : "";
  setenv("HOME", folder.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  platform::CreateFolders(folder.File("Desktop"));
  CellList cells;
  cells.AppendCell(1, 2, "板");
  EXPECT_TRUE(WriteSpreadsheetHandoff(cells, "工事", " book "));
  EXPECT_EQ(platform::ReadFile(folder.File("Desktop/book.gst")).value_or(""),
            platform::EncodeCp932("工事\r\nSheet1,1,2,板\r\n").bytes);
  EXPECT_EQ(platform::ReadFile(folder.File("Desktop/book.xls")).value_or(""), "workbook");
  for (const char* name : {"../book", "a\\b"}) {
    boxes.Expect("ｴﾗｰ", kHandoffBadNameMessage, ui::Answer::kOk);
    EXPECT_FALSE(WriteSpreadsheetHandoff(cells, "工事", name));
  }
  EXPECT_FALSE(platform::FileExists(folder.File("book.gst")));
  setenv("HOME", saved_home.c_str(), 1);
  if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

TEST_F(HandoffTest, UnwritableDesktopIsReportedAndLeavesNothing) {
  boxes.Expect("ｴﾗｰ", kHandoffDataFailedMessage, ui::Answer::kOk);
  PutTemplate("workbook");
  const HandoffPaths paths =
      MakeHandoffPaths(platform::JoinPath(desktop, "missing", "deeper"), folder.path(), "book");
  EXPECT_FALSE(WriteSpreadsheetHandoff(CellList{}, "h", paths));
  EXPECT_FALSE(platform::FileExists(paths.workbook_copy));
}

}  // namespace
}  // namespace zelvart
