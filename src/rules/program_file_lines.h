// Reading the line files of the program folder and of drawings (profiles, screen control
// files, keyword sets, saved inputs), whether they were saved in CP932 or in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

// The lines of a file's bytes. CP932 is the files' own encoding; a file with a UTF-8
// byte-order mark, or one whose bytes are valid UTF-8 and hold non-ASCII characters (an editor
// saved it in UTF-8; CP932 Japanese text is practically never valid UTF-8), is read as UTF-8.
std::vector<std::string> ProgramFileLines(std::string_view bytes);

// Reads the file at `path` and splits it as above; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadProgramFileLines(const std::string& path);

}  // namespace zelvart
