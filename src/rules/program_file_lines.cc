// Reading the program folder's line files in CP932 or UTF-8.
#include "rules/program_file_lines.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace zelvart {

std::vector<std::string> ProgramFileLines(std::string_view bytes) {
  const bool non_ascii = std::any_of(bytes.begin(), bytes.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const bool has_bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (!has_bom && non_ascii && platform::IsValidUtf8(bytes)) {
    return platform::SplitFileLines("\xEF\xBB\xBF" + std::string(bytes)).lines;
  }
  return platform::SplitFileLines(bytes).lines;
}

std::optional<std::vector<std::string>> ReadProgramFileLines(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadFile(path);
  if (!bytes) return std::nullopt;
  return ProgramFileLines(*bytes);
}

}  // namespace zelvart
