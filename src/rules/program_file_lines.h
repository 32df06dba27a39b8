// Reading the line files of the program folder and of drawings (profiles, screen control
// files, keyword sets, saved inputs, histories), whether they were saved in CP932, UTF-8 or
// UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace zelvart {

// The lines of a file's bytes. CP932 is the files' own encoding; a file another editor saved in
// UTF-8 or UTF-16 is read as such (platform::SplitFileLines).
std::vector<std::string> ProgramFileLines(std::string_view bytes);

// Reads the file at `path` and splits it as above, with the form it was read in and whether it
// decoded cleanly; nullopt when it cannot be read (`error` then names the file).
std::optional<platform::TextLines> ReadProgramFile(const std::string& path,
                                                   std::string* error = nullptr);

// The lines alone; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadProgramFileLines(const std::string& path);

}  // namespace zelvart
