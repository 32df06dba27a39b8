// A scripted run of the whole program: start-up with the drawing, the script's user actions one
// by one, then the engine window is closed. See docs/script.md for the format.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/runtime/front_end.h"
#include "host/startup_form.h"

namespace zelvart::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitStartupEnded = 1;  // start-up ended the program (missing drawing)
inline constexpr int kExitScriptError = 2;   // a script line failed or could not be read
inline constexpr int kExitNoWindow = 3;      // the window front end is not available
inline constexpr int kExitUsage = 64;        // bad command line

struct ScriptRunOptions {
  std::string script_name;  // for messages ("FILE:LINE: ...")
  std::string app_folder;
  std::string drawing;  // the command-line text for start-up
  StartupHooks hooks;
  // Writes the PDF file of a print run (the program sets it when it is built with the Qt
  // layers); without it a print run into a PDF file fails with a message.
  engine::PdfPageWriter write_pdf;
};

// Runs the script text; messages go to `err`. Returns the exit code.
int RunScript(std::string_view script, const ScriptRunOptions& options, std::ostream& err);

}  // namespace zelvart::app
