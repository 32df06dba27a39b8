// Tests of the spreadsheet hand-off: the data file on the desktop and the workbook copy.
#include "output/spreadsheet_handoff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/host_test_env.h"
#include "output/output_dialogs.h"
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
    platform::WriteFileKeepingOldBytes(platform::JoinPath(folder.path(), "frm", "f1-1.xls"),
                                       content);
  }
  std::string LastBox() const { return boxes.LastText(); }
  std::string desktop = platform::JoinPath(folder.path(), "desk");
};

// HOME and XDG_CONFIG_HOME pointed into the test's folder while it lives.
class HomeScope {
 public:
  HomeScope(const std::string& home, const std::string& config) {
    Save("HOME", home);
    Save("XDG_CONFIG_HOME", config);
  }
  ~HomeScope() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Save(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(HandoffTest, WritesHeaderAndOneLinePerCellAndCopiesTheWorkbook) {
  PutTemplate("workbook");
  platform::WriteFileKeepingOldBytes(platform::JoinPath(desktop, "集計.xls"), "old copy");
  CellList cells;
  cells.AppendCell(29, 3, "SS400");
  cells.AppendCell(30, 1, "A&B,C");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), " 集計 ");
  EXPECT_EQ(paths.data_file, platform::JoinPath(desktop, "集計.gst"));
  // Both names trimmed, so the data file and its workbook belong together.
  EXPECT_EQ(paths.workbook_copy, platform::JoinPath(desktop, "集計.xls"));
  ASSERT_EQ(WriteSpreadsheetHandoff(cells, "工事A", paths), HandoffOutcome::kWritten);
  EXPECT_EQ(DataLines(paths.data_file),
            (std::vector<std::string>{"工事A", "Sheet1,29,3,SS400", "Sheet1,30,1,A＆B，C"}));
  const auto raw = platform::ReadFile(paths.data_file);
  ASSERT_TRUE(raw);
  EXPECT_EQ(*raw,
            platform::EncodeCp932("工事A\r\nSheet1,29,3,SS400\r\nSheet1,30,1,A＆B，C\r\n").bytes);
  EXPECT_EQ(platform::ReadFile(paths.workbook_copy).value_or(""), "workbook");
}

// The header line is the project name as typed; a cell makes full width only the cell list's
// separators ("&", ","): "^" and "!" read alike in both.
TEST_F(HandoffTest, TheHeaderIsWrittenAsTypedAndACellWidensOnlyItsSeparators) {
  const struct {
    const char* typed;
    const char* header;
    const char* cell;
  } kCases[] = {{"A!B^C", "A!B^C", "A!B^C"}, {"A&B,C$D", "A&B,C$D", "A＆B，C$D"}};
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    boxes.Expect("警告", kHandoffDataWrittenMessage, ui::Answer::kOk);  // no template
    CellList cells;
    cells.AppendCell(6, 3, c.typed);
    ASSERT_EQ(WriteSpreadsheetHandoff(cells, c.typed, paths), HandoffOutcome::kNoTemplate);
    EXPECT_EQ(DataLines(paths.data_file),
              (std::vector<std::string>{c.header, std::string("Sheet1,6,3,") + c.cell}));
  }
}

// Characters CP932 lacks, in the header or a cell, are written as "?" after one warning that
// says so and names the data file, shown before the file is written.
TEST_F(HandoffTest, CharactersWithoutACodePageFormAreWarnedOfFirst) {
  PutTemplate("workbook");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  CellList cells;
  cells.AppendCell(6, 3, "板€");
  bool written_before = true;
  boxes.Expect("警告",
               std::string(kHandoffDataWord) + kUnwritableCharactersMessage + " (2文字)\r\r" +
                   paths.data_file,
               ui::Answer::kOk, [&] { written_before = platform::FileExists(paths.data_file); });
  ASSERT_EQ(WriteSpreadsheetHandoff(cells, "梁😀", paths), HandoffOutcome::kWritten);
  EXPECT_FALSE(written_before);
  EXPECT_EQ(DataLines(paths.data_file), (std::vector<std::string>{"梁?", "Sheet1,6,3,板?"}));
  EXPECT_EQ(boxes.Log().size(), 1u);
  // A data file that cannot be written is one error, with no warning before it.
  const HandoffPaths blocked = MakeHandoffPaths(desktop, folder.path(), "blocked");
  platform::CreateFolders(blocked.data_file);
  boxes.Expect("ｴﾗｰ", kHandoffDataFailedMessage, ui::Answer::kOk);
  EXPECT_EQ(WriteSpreadsheetHandoff(cells, "梁😀", blocked), HandoffOutcome::kFailed);
  EXPECT_EQ(boxes.Log().size(), 2u);
}

