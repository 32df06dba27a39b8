// Reading and writing the header-field history files.
#include "panel/field_history.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "host/app_folder.h"
#include "platform/files.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"

namespace zelvart {

// Keeps lists of earlier entries in text files, one value per line, and reads them back as one
// comma-joined string or as separate values. Both writers load the existing file as LineFile
// lines, compare trimmed texts, and move the matching line objects into the result instead of
// rebuilding them from text. Adding puts unseen values in front of the old lines; rewriting
// follows the given order and drops lines that are not asked for. Because the list is joined by
// commas, a stored line holding a comma reads back as several values.
std::string HistoryFilePath(std::string_view label) {
  std::string name;
  for (char c : label) {
    if (c != '(' && c != ')') name += c;
  }
  return platform::JoinPath(AppFolder(), "data", name + ".txt");
}

const std::vector<std::string>& HistoryLabels() {
  static const std::vector<std::string> kLabels = {
      "工事名", "作成者",   "発注先",     "工番",  "明細番号",   "ﾘｽﾄNo",  "構造名",
      "納入先", "取引先",   "工区",       "担当",  "現寸",       "加工班", "工事番号",
      "区分",   "ﾛｯﾄ",      "加工ｸﾞﾙｰﾌﾟ", "区分2", "備考(共通)", "頭記号", "発注書番号",
      "項目",   "製作場所", "階数",       "備考",  "発注者",     "品名",   "部位",
      "元請名", "検査",     "会社名",     "工務",  "工事記号",   "調達",   "配布先"};
  return kLabels;
}

bool IsHistoryLabel(std::string_view label) {
  const std::vector<std::string>& labels = HistoryLabels();
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

std::string ReadHistoryList(const std::string& path) {
  if (!platform::FileExists(path)) return "";
  std::optional<std::vector<std::string>> lines = ReadProgramFileLines(path);
  if (!lines) return "";
  std::string result;
  for (const std::string& line : *lines) {
    if (platform::Trim(line).empty()) continue;
    if (!result.empty()) result += ",";
    result += line;
  }
  return result;
}

std::vector<std::string> ReadHistoryValues(const std::string& path) {
  const std::string list = ReadHistoryList(path);
  // Returns before Split, so that a picker gets no entries at all, whatever Split makes of an
  // empty text.
  if (list.empty()) return {};
  return platform::Split(list, ",");
}

bool AddHistoryValue(const std::string& path, std::string_view value, std::string* error) {
  if (!platform::FileExists(path)) {
    // A folder in the file's place is a fault to report; a missing file is simply not kept.
    if (error != nullptr && platform::FolderExists(path)) {
      *error = "\"" + path + "\" に書き込めません: ﾌｫﾙﾀﾞです";
    }
    return false;
  }
  std::optional<platform::LineFile> file = platform::LineFile::Load(path, error);
  if (!file) return false;
  std::vector<platform::LineFile::Line> old;
  for (platform::LineFile::Line& line : file->lines()) {
    line.TrimBlanks();
    // Only leading blank lines go: once `old` holds a line, later blank ones keep their place.
    if (old.empty() && line.text().empty()) continue;  // blank lines before the first value
    old.push_back(std::move(line));
  }
  std::vector<platform::LineFile::Line> lines;
  for (const std::string& piece : platform::Split(platform::Trim(value), ",")) {
    std::string p = platform::Trim(piece);
    auto same = [&p](const platform::LineFile::Line& line) { return line.text() == p; };
    // With A and B in the file, the value "C, A,C" adds only one C, and the file becomes C, A, B.
    if (p.empty() || std::any_of(old.begin(), old.end(), same) ||
        std::any_of(lines.begin(), lines.end(), same)) {
      continue;
    }
    lines.emplace_back(std::move(p));
  }
  // Nothing new means no save, so the trimming and the dropped blank lines above do not reach the
  // file either.
  if (lines.empty()) return true;
  if (old.empty()) old.emplace_back();
  lines.insert(lines.end(), std::make_move_iterator(old.begin()),
               std::make_move_iterator(old.end()));
  file->lines() = std::move(lines);
  return file->Save(path, error);
}

bool WriteHistoryValues(const std::string& path, const std::vector<std::string>& values,
                        std::string* error) {
  platform::LineFile file;
  // The lines of the file by their trimmed text: a value that stays keeps its line's bytes.
  std::unordered_map<std::string, std::deque<platform::LineFile::Line>> old;
  // Unlike AddHistoryValue, a missing file does not end the call: the default LineFile takes the
  // values and Save is still tried.
  if (platform::FileExists(path)) {
    std::optional<platform::LineFile> read = platform::LineFile::Load(path, error);
    if (!read) return false;
    file = std::move(*read);
    for (platform::LineFile::Line& line : file.lines()) {
      line.TrimBlanks();
      // The text is copied out before the line is moved, because it serves as the key. Equal texts
      // queue up in file order.
      std::string text = line.text();
      old[text].push_back(std::move(line));
    }
  }
  std::vector<platform::LineFile::Line> lines;
  for (const std::string& v : values) {
    std::string text = platform::Trim(v);
    const auto same = old.find(text);
    // The queue runs dry when a value is given more often than the file held it: with A once in
    // the file and twice in `values`, the second A becomes a new line.
    if (same == old.end() || same->second.empty()) {
      lines.emplace_back(std::move(text));
    } else {
      lines.push_back(std::move(same->second.front()));
      same->second.pop_front();
    }
  }
  if (lines.empty()) lines.emplace_back();
  file.lines() = std::move(lines);
  return file.Save(path, error);
}

}  // namespace zelvart
