// The program's command line.
#include "app/command_line.h"

#include "platform/files.h"

namespace zelvart::app {

ProgramOptions ParseCommandLine(const std::vector<std::string>& args) {
  ProgramOptions o;
  std::size_t i = 0;
  // Returns a copy of o, so options parsed before the error stay in the result next to the
  // message.
  auto fail = [&o](std::string error) {
    o.mode = ProgramOptions::Mode::kUsageError;
    o.error = std::move(error);
    return o;
  };
  bool script = false;
  while (i < args.size()) {
    const std::string& a = args[i];
    // The file test comes before the option comparisons, so an existing file named --help is taken
    // as the drawing. A single leading dash is enough to count as an option.
    if (a.rfind("-", 0) != 0 || platform::FileExists(a)) break;
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--help" || a == "-h") {
      o.mode = ProgramOptions::Mode::kHelp;
      return o;
    }
    if (a == "--version") {
      o.mode = ProgramOptions::Mode::kVersion;
      return o;
    }
    if (a == "--script" || a == "--app-folder") {
      // The value is taken as it stands, even if it looks like an option: "--script --help" sets
      // the script path to "--help". A missing or empty value is a usage error.
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail(a + " needs a value");
      (a == "--script" ? o.script_path : o.app_folder) = args[i + 1];
      script = script || a == "--script";
      i += 2;
      continue;
    }
    return fail("unknown option " + a);
  }
  // The blank depends on position, not on what is already joined: "my" and "plan.dxf" give "my
  // plan.dxf", while an empty first argument still leaves a leading blank.
  for (std::size_t k = i; k < args.size(); ++k) {
    if (k > i) o.drawing += ' ';
    o.drawing += args[k];
  }
  o.mode = script ? ProgramOptions::Mode::kScript : ProgramOptions::Mode::kWindow;
  return o;
}

std::string UsageText() {
  return "usage: zelvart [--app-folder DIR] [DRAWING]\n"
         "       zelvart [--app-folder DIR] --script FILE [DRAWING]\n"
         "       zelvart --help | --version\n"
         "\n"
         "  DRAWING            a drawing (.dxf or .zrw) to open; without one the open-file\n"
         "                     dialog asks for it\n"
         "  --script FILE      run headless: FILE lists the user's actions (docs/script.md)\n"
         "  --app-folder DIR   use DIR as the program folder (settings file, data, templates)\n"
         "  --help             show this text\n"
         "  --version          show the version\n";
}

}  // namespace zelvart::app