TEST_F(HandoffTest, EmptyCellListStillWritesHeaderAndCopy) {
  PutTemplate("workbook");
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  ASSERT_EQ(WriteSpreadsheetHandoff(CellList{}, "", paths), HandoffOutcome::kWritten);
  EXPECT_EQ(DataLines(paths.data_file), (std::vector<std::string>{""}));
  EXPECT_TRUE(platform::FileExists(paths.workbook_copy));
}

// The standard install ships no workbook template: one warning says what was written and where
// the template would be, and the old copy stays.
TEST_F(HandoffTest, MissingTemplateIsOneWarningAfterTheDataFile) {
  const HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), "book");
  platform::WriteFileKeepingOldBytes(paths.workbook_copy, "old copy");
  boxes.Expect("警告", kHandoffDataWrittenMessage, ui::Answer::kOk);
  EXPECT_EQ(WriteSpreadsheetHandoff(CellList{}, "h", paths), HandoffOutcome::kNoTemplate);
  ASSERT_EQ(boxes.Log().size(), 1u);
  EXPECT_EQ(LastBox(), std::string(kHandoffDataWrittenMessage) + "\r" + paths.data_file + "\r\r" +
                           kHandoffNoTemplateMessage + "\r" + paths.workbook_template);
  EXPECT_EQ(DataLines(paths.data_file), (std::vector<std::string>{"h"}));
  EXPECT_EQ(platform::ReadFile(paths.workbook_copy).value_or(""), "old copy");
}

// A file that cannot be written gives one error naming it and the reason, the reason read whole
// (never a particle left over from the path taken out of it).
TEST_F(HandoffTest, FailedWriteNamesTheFileAndTheReason) {
  PutTemplate("workbook");
  struct Case {
    const char* blocked;  // the file a folder stands in for
    const char* message;
  };
  for (const Case c :
       {Case{"gst", kHandoffDataFailedMessage}, Case{"xls", kCloseSpreadsheetMessage}}) {
    SCOPED_TRACE(c.blocked);
    const HandoffPaths paths =
        MakeHandoffPaths(desktop, folder.path(), std::string("b") + c.blocked);
    const std::string& blocked =
        c.blocked == std::string("gst") ? paths.data_file : paths.workbook_copy;
    platform::CreateFolders(blocked);
    boxes.Expect("ｴﾗｰ", c.message, ui::Answer::kOk);
    EXPECT_EQ(WriteSpreadsheetHandoff(CellList{}, "h", paths), HandoffOutcome::kFailed);
    EXPECT_EQ(LastBox(), std::string(c.message) + "\r\r" + blocked + "\r書き込めません: ﾌｫﾙﾀﾞです");
    EXPECT_TRUE(platform::FolderExists(blocked));
  }
  EXPECT_EQ(boxes.Log().size(), 2u);
}

TEST_F(HandoffTest, InstallationUsesTheSystemsDesktopAndMakesItWhenMissing) {
  PutTemplate("workbook");
  const HomeScope home(folder.path(), folder.File("config"));
  // The desktop the system names (XDG user dirs), missing until the hand-off needs it.
  ASSERT_TRUE(platform::CreateFolders(folder.File("config")));
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(folder.File("config/user-dirs.dirs"),
                                                 "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"));
  std::optional<HandoffPaths> paths = InstallationHandoffPaths(" book ");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->desktop, folder.File("デスクトップ"));
  EXPECT_TRUE(paths->desktop_made);
  EXPECT_TRUE(platform::FolderExists(paths->desktop));
  EXPECT_EQ(HandoffNote(*paths), std::string(kHandoffDesktopMadeMessage) + "\r" + paths->desktop);
  CellList cells;
  cells.AppendCell(1, 2, "板");
  EXPECT_EQ(WriteSpreadsheetHandoff(cells, "工事", *paths), HandoffOutcome::kWritten);
  EXPECT_EQ(platform::ReadFile(folder.File("デスクトップ/book.gst")).value_or(""),
            platform::EncodeCp932("工事\r\nSheet1,1,2,板\r\n").bytes);
  EXPECT_EQ(platform::ReadFile(folder.File("デスクトップ/book.xls")).value_or(""), "workbook");
  // Once there, the desktop is simply used: no note.
  paths = InstallationHandoffPaths("book");
  ASSERT_TRUE(paths);
  EXPECT_FALSE(paths->desktop_made);
  EXPECT_EQ(HandoffNote(*paths), "");
}

