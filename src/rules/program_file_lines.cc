// Reading the program folder's line files in CP932, UTF-8 or UTF-16.
#include "rules/program_file_lines.h"

#include "platform/files.h"

namespace zelvart {

// Hands file bytes to platform::SplitFileLines for decoding and splitting, with variants that read
// the file first.
std::vector<std::string> ProgramFileLines(std::string_view bytes) {
  return platform::SplitFileLines(bytes).lines;
}

std::optional<platform::TextLines> ReadProgramFile(const std::string& path, std::string* error) {
  std::optional<std::string> bytes = platform::ReadFile(path, error);
  if (!bytes) return std::nullopt;
  // Poor decoding is not a failure here; callers that care must ask Decoded(), which
  // ReadProgramFileLines discards.
  return platform::SplitFileLines(*bytes);
}

std::optional<std::vector<std::string>> ReadProgramFileLines(const std::string& path) {
  std::optional<platform::TextLines> text = ReadProgramFile(path);
  if (!text) return std::nullopt;
  return std::move(text->lines);
}

}  // namespace zelvart
