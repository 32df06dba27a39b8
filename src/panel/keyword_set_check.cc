// The check of a keyword set file before the panel loads it.
#include "panel/keyword_set_check.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "rules/keyword_sets.h"
#include "rules/program_file_lines.h"

namespace zelvart {

std::string KeywordSetFault(const std::string& path) {
  const std::optional<std::string> bytes = platform::ReadFile(path);
  if (!bytes) return "ｷｰﾜｰﾄﾞﾌｧｲﾙを読めません!!\r" + path;
  const bool binary = std::any_of(bytes->begin(), bytes->end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
  });
  if (binary) return "ｷｰﾜｰﾄﾞﾌｧｲﾙが文字ﾃﾞｰﾀではありません!!\r" + path;
  const std::vector<std::string> lines = ProgramFileLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const auto categories =
        static_cast<std::size_t>(std::count(lines[i].begin(), lines[i].end(), '&')) + 1;
    if (categories != kKeywordSetSize) {
      return "ｷｰﾜｰﾄﾞﾌｧｲﾙの分類の数が " + std::to_string(kKeywordSetSize) + " ではありません (" +
             std::to_string(i + 1) + " 行目: " + std::to_string(categories) + ")!!\r" + path;
    }
  }
  const KeywordLists lists = ParseKeywordSetLines(lines);
  const bool empty =
      std::all_of(lists.begin(), lists.end(), [](const auto& l) { return l.empty(); });
  if (empty) return "ｷｰﾜｰﾄﾞﾌｧｲﾙにｷｰﾜｰﾄﾞがありません!!\r" + path;
  return "";
}

}  // namespace zelvart
