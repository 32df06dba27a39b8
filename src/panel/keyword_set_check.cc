// The checks of keyword set files.
#include "panel/keyword_set_check.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
#include "rules/program_file_lines.h"

namespace zelvart {

std::string KeywordSetFault(const std::string& path) {
  const std::optional<platform::TextLines> text = ReadProgramFile(path);
  if (!text) return "ｷｰﾜｰﾄﾞﾌｧｲﾙを読めません!!\r" + path;
  if (text->binary) return "ｷｰﾜｰﾄﾞﾌｧｲﾙが文字ﾃﾞｰﾀではありません!!\r" + path;
  const KeywordLists lists = ParseKeywordSetLines(text->lines);
  const bool empty =
      std::all_of(lists.begin(), lists.end(), [](const auto& l) { return l.empty(); });
  if (empty) return "ｷｰﾜｰﾄﾞﾌｧｲﾙにｷｰﾜｰﾄﾞがありません!!\r" + path;
  return "";
}

std::string ChosenKeywordSetFault(const std::string& app_folder, std::string_view name) {
  const std::string trimmed = platform::Trim(name);
  if (trimmed.empty() || FindKeywordSetFile(app_folder, trimmed)) return "";
  const std::string path = KeywordSetFilePath(app_folder, trimmed);
  if (platform::FolderExists(path)) return "ｷｰﾜｰﾄﾞﾌｧｲﾙがﾌｫﾙﾀﾞです!!\r" + path;
  return "ｷｰﾜｰﾄﾞﾌｧｲﾙがありません!!\r" + path;
}

}  // namespace zelvart
