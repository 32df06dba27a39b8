// Tests of the program's command line.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace zelvart::app {
namespace {

using Mode = ProgramOptions::Mode;

// The rows pin where option parsing stops: at the first argument that is no option, or after "--".
// Everything from there on is joined with single spaces into the drawing name, so {"a.dxf",
// "--script", "s.txt"} stays in window mode with the drawing "a.dxf --script s.txt".
TEST(CommandLineTest, OptionsAtTheFrontThenTheDrawing) {
  zelvart::testing::TempDir dir;
  // Serves as both the argument and the expected drawing of one row, so the path must come through
  // unchanged.
  std::string dashed = dir.Put("--odd.dxf", "x");
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string script, folder, drawing;
  } cases[] = {
      {{}, Mode::kWindow, "", "", ""},
      {{"plan.dxf"}, Mode::kWindow, "", "", "plan.dxf"},
      {{"my", "plan.dxf"}, Mode::kWindow, "", "", "my plan.dxf"},
      {{" plan.dxf "}, Mode::kWindow, "", "", " plan.dxf "},  // untrimmed
      {{"--script", "s.txt", "a.dxf"}, Mode::kScript, "s.txt", "", "a.dxf"},
      {{"--app-folder", "/opt/z", "--script", "s.txt"}, Mode::kScript, "s.txt", "/opt/z", ""},
      {{"a.dxf", "--script", "s.txt"}, Mode::kWindow, "", "", "a.dxf --script s.txt"},
      {{"--", "--script"}, Mode::kWindow, "", "", "--script"},
      {{"--script", "s.txt", dashed}, Mode::kScript, "s.txt", "", dashed},
      {{"--help", "x"}, Mode::kHelp, "", "", ""},
      {{"--version"}, Mode::kVersion, "", "", ""},
      {{"--bogus"}, Mode::kUsageError, "", "", ""},
      {{"--script"}, Mode::kUsageError, "", "", ""},
      {{"--app-folder", ""}, Mode::kUsageError, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets keep argument borders visible in a failure: {"--app-folder", ""} reads
    // [--app-folder][].
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    ProgramOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.mode, c.mode);
    // For a usage error only the mode and a non-empty message are required; the row's empty
    // script, folder and drawing are not compared.
    if (c.mode == Mode::kUsageError) {
      EXPECT_FALSE(o.error.empty());
      continue;
    }
    EXPECT_EQ(o.script_path, c.script);
    EXPECT_EQ(o.app_folder, c.folder);
    EXPECT_EQ(o.drawing, c.drawing);
  }
}

}  // namespace
}  // namespace zelvart::app
