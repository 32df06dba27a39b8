// The program: reads the command line and runs the window or a script.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/program_hooks.h"
#include "app/script_runner.h"
#include "platform/files.h"
#include "platform/text.h"
#ifdef ZELVART_WITH_WINDOW
#include <QGuiApplication>
#include <memory>

#include "gui/window_session.h"
#include "render/exports.h"
#endif

namespace {

// The folder of the running executable (the installed program folder).
std::string ExecutableFolder() {
  // Both filesystem calls take ec, so a failure is not thrown: an unreadable link falls back to
  // the working directory, and if that fails too the result is an empty string.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

#ifdef ZELVART_WITH_WINDOW
// Writes the pages of a headless print run as one PDF file on A3 paper, starting an offscreen
// QGuiApplication (fonts, painting) in `gui` at the first print; main ends it.
bool WriteHeadlessPdf(std::unique_ptr<QGuiApplication>& gui, zelvart::engine::EngineDocument& doc,
                      const std::string& path,
                      const std::vector<zelvart::engine::PrintRequest>& pages, std::string* error) {
  // QGuiApplication keeps references to argc and argv, so they must outlive it. The object lives
  // on in main after this function returns, hence static storage.
  static int argc = 1;
  static char name[] = "zelvart";
  static char* argv[] = {name, nullptr};
  // Later prints of the same run find the existing instance and reuse it, since Qt allows one
  // application object per process.
  if (QGuiApplication::instance() == nullptr) {
    // The platform is chosen while the application object is constructed, so the variable must be
    // set first. Without it Qt would look for a real display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gui = std::make_unique<QGuiApplication>(argc, argv);
  }
  std::vector<zelvart::render::PlacedPage> placed;
  for (const zelvart::engine::PrintRequest& r : pages) {
    // One page is placed per request, in the order given. 420 by 297 is A3 landscape in
    // millimetres.
    placed.push_back(
        zelvart::render::PlacePage({r.x, r.y, r.width, r.height}, r.factor, 420.0, 297.0));
    placed.back().left_out = r.left_out;
  }
  return zelvart::render::WritePdfPages(doc, path, placed,
                                        zelvart::platform::FileName(doc.FilePath()), error);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  using zelvart::app::ProgramOptions;
  std::vector<std::string> args(argv + 1, argv + argc);
  ProgramOptions options = zelvart::app::ParseCommandLine(args);
  // Each mode but kScript returns from inside the switch, so the code below it runs for scripts
  // only.
  switch (options.mode) {
    case ProgramOptions::Mode::kHelp:
      std::cout << zelvart::app::UsageText();
      return zelvart::app::kExitOk;
    case ProgramOptions::Mode::kVersion:
      std::cout << "zelvart " << ZELVART_VERSION << "\n";
      return zelvart::app::kExitOk;
    case ProgramOptions::Mode::kUsageError:
      std::cerr << "zelvart: " << options.error << "\n" << zelvart::app::UsageText();
      return zelvart::app::kExitUsage;
    case ProgramOptions::Mode::kWindow:
#ifdef ZELVART_WITH_WINDOW
    {
      // The text tables are built while the program starts, not in the user's first tally.
      zelvart::platform::PrepareTextTables();
      zelvart::gui::WindowOptions window;
      // An --app-folder value wins, and the executable's folder is looked up only when none was
      // given.
      window.app_folder = options.app_folder.empty() ? ExecutableFolder() : options.app_folder;
      window.drawing = options.drawing;
      window.hooks = zelvart::app::ProgramStartupHooks();
      return zelvart::gui::RunWindow(window, std::cerr);
    }
#else
      // A build without the window still parses the same options, so a plain start ends here with
      // its own exit code while --script keeps working.
      std::cerr << "zelvart: the drawing window is not part of this build; run a script "
                   "headless with: zelvart --script FILE [DRAWING]\n";
      return zelvart::app::kExitNoWindow;
#endif
    case ProgramOptions::Mode::kScript:
      break;
  }
  zelvart::platform::PrepareTextTables();
  zelvart::app::ScriptRunOptions run;
  // The path is also the label of the script's error messages, which read "path:line: message".
  run.script_name = options.script_path;
  run.app_folder = options.app_folder.empty() ? ExecutableFolder() : options.app_folder;
  run.drawing = options.drawing;
  run.hooks = zelvart::app::ProgramStartupHooks();
#ifdef ZELVART_WITH_WINDOW
  // Declared here so that it outlives RunScript: the callback below captures it by reference and
  // fills it at the first print. It stays null if the script never prints, and otherwise is
  // destroyed when main returns.
  std::unique_ptr<QGuiApplication> offscreen;
  run.write_pdf = [&offscreen](zelvart::engine::EngineDocument& doc, const std::string& path,
                               const std::vector<zelvart::engine::PrintRequest>& pages,
                               std::string* error) {
    return WriteHeadlessPdf(offscreen, doc, path, pages, error);
  };
#endif
  // Checked before the script is read, so a wrong folder gives the usage exit code even if the
  // script is unreadable too. The default folder is tested as well.
  if (!zelvart::platform::FolderExists(run.app_folder)) {
    std::cerr << "zelvart: the program folder " << run.app_folder << " does not exist\n";
    return zelvart::app::kExitUsage;
  }
  std::string error;
  std::optional<std::string> script = zelvart::platform::ReadFile(options.script_path, &error);
  if (!script) {
    std::cerr << "zelvart: cannot read the script: " << error << "\n";
    return zelvart::app::kExitScriptError;
  }
  // RunScript receives a view of the text and a reference to run. Both are locals of main and stay
  // alive until it returns.
  return zelvart::app::RunScript(*script, run, std::cerr);
}
