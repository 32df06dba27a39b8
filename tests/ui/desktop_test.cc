// Desktop services: the opener program, the default printer query, the desktop folder, fakes.
#include "ui/desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ui/ui_fixture.h"

namespace zelvart::ui {
namespace {

namespace fs = std::filesystem;

// Each test builds and destroys its own fixture, so scripts and logs never carry over from one
// test to the next. The process id in the directory name keeps test processes running at the same
// time apart.
class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() {
    dir_ = fs::temp_directory_path() / ("ui_desktop_" + std::to_string(::getpid()));
    // A run that died before its destructor may have left a directory under the same process id,
    // so it is emptied first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DesktopTest() override { fs::remove_all(dir_); }

  // A script that runs `body` (sh) and is executable.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // The text of a file the spawned program writes, once it holds a whole line; whatever it holds
  // (maybe nothing) after 10 seconds.
  std::string WaitForFile(const std::string& path) {
    std::string text;
    // 1000 tries with 10 ms sleeps give the 10 seconds. The file is reopened on each try because
    // the spawned program may not have created it yet; a failed open just leaves the text empty.
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(path);
      text.assign(std::istreambuf_iterator<char>(in), {});
      if (!text.empty() && text.back() == '\n') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }

  fs::path dir_;
};

TEST_F(DesktopTest, OpensAddressesAndFilesWithTheOpener) {
  const std::string log = (dir_ / "opened.txt").string();
  SystemDesktopOptions options;
  // The script logs only its first argument. The single quotes let the log path contain spaces,
  // and echo ends the line with the newline that WaitForFile waits for.
  options.opener = Script("opener", "echo \"$1\" >> '" + log + "'");
  SystemDesktop desktop(options);
  EXPECT_TRUE(desktop.OpenUrl("http://example.invalid/ZelvartPro_SetUp_10.exe"));
  EXPECT_EQ(WaitForFile(log), "http://example.invalid/ZelvartPro_SetUp_10.exe\n");

  const std::string text = (dir_ / "tmp.txt").string();
  std::ofstream(text) << "line\r\n";
  // Without this, WaitForFile would find the earlier address already ending in a newline and
  // return before the second opener had written.
  fs::remove(log);
  EXPECT_TRUE(desktop.OpenTextFile(text));
  EXPECT_EQ(WaitForFile(log), text + "\n");

  EXPECT_FALSE(desktop.OpenTextFile((dir_ / "missing.txt").string()));
  EXPECT_FALSE(desktop.OpenUrl(""));
  SystemDesktopOptions missing;
  missing.opener = (dir_ / "no-such-program").string();
  EXPECT_FALSE(SystemDesktop(missing).OpenUrl("http://example.invalid/"));
}

TEST_F(DesktopTest, DefaultPrinterFromTheQueryProgram) {
  SystemDesktopOptions options;
  options.printer_query = Script("lpstat", "echo 'system default destination: Office_Laser'");
  EXPECT_EQ(SystemDesktop(options).DefaultPrinterName(), "Office_Laser");
  options.printer_query = Script("lpstat-fail", "exit 1");
  EXPECT_EQ(SystemDesktop(options).DefaultPrinterName(), "");
  options.printer_query = (dir_ / "absent").string();
  EXPECT_EQ(SystemDesktop(options).DefaultPrinterName(), "");
}

TEST(LpstatTest, ParsesTheDefaultDestination) {
  struct Case {
    const char* output;
    const char* name;
  };
  // The second case has two blanks before the name and blanks plus CR LF after it; all are
  // trimmed, leaving "PDF".
  for (const Case& c : {Case{"system default destination: HP_LaserJet\n", "HP_LaserJet"},
                        Case{"system default destination:  PDF  \r\n", "PDF"},
                        Case{"no system default destination\n", ""}, Case{"", ""},
                        Case{"lpstat: No destinations added.\n", ""}}) {
    EXPECT_EQ(ParseLpstatDefault(c.output), c.name) << c.output;
  }
}

TEST_F(DesktopTest, DesktopFolderHasNoTrailingSeparator) {
  SystemDesktopOptions options;
  options.desktop_folder = (dir_ / "Desktop").string() + "/";
  EXPECT_EQ(SystemDesktop(options).DesktopFolder(), (dir_ / "Desktop").string());
  // With default options the folder depends on the machine, so only its form is checked.
  std::string real = SystemDesktop().DesktopFolder();
  EXPECT_FALSE(real.empty());
  EXPECT_NE(real.back(), '/');
}

TEST_F(DesktopTest, RunCaptureReportsOutputAndFailure) {
  EXPECT_EQ(RunCapture(Script("say", "printf 'a\\nb'"), {}), "a\nb");
  // "$@" passes the arguments on unsplit: had "x y" been broken at the blank, the result would be
  // "x|y|z|".
  EXPECT_EQ(RunCapture(Script("args", "printf '%s|' \"$@\""), {"x y", "z"}), "x y|z|");
  // The output "out" is dropped because the exit status is not zero.
  EXPECT_EQ(RunCapture(Script("fail", "echo out; exit 3"), {}), std::nullopt);
  EXPECT_EQ(RunCapture((dir_ / "absent").string(), {}), std::nullopt);
}

TEST_F(DesktopTest, BrowserNavigatesThroughTheApplicationsDesktop) {
  ManualLoop loop;
  ScriptedMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  App app(loop, boxes, dialogs);
  class Notice : public Form {
   public:
    explicit Notice(App& app) : Form(app, "MyMsg_Form") {}
    // Add runs as a member initializer, after the Form base is constructed.
    Browser& WebBrowser1 = Add<Browser>("WebBrowser1");
  };
  Notice& notice = app.Get<Notice>();
  EXPECT_FALSE(notice.WebBrowser1.Navigate("http://example.invalid/a"));  // no desktop yet
  FakeDesktop desktop;
  app.SetDesktop(&desktop);
  EXPECT_TRUE(notice.WebBrowser1.Navigate("http://example.invalid/b"));
  EXPECT_THAT(desktop.opened_urls, ::testing::ElementsAre("http://example.invalid/b"));
  EXPECT_EQ(notice.WebBrowser1.LocationUrl(), "http://example.invalid/b");
  // Centring on the headless screen (1920 x 1080 at 15 twips per pixel).
  const ScreenInfo screen = desktop.Screen();
  // The screen is 1920 * 15 = 28800 by 1080 * 15 = 16200 twips, so a 4800 by 1500 window gets
  // (28800 - 4800) / 2 = 12000 and (16200 - 1500) / 2 = 7350.
  EXPECT_EQ((screen.width - 4800) / 2, 12000);
  EXPECT_EQ((screen.height - 1500) / 2, 7350);
  desktop.Beep();
  EXPECT_EQ(desktop.beeps, 1);
}

}  // namespace
}  // namespace zelvart::ui
