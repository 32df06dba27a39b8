// Failed writes of the settings file and the field histories reach the user once per kind of
// failure and run, and never cost what is already stored.
#include "host/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/history_files.h"
#include "host/ini_access.h"
#include "host_test_env.h"
#include "platform/files.h"

namespace zelvart::testing {
namespace {

namespace fs = std::filesystem;

class WriteFailuresTest : public HostTest {};

// A read-only settings file (refused also for a user the permissions would not stop): every
// write fails, the first is shown, the same fault again is not, the file keeps its keys; a
// new run shows it again.
TEST_F(WriteFailuresTest, SettingsWritesReportOnceAndKeepTheFile) {
  const std::string stored = "[InputData]\r\nOutPutDist=CSV\r\n";
  folder.Put("ZelvartPro.INI", stored);
  fs::permissions(SettingsFilePath(), fs::perms::owner_read);
  boxes.Expect("ｴﾗｰ報告", "設定ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
  EXPECT_FALSE(WriteIniValueOrReport("InputData", "MarkSort", "1"));
  EXPECT_FALSE(WriteIniValueOrReport("InputData", "zCheck17", "0"));  // no second box
  EXPECT_EQ(TempDir::Get(SettingsFilePath()), stored);
  ForgetReportedWriteFailures();
  boxes.Expect("ｴﾗｰ報告", "ZelvartPro.INI", ui::Answer::kOk);
  EXPECT_FALSE(WriteIniValueOrReport("InputData", "MarkSort", "1"));
  fs::permissions(SettingsFilePath(), fs::perms::owner_all);
}

// History files that cannot be made at start-up: one box for one fault, however many files it
// stops; a different fault is its own box.
TEST_F(WriteFailuresTest, HistoryFilesThatCannotBeMadeAreReportedOncePerFault) {
  platform::CreateFolders(folder.File("data/工事名.txt"));  // folders where files should be
  platform::CreateFolders(folder.File("data/発注先.txt"));
  boxes.Expect("ｴﾗｰ報告", "履歴ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
  HistoryFilesResult made = EnsureHistoryFiles(folder.path());
  EXPECT_EQ(made.errors.size(), 2u);
  EXPECT_GT(made.created, 30);

  // A file where the data folder should be is a fault of its own kind.
  TempDir other;
  other.Put("data", "not a folder");
  boxes.Expect("ｴﾗｰ報告", "履歴ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
  EXPECT_EQ(EnsureHistoryFiles(other.path()).errors.size(), 1u);
}

}  // namespace
}  // namespace zelvart::testing
