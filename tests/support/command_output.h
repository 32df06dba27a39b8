// Runs a shell command line for a test and gives back its exit code and what it printed (the
// outside programs that check outputs: pdfinfo, pdftotext, python3's csv module).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zelvart::testing {

struct CommandOutput {
  int exit_code = -1;
  std::string output;  // standard output (and standard error where the line joins it)
};

inline CommandOutput RunCommandLine(const std::string& command_line) {
  CommandOutput run;
  FILE* pipe = ::popen(command_line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace zelvart::testing
