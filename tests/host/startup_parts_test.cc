// Tests of the pieces start-up is made of: the command-line drawing, the save folder, the
// history files, folder settings of other systems, the open-file dialog and the group scope.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/history_files.h"
#include "host/host_test_env.h"
#include "host/ini_access.h"
#include "host/open_file_dialog.h"
#include "host/output_group_scope.h"
#include "host/portable_folders.h"
#include "host/save_folder.h"
#include "host/startup_form.h"
#include "platform/files.h"

namespace zelvart {
namespace {

using testing::HostTest;
using testing::TempDir;

// Each row gives the raw argument text and the path expected back, or nullopt when no existing
// file can be found from it. A lone quote and a folder both count as no drawing.
TEST(ResolveCommandLineDrawingTest, QuotedAndBlankPathsAreFoundUnchangedPathsFirst) {
  TempDir dir;
  std::string spaced = dir.Put("plan 1.dxf", "0\nEOF\n");
  std::string leading = dir.Put(" lead.dxf", "0\nEOF\n");
  std::string plain = dir.Put("plain.dxf", "0\nEOF\n");
  struct Case {
    std::string text;
    std::optional<std::string> drawing;
  } cases[] = {
      {spaced, spaced},
      {"\"" + spaced + "\"", spaced},  // as a desktop passes it
      {"  \"" + spaced + "\"  ", spaced},
      {" " + plain, plain},                  // no such file with the blank: trimmed
      {dir.path() + "/ lead.dxf", leading},  // exists with its blank: used as is
      {dir.File("missing.dxf"), std::nullopt},
      {"\"" + dir.File("missing.dxf") + "\"", std::nullopt},
      {dir.path(), std::nullopt},  // a folder is no drawing
      {"\"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The rows share one expectation, so the trace is what names the failing input.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ResolveCommandLineDrawing(c.text), c.drawing);
  }
}

class SaveFolderTest : public HostTest {
 protected:
  // Reads the setting back from the settings file, so tests can check what was stored as well as
  // what was returned.
  std::string Value() { return ReadIniValue("InputData", "SaveHolderName"); }
};

// A usable folder is returned and the settings file stays as it was. For a blank, missing or
// plain-file value, the default is returned and also stored in place of the bad value.
TEST_F(SaveFolderTest, OnlyAnExistingFolderIsKept) {
  std::string sub = folder.path() + "/save";
  platform::CreateFolders(sub);
  std::string file = folder.Put("plain.txt", "x");
  struct Case {
    std::string value;
    std::string expected;
    bool written;
  } cases[] = {
      {sub, sub, false},
      {"   ", folder.path(), true},
      {folder.File("missing"), folder.path(), true},
      {file, folder.path(), true},  // a plain file is not a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The settings file is rewritten for each row, so a default stored by one row cannot affect
    // the next.
    folder.Put("ZelvartPro.INI", "[InputData]\r\nSaveHolderName=" + c.value + "\r\n");
    std::string ini_before = TempDir::Get(SettingsFilePath());
    EXPECT_EQ(ResolveSaveFolder(folder.path()), c.expected);
    EXPECT_EQ(Value(), c.written ? folder.path() : c.value);
    if (!c.written) {
      // Comparing the whole text also catches changes outside this one value.
      EXPECT_EQ(TempDir::Get(SettingsFilePath()), ini_before);
    }
  }
}

// No settings file is put in place here, so the value read back can only come from the call
// itself.
TEST_F(SaveFolderTest, MissingSettingsFileFallsBackAndIsCreated) {
  EXPECT_EQ(ResolveSaveFolder(folder.path()), folder.path());
  EXPECT_EQ(Value(), folder.path());
}

TEST_F(SaveFolderTest, UnreadableSettingsFileGivesTheDefault) {
  // A folder at this path can be neither read nor written as a file. The call must report the
  // failed write in the expected box, still return the default and leave the folder in place.
  platform::CreateFolders(SettingsFilePath());  // a folder where the file should be
  boxes.Expect("ｴﾗｰ報告", "設定ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
  EXPECT_EQ(ResolveSaveFolder(folder.path()), folder.path());
  EXPECT_TRUE(platform::FolderExists(SettingsFilePath()));
}

TEST_F(SaveFolderTest, AFolderSettingOfAnotherSystemMeansTheHomeFolder) {
  folder.Put("ZelvartPro.INI", "[InputData]\r\nSaveHolderName=C:\\\r\n");
  std::string home = platform::HomeFolder();
  // The drive path is first mapped to the home folder and then has to pass the same existence
  // check, so the expected result depends on whether the machine running the test has that folder.
  EXPECT_EQ(ResolveSaveFolder(folder.path()), platform::FolderExists(home) ? home : folder.path());
}

// The drive prefix is replaced by the home folder, backslashes become slashes and a trailing one
// is dropped, so "d:\DXF\plates\" ends in "/DXF/plates". Paths without a drive, including the
// empty one, come back unchanged.
TEST(PortableFolderTest, DrivePathsBecomeTheHomeFolder) {
  std::string home = platform::HomeFolder();
  EXPECT_EQ(PortableFolder("C:\\"), home);
  EXPECT_EQ(PortableFolder("C:"), home);
  EXPECT_EQ(PortableFolder("d:\\DXF\\plates\\"), home + "/DXF/plates");
  EXPECT_EQ(PortableFolder("/srv/dxf"), "/srv/dxf");
  EXPECT_EQ(PortableFolder("data"), "data");
  EXPECT_EQ(PortableFolder(""), "");
}

TEST(HistoryFilesTest, MissingFilesAreMadeExistingOnesKept) {
  TempDir dir;
  EXPECT_EQ(HistoryFileLabels().size(), 37u);
  platform::CreateFolders(dir.path() + "/data");
  // This file exists beforehand with its own text, which must survive; newly made files hold just
  // one line break.
  dir.Put("data/工事名.txt", "既存\r\n");
  HistoryFilesResult r = EnsureHistoryFiles(dir.path());
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(r.created, 35);  // 36 files, one existed; "工区" twice does no harm
  EXPECT_EQ(TempDir::Get(dir.File("data/工事名.txt")), "既存\r\n");
  EXPECT_EQ(TempDir::Get(dir.File("data/部材名.txt")), "\r\n");
  EXPECT_EQ(TempDir::Get(dir.File("data/ﾘｽﾄNo.txt")), "\r\n");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/data")) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 36);
  // A second run finds every file present and creates none, so the call can be repeated.
  EXPECT_EQ(EnsureHistoryFiles(dir.path()).created, 0);
}

TEST(HistoryFilesTest, MissingDataFolderIsCreatedAndFailuresAreListed) {
  TempDir dir;
  EXPECT_EQ(EnsureHistoryFiles(dir.path()).created, 36);
  // A plain file stands where the base folder should be, so no data folder can be made below it.
  // The failure must come back in the errors list with nothing counted as created.
  dir.Put("blocked", "a file where the folder should be");
  HistoryFilesResult r = EnsureHistoryFiles(dir.path() + "/blocked");
  EXPECT_EQ(r.created, 0);
  EXPECT_FALSE(r.errors.empty());
}

class OpenFileDialogTest : public HostTest {};

TEST_F(OpenFileDialogTest, FilterPairsTitleAndCancel) {
  // Answers are queued before the dialogs are shown and used in order: the first call gets a path,
  // the second an empty string, which stands for a cancelled dialog.
  dialogs.ExpectOpenFile("/data/plan.dxf");
  dialogs.ExpectOpenFile("");
  EXPECT_EQ(ShowOpenFileDialog(forms, ui::WindowRef::None(), kDrawingFileFilter, ""),
            "/data/plan.dxf");
  EXPECT_EQ(ShowOpenFileDialog(forms, ui::WindowRef::None(), kDrawingFileFilter, "/data"), "");
  // Stops the test if a dialog was not logged, because the next line indexes into the log; the
  // filter count is guarded in the same way.
  ASSERT_EQ(dialogs.Log().size(), 2u);
  const auto& shown = dialogs.Log()[0];
  EXPECT_EQ(shown.title, "ファイルを開く");
  ASSERT_EQ(shown.filters.size(), 2u);
  EXPECT_EQ(shown.filters[0].description, "ファイル(*.dxf, *.zrw, *.dwg)");
  EXPECT_EQ(shown.filters[0].patterns, "*.dxf;*.zrw;*.dwg");
  EXPECT_EQ(shown.filters[1].description, "すべてのファイル(*.*)");
  EXPECT_EQ(shown.filters[1].patterns, "*.*");
}

class OutputGroupScopeTest : public HostTest {};

TEST_F(OutputGroupScopeTest, GroupsOpenedInsideAreClosedEvenOnAnException) {
  engine::EngineDocument& doc = NewDrawing();
  // Opened before the scope exists, so it is not the scope's to close and must be the one group
  // left at the end.
  doc.BeginGroup("outer");
  try {
    OutputGroupScope scope(engine);
    doc.BeginGroup("Action,1");
    doc.BeginGroup("PArea,1");
    // Unwinding destroys the scope before the handler is entered, so both inner groups are already
    // closed when the open groups are checked.
    throw std::runtime_error("sheet failed");
  } catch (const std::runtime_error&) {
  }
  ASSERT_EQ(doc.OpenGroups().size(), 1u);
  EXPECT_EQ(doc.OpenGroups()[0], "outer");

  {
    OutputGroupScope scope(engine);
    // From here on doc refers to a closed document and must not be used. The scope has to notice
    // this and close nothing, both in the explicit call and when it is destroyed.
    engine.CloseDocument(&doc, false);  // the drawing went away meanwhile
    EXPECT_EQ(scope.CloseOpened(), 0);
  }
}

}  // namespace
}  // namespace zelvart