// Neither file goes into an open drawing's file, under any name of it: one error names the
// file, and the hand-off, whose folder is ready, writes nothing.
TEST_F(HandoffTest, NeitherFileGoesIntoAnOpenDrawingsFile) {
  PutTemplate("workbook");
  const std::string drawing = folder.Put("plan.zrw", "drawing");
  NewDrawing(drawing);
  struct Case {
    const char* name;
    bool data_file;  // else the workbook copy is the drawing's
    bool hard_link;
  } cases[] = {{"a", true, false}, {"b", false, true}, {"c", true, true}, {"d", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandoffPaths paths = MakeHandoffPaths(desktop, folder.path(), c.name);
    const std::string& linked = c.data_file ? paths.data_file : paths.workbook_copy;
    if (c.hard_link) {
      std::filesystem::create_hard_link(drawing, linked);
    } else {
      std::filesystem::create_symlink(drawing, linked);
    }
    const char* message = c.data_file ? kHandoffDataFailedMessage : kCloseSpreadsheetMessage;
    EXPECT_TRUE(PrepareHandoffFolder(paths));
    boxes.Expect("ｴﾗｰ", message, ui::Answer::kOk);
    EXPECT_EQ(WriteSpreadsheetHandoff(CellList{}, "h", paths), HandoffOutcome::kFailed);
    EXPECT_EQ(LastBox(), std::string(message) + "\r\r" + linked +
                             "\r書き込めません: 開いている図面のﾌｧｲﾙです");
    EXPECT_EQ(platform::ReadFile(drawing).value_or(""), "drawing");
    EXPECT_FALSE(platform::FileExists(c.data_file ? paths.workbook_copy : paths.data_file));
  }
}

TEST_F(HandoffTest, InstallationRefusesWhatCannotTakeTheFiles) {
  const HomeScope home(folder.path(), folder.File("config"));
  platform::WriteFileKeepingOldBytes(folder.File("Desktop"), "a file where the desktop belongs");
  struct Case {
    const char* name;
    const char* message;
    const char* file;  // the file the box names after the message (null: the message alone)
    const char* title = "ｴﾗｰ";
  };
  const Case cases[] = {
      {"../book", kHandoffBadNameMessage, nullptr},
      {"a\\b", kHandoffBadNameMessage, nullptr},
      {"book", kHandoffDataFailedMessage, "Desktop/book.gst"},
      // No name: no bare ".gst".
      {" 　", kHandoffNoNameMessage, nullptr, "警告"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t shown = boxes.Log().size();
    boxes.Expect(c.title, c.message, ui::Answer::kOk);
    EXPECT_FALSE(InstallationHandoffPaths(c.name));
    ASSERT_EQ(boxes.Log().size(), shown + 1);
    if (c.file == nullptr) {
      EXPECT_EQ(LastBox(), c.message);
    } else {
      const std::string named = std::string(c.message) + "\r\r" + folder.File(c.file);
      EXPECT_EQ(LastBox().substr(0, named.size()), named) << LastBox();
    }
  }
  EXPECT_EQ(boxes.Log().size(), 4u);
  EXPECT_FALSE(platform::FileExists(folder.File("book.gst")));
  EXPECT_FALSE(platform::FileExists(folder.File("Desktop/.gst")));
  // A folder where the data file belongs is the write's to refuse (after the sheet is drawn).
  platform::DeleteFile(folder.File("Desktop"));
  platform::CreateFolders(folder.File("Desktop/book.gst"));
  const std::optional<HandoffPaths> paths = InstallationHandoffPaths("book");
  ASSERT_TRUE(paths);
  boxes.Expect("ｴﾗｰ", kHandoffDataFailedMessage, ui::Answer::kOk);
  EXPECT_EQ(WriteSpreadsheetHandoff(CellList{}, "h", *paths), HandoffOutcome::kFailed);
  EXPECT_TRUE(platform::FolderExists(folder.File("Desktop/book.gst")));
}

}  // namespace
}  // namespace zelvart
