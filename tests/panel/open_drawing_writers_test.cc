// The panel's own files (saved inputs, the settings file, a field history, a keyword set) never
// reach an open drawing's file, however a link makes them name it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "host/app_folder.h"
#include "host/ini_access.h"
#include "host/write_failures.h"
#include "panel/field_history.h"
#include "panel/panel_fixture.h"
#include "panel/saved_inputs.h"
#include "rules/keyword_sets.h"

namespace zelvart::testing {
namespace {

class OpenDrawingWritersTest : public PanelTest {};

// Each writer through a hard and a symbolic link to the open drawing's file: refused with the
// reason (in the box where the writer shows one), the drawing's file and the link as they were.
TEST_F(OpenDrawingWritersTest, NoWriterOfThePanelsFilesReachesAnOpenDrawingsFile) {
  const std::string drawing = WriteDrawing("plan.zrw");
  OpenDrawing(drawing);
  const std::string bytes = TempDir::Get(drawing);
  platform::CreateFolders(Path("data"));
  struct Writer {
    const char* name;
    std::string path;
    // Writes; false with the reason in `error` (a writer with a box answers it and fills
    // `error` from it).
    std::function<bool(const std::string& path, std::string& error)> write;
  };
  const Writer writers[] = {
      {"入力値保存", Path("plan.ADW"),
       [&](const std::string& path, std::string& error) {
         boxes().Expect("ｴﾗｰ報告", "入力ﾃﾞｰﾀを保存できませんでした !!", ui::Answer::kOk);
         const bool saved = SaveInputData(app(), path);
         error = boxes().LastText();
         return saved;
       }},
      {"settings", SettingsFilePath(),
       [&](const std::string&, std::string& error) {
         boxes().Expect("ｴﾗｰ報告", "設定ﾌｧｲﾙに書き込めませんでした!!", ui::Answer::kOk);
         const bool written = WriteIniValueOrReport("ComMenu_Form", "zCheck17", "1");
         error = boxes().LastText();
         return written;
       }},
      {"history", HistoryFilePath(HistoryLabels().front()),
       [](const std::string& path, std::string& error) {
         return AddHistoryValue(path, "value", &error);
       }},
      {"登録", KeywordSetFilePath(AppFolder(), "set"),
       [](const std::string& path, std::string& error) {
         KeywordStores stores;
         stores.fill("kw");
         return WriteKeywordSet(path, stores, &error);
       }},
  };
  for (const Writer& w : writers) {
    for (const bool symbolic : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (symbolic ? " through a symbolic link" : " hard link"));
      ForgetReportedWriteFailures();
      std::filesystem::remove(w.path);
      if (symbolic) {
        std::filesystem::create_symlink(drawing, w.path);
      } else {
        std::filesystem::create_hard_link(drawing, w.path);
      }
      std::string error;
      EXPECT_FALSE(w.write(w.path, error));
      EXPECT_NE(error.find(w.path), std::string::npos) << error;
      EXPECT_NE(error.find("開いている図面のﾌｧｲﾙです"), std::string::npos) << error;
      EXPECT_TRUE(boxes().Pending().empty());
      EXPECT_EQ(TempDir::Get(drawing), bytes);
      EXPECT_EQ(std::filesystem::is_symlink(w.path), symbolic);
      EXPECT_TRUE(platform::SameFile(w.path, drawing));
      std::filesystem::remove(w.path);
    }
  }
}

}  // namespace
}  // namespace zelvart::testing
