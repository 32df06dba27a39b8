// The header-field history files: one "<label>.txt" per header-field label in the program's
// "data" folder, made at start-up when missing.
#pragma once

#include <string>
#include <vector>

namespace zelvart {

// The labels in start-up order (37 entries; "工区" comes twice).
const std::vector<std::string>& HistoryFileLabels();

struct HistoryFilesResult {
  int created = 0;
  std::vector<std::string> errors;  // files that could not be made, with the reason
};

// Creates the "data" folder when it is missing and every missing history file in it holding one
// empty line (a single CR LF). Existing files are not touched. A file that cannot be made is
// listed in `errors`; the others are still made.
HistoryFilesResult EnsureHistoryFiles(const std::string& app_folder);

}  // namespace zelvart
