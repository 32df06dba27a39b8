// Reading and writing the header-field history files.
#include "panel/field_history.h"

#include <algorithm>

#include "host/app_folder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"

namespace zelvart {
namespace {

// The file's bytes for these lines in the form the file had (CP932 with CR LF for a new one),
// or UTF-8 with a byte-order mark when a CP932 file is to hold a line without a CP932 form (the
// readers take both), so nothing typed is lost.
std::string HistoryBytes(const std::vector<std::string>& lines, platform::TextForm form) {
  platform::EncodeResult encoded = platform::JoinFileLines(lines, form);
  if (encoded.unmappable == 0) return std::move(encoded.bytes);
  return platform::JoinFileLines(lines, platform::TextForm::kUtf8Bom).bytes;
}

// The file as it is now; nullopt with `error` set when it cannot be read or is not text the
// program can write back.
std::optional<platform::TextLines> ReadForRewrite(const std::string& path, std::string* error) {
  std::string read_error;
  std::optional<platform::TextLines> text = ReadProgramFile(path, &read_error);
  if (!text) {
    if (error != nullptr) *error = read_error;
    return std::nullopt;
  }
  if (!text->Decoded()) {
    if (error != nullptr) *error = "\"" + path + "\" " + platform::kUndecodedFileReason;
    return std::nullopt;
  }
  return text;
}

}  // namespace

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
  const std::optional<platform::TextLines> text = ReadForRewrite(path, error);
  if (!text) return false;
  std::vector<std::string> old;
  for (const std::string& line : text->lines) {
    std::string trimmed = platform::Trim(line);
    if (old.empty() && trimmed.empty()) continue;  // blank lines before the first value
    old.push_back(std::move(trimmed));
  }
  std::vector<std::string> added;
  for (const std::string& piece : platform::Split(platform::Trim(value), ",")) {
    std::string p = platform::Trim(piece);
    if (p.empty()) continue;
    if (std::find(old.begin(), old.end(), p) != old.end()) continue;
    if (std::find(added.begin(), added.end(), p) != added.end()) continue;
    added.push_back(std::move(p));
  }
  if (added.empty()) return true;
  if (old.empty()) old.emplace_back();
  added.insert(added.end(), old.begin(), old.end());
  return platform::WriteFileAtomic(path, HistoryBytes(added, text->form), error);
}

bool WriteHistoryValues(const std::string& path, const std::vector<std::string>& values,
                        std::string* error) {
  platform::TextForm form = platform::TextForm::kCp932;
  if (platform::FileExists(path)) {
    const std::optional<platform::TextLines> text = ReadForRewrite(path, error);
    if (!text) return false;
    form = text->form;
  }
  std::vector<std::string> lines;
  for (const std::string& v : values) lines.push_back(platform::Trim(v));
  if (lines.empty()) lines.emplace_back();
  return platform::WriteFileAtomic(path, HistoryBytes(lines, form), error);
}

}  // namespace zelvart
