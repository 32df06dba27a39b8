// The program's command line: options at the front, then the drawing path.
//
//   zelvart [DRAWING]                          the window
//   zelvart --script FILE [DRAWING]            headless, driven by a script
//   zelvart --app-folder DIR ...               another program folder
//   zelvart --help | --version
//
// Options are recognised only at the front. Whatever follows them is the drawing path: the
// remaining arguments joined by one blank each, untrimmed. An argument that names an existing
// file is a drawing even when it begins with "--"; "--" alone ends the options.
#pragma once

#include <string>
#include <vector>

namespace zelvart::app {

struct ProgramOptions {
  enum class Mode { kWindow, kScript, kHelp, kVersion, kUsageError };
  Mode mode = Mode::kWindow;
  std::string script_path;
  std::string app_folder;  // "" = the folder of the executable
  std::string drawing;     // the command-line text handed to start-up
  std::string error;       // kUsageError: what is wrong
};

// `args` without the program name.
ProgramOptions ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace zelvart::app
