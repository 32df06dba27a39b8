// The checks of keyword set files.
#include "panel/keyword_set_check.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
#include "rules/program_file_lines.h"

namespace zelvart {

// Judges whether keyword sets and keyword lists can be used, without changing or caching anything.
// KeywordSetFault reads and parses the file itself, while ChosenKeywordSetFault only looks for it
// by name, so a set can pass the second and still fail the first. In the functions that return
// text, an empty result means there is nothing to report.
std::string KeywordSetFault(const std::string& path) {
  const std::optional<platform::TextLines> text = ReadProgramFile(path);
  if (!text) return "ｷｰﾜｰﾄﾞﾌｧｲﾙを読めません!!\r" + path;
  // Tested before parsing, so that binary content is reported as such and not as a file without
  // keywords.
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
  // The set is already refused at this point; the folder test only picks the fitting message.
  if (platform::FolderExists(path)) return "ｷｰﾜｰﾄﾞﾌｧｲﾙがﾌｫﾙﾀﾞです!!\r" + path;
  return "ｷｰﾜｰﾄﾞﾌｧｲﾙがありません!!\r" + path;
}

bool HoldsKeyword(const std::vector<std::string>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const std::string& item) { return !platform::Trim(item).empty(); });
}

std::string NoKeywordSetFileNote(const std::string& app_folder) {
  if (!ListKeywordSets(app_folder).empty()) return "";
  return "\rﾌｫﾙﾀﾞにｷｰﾜｰﾄﾞﾌｧｲﾙ(*.kwd)がありません!!\r" + platform::JoinPath(app_folder, "data");
}

}  // namespace zelvart
