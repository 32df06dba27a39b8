// Line-oriented scripts of engine input for batch runs and tests: one action or expectation
// per line, run through the headless input driver.
#pragma once

#include <string>
#include <string_view>

#include "engine/headless/headless_front_end.h"
#include "engine/headless/input_driver.h"

namespace zelvart::engine {

// Outcome of a script: ok, or the 1-based line that failed and why.
struct EngineScriptResult {
  bool ok = true;
  int line = 0;
  std::string message;
};

// Runs a script. Lines (blank lines and lines starting with "#" are skipped):
//   open PATH              open (or activate) a drawing          ("%CreateZRW_" key 0)
//   delete PATH            close the drawing open under PATH     ("%DeleteModel")
//   exec NAME              run a command by name
//   move X Y | point X Y | pickat X Y | pick ID [X Y] | click BUTTON X Y
//   button N | field K TEXT | cancel | keys TEXT | close
//   answer save|discard|cancel   the next save-changes answer (needs the front end)
//   expect prompt TEXT     the prompt's plain text equals TEXT (lines trimmed, empty lines
//                          dropped, the others joined by " | "; buttons and fields left out)
//   expect running [NAME]  NAME runs; without NAME, no command runs
//   expect step N | expect errors N
// The driver runs in strict mode: an input the engine refuses (or gets while no command runs),
// a command that does not run, a malformed line or an unmet expectation stops the script at that
// line.
EngineScriptResult RunEngineScript(std::string_view script, InputDriver& driver,
                                   HeadlessFrontEnd* front_end = nullptr);

}  // namespace zelvart::engine
