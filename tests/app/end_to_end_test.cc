// End-to-end runs of the built program: zelvart --script on drawings under tests/data/, with a
// scratch program folder; the exit code, the messages and the files written are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/program_folder.h"
#include "engine/io/drawing_files.h"
#include "platform/temp_dir.h"

namespace zelvart {
namespace {

using zelvart::testing::ProgramFolder;
using zelvart::testing::TempDir;

std::string Data(const std::string& name) { return std::string(ZELVART_TEST_DATA) + "/" + name; }

struct Outcome {
  int exit_code = -1;
  std::string output;  // standard output and error
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `env` is put in front of the command (for example to take the display away).
Outcome Zelvart(const std::string& args, const std::string& env = "") {
  Outcome run;
  std::string command = env + Quote(ZELVART_BINARY) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class EndToEndTest : public ::testing::Test {
 protected:
  Outcome Script(const std::string& script, const std::string& drawing) {
    std::string path = dir.Put("run.txt", script);
    return Zelvart("--app-folder " + Quote(app.path()) + " --script " + Quote(path) + " " +
                   Quote(drawing));
  }
  ProgramFolder app;  // a copy of the shipped program folder
  TempDir dir;
};

TEST_F(EndToEndTest, OpensADrawingZoomsEditsUndoesAndCloses) {
  std::string edited = dir.File("edited.zrw");
  std::string undone = dir.File("undone.dxf");
  std::string redone = dir.File("redone.zrw");
  Outcome run = Script(
      "exec _ZOOM\n"
      "expect prompt 隅点１を指示\n"
      "point -50 -50\n"
      "expect prompt 隅点２を指示\n"
      "point 350 350\n"
      "button 0\n"
      "exec _BASEVIEW\n"
      "draw line 0 0 300 300\n"
      "save " +
          edited +
          "\n"
          "exec _UNDO\n"
          "save " +
          undone +
          "\n"
          "exec _REDO\n"
          "save " +
          redone +
          "\n"
          "close\n",
      Data("dxf/r12_polyline_plate.dxf"));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (auto [path, count] : {std::pair{edited, 10}, {undone, 9}, {redone, 10}}) {
    SCOPED_TRACE(path);
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->LiveElementCount(), count);
  }
  // The settings file and the history files were made in the program folder.
  EXPECT_NE(TempDir::Get(app.File("ZelvartPro.INI")).find("SaveHolderName="), std::string::npos);
  EXPECT_EQ(TempDir::Get(app.File("data/工事名.txt")), "\r\n");
}

TEST_F(EndToEndTest, MissingDrawingEndsWithTheMessageAndANonZeroCode) {
  Outcome run = Script("exec _ZOOM\n", dir.File("nothing here.dxf"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("ﾌｧｲﾙが存在しません <" + dir.File("nothing here.dxf") + ">"),
            std::string::npos)
      << run.output;
}

TEST_F(EndToEndTest, ScriptErrorsGiveTheLineAndCode2) {
  Outcome run = Script("exec _BASEVIEW\n\nwobble\n", Data("dxf/r12_polyline_plate.dxf"));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("run.txt:3: unknown action \"wobble\""), std::string::npos)
      << run.output;
  EXPECT_EQ(Zelvart("--script " + Quote(dir.File("none.txt"))).exit_code, 2);
}

TEST_F(EndToEndTest, CommandLineHelpVersionWindowAndUsage) {
  Outcome help = Zelvart("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  Outcome version = Zelvart("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output.rfind("zelvart ", 0), 0u);
  // Without a display the window cannot open: a message and code 3, never a hang.
  Outcome window = Zelvart(Quote(Data("dxf/r12_polyline_plate.dxf")),
                           "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ");
  EXPECT_EQ(window.exit_code, 3);
  EXPECT_NE(window.output.find("--script"), std::string::npos);
  EXPECT_EQ(Zelvart("--frobnicate").exit_code, 64);
  EXPECT_EQ(Zelvart("--app-folder " + Quote(dir.File("no such folder")) + " --script x").exit_code,
            64);
}

}  // namespace
}  // namespace zelvart
