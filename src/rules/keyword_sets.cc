// Keyword set files and their loading into the panel's keyword boxes.
#include "rules/keyword_sets.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"
#include "ui/controls.h"

namespace zelvart {
namespace {

// Converts between keyword set files on disk, the per-category lists shown in combo boxes and the
// joined strings an editor holds. Loading a set runs from FindKeywordSetFile through
// ReadProgramFile and ParseKeywordSetLines to FillKeywordBox, while the editor's path stops at the
// joined strings of ReadKeywordSetStores. Lookup and listing share one folder scan, SetFiles, done
// afresh on each call, so nothing is cached. WriteKeywordSet does not look for separators inside
// keywords or judge the name; KeywordStorable and KeywordSetNameValid answer those questions for
// the caller beforehand.
constexpr std::string_view kExtension = ".kwd";

std::string DataFolder(const std::string& app_folder) {
  return platform::JoinPath(app_folder, "data");
}

// The name without ".kwd" (any case) when the file name ends in it; nullopt otherwise.
std::optional<std::string> SetNameOf(const std::string& file_name) {
  // A file called just ".kwd" has no name and is no set; the test also keeps the subtractions
  // below from wrapping. The 4 in the next line is the length of kExtension, so the two must
  // change together.
  if (file_name.size() <= kExtension.size()) return std::nullopt;
  const std::string_view tail = std::string_view(file_name).substr(file_name.size() - 4);
  if (!platform::EqualsIgnoreAsciiCase(tail, kExtension)) return std::nullopt;
  return file_name.substr(0, file_name.size() - kExtension.size());
}

struct SetFile {
  std::string name;
  std::string file_name;
  // Stays 0 when the time cannot be read, which lists the file after those with a positive time.
  std::int64_t modified = 0;
};

// The set files of the data folder in name order (a fixed enumeration order).
std::vector<SetFile> SetFiles(const std::string& app_folder) {
  std::vector<SetFile> files;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(DataFolder(app_folder));
  // The error_code form makes a missing folder an empty result instead of an exception.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // A failure part way ends the scan but keeps the files found so far.
    if (ec) break;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || type_ec) continue;
    const std::string file_name = it->path().filename().string();
    if (file_name.empty() || file_name[0] == '.') continue;  // hidden
    std::optional<std::string> name = SetNameOf(file_name);
    if (!name) continue;
    const std::optional<std::int64_t> modified =
        platform::ModificationTime(platform::JoinPath(DataFolder(app_folder), file_name));
    files.push_back(SetFile{*name, file_name, modified.value_or(0)});
  }
  // Directory iteration has no specified order. Sorting fixes which file FindKeywordSetFile meets
  // first and how ListKeywordSets breaks ties.
  std::sort(files.begin(), files.end(),
            [](const SetFile& a, const SetFile& b) { return a.file_name < b.file_name; });
  return files;
}

}  // namespace

KeywordLists ParseKeywordSetLines(const std::vector<std::string>& lines) {
  KeywordLists lists;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = platform::Split(line, "&");
    for (std::size_t k = 0; k < fields.size() && k < kKeywordSetSize; ++k) {
      // An empty field adds nothing but still uses up its position: fields "A", "", "C" fill lists
      // 0 and 2.
      if (fields[k].empty()) continue;
      for (std::string& keyword : platform::Split(fields[k], "^")) {
        if (platform::Trim(keyword).empty()) continue;
        // " 9 " becomes "9" at position 16 but keeps its blanks at position 17.
        lists[k].push_back(KeywordCategoryTrimmed(k) ? platform::Trim(keyword)
                                                     : std::move(keyword));
      }
    }
  }
  return lists;
}

void FillKeywordBox(ui::ComboBox& box, std::size_t index, const std::vector<std::string>& list) {
  box.Clear();
  for (const std::string& keyword : list) {
    // Applies the same rules as ParseKeywordSetLines, so lists that did not come from a file are
    // treated alike.
    if (platform::Trim(keyword).empty()) continue;
    box.AddItem(KeywordCategoryTrimmed(index) ? platform::Trim(keyword) : keyword);
  }
  if (box.ListCount() > 0) box.SetListIndex(0);
}

bool KeywordStorable(std::string_view keyword) {
  // The format has no escape: a stored "A^B" would be read back as the two keywords "A" and "B".
  return keyword.find_first_of("^&") == std::string_view::npos &&
         platform::IsCp932Encodable(keyword);
}

bool KeywordSetNameValid(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the control character
    // test, rejecting names in Japanese.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (std::string_view(". \\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  // The whole name is compared, so "con" is refused and "CON1" passes.
  for (std::string_view device : kDevices) {
    if (platform::EqualsIgnoreAsciiCase(name, device)) return false;
  }
  // The length test comes first because name[3] needs four characters. "lpt9" is refused, "COM0"
  // is not.
  if (name.size() == 4 && name[3] >= '1' && name[3] <= '9' &&
      (platform::EqualsIgnoreAsciiCase(name.substr(0, 3), "COM") ||
       platform::EqualsIgnoreAsciiCase(name.substr(0, 3), "LPT"))) {
    return false;
  }
  return true;
}

std::string KeywordSetFilePath(const std::string& app_folder, std::string_view name) {
  return platform::JoinPath(DataFolder(app_folder), std::string(name) + std::string(kExtension));
}

bool WriteKeywordSet(const std::string& path, const KeywordStores& stores, std::string* error) {
  const std::vector<std::string> fields(stores.begin(), stores.end());
  // Encoding precedes all disk work, so a character CP932 lacks fails the call before the folder
  // is created.
  const platform::EncodeResult encoded = platform::JoinFileLines({platform::Join(fields, "&")});
  if (encoded.unmappable > 0) {
    if (error) *error = path + ": 保存できない文字があります";
    return false;
  }
  if (!platform::FolderExists(platform::FolderOf(path)) &&
      !platform::CreateFolders(platform::FolderOf(path), error)) {
    return false;
  }
  return platform::WriteFileKeepingOldBytes(path, encoded.bytes, error);
}

std::optional<KeywordStores> ReadKeywordSetStores(const std::string& path, KeywordStores stores) {
  const std::optional<platform::TextLines> text = ReadProgramFile(path);
  // Text that did not decode is refused here, whereas LoadKeywordSet tests only whether the file
  // could be read.
  if (!text || !text->Decoded()) return std::nullopt;
  for (const std::string& line : text->lines) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = platform::Split(line, "&");
    // Assigns where ParseKeywordSetLines appends: lines "A&B" and "C" leave "C" and "B" here, but
    // give list 0 both "A" and "C" there. An empty field also overwrites its store.
    for (std::size_t k = 0; k < fields.size() && k < kKeywordSetSize; ++k) stores[k] = fields[k];
  }
  return stores;
}

std::optional<std::string> FindKeywordSetFile(const std::string& app_folder,
                                              std::string_view name) {
  const std::string trimmed = platform::Trim(name);
  if (trimmed.empty()) return std::nullopt;
  const std::string exact = platform::JoinPath(DataFolder(app_folder), trimmed + ".kwd");
  // An exact match wins over the scan below and spares reading the folder.
  if (platform::FileExists(exact)) return exact;
  for (const SetFile& f : SetFiles(app_folder)) {
    // Trimming the file's name too lets a name shown by ListKeywordSets find a file with blanks
    // around its name. Letter case must match.
    if (platform::Trim(f.name) == trimmed)
      return platform::JoinPath(DataFolder(app_folder), f.file_name);
  }
  return std::nullopt;
}

std::vector<std::string> ListKeywordSets(const std::string& app_folder) {
  std::vector<SetFile> files = SetFiles(app_folder);
  // Oldest first, equal seconds in enumeration order; then read backwards.
  std::stable_sort(files.begin(), files.end(),
                   [](const SetFile& a, const SetFile& b) { return a.modified < b.modified; });
  std::vector<std::string> names;
  // With a and b at time 10 and c at 5, the sort gives c, a, b and the names come out b, a, c.
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    names.push_back(platform::Trim(it->name));
  return names;
}

std::string ListKeywordFiles(const std::string& app_folder) {
  return platform::Join(ListKeywordSets(app_folder), ",");
}

KeywordSetLoad LoadKeywordSet(const std::string& app_folder, std::string_view name,
                              std::span<ui::ComboBox* const, kKeywordSetSize> boxes) {
  const std::optional<std::string> path = FindKeywordSetFile(app_folder, name);
  if (!path) return KeywordSetLoad::kNoFile;
  const std::optional<platform::TextLines> text = ReadProgramFile(*path);
  if (!text) return KeywordSetLoad::kUnreadable;
  const KeywordLists lists = ParseKeywordSetLines(text->lines);
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    // A null entry is skipped without shifting the others; a category with no keywords still has
    // its box emptied.
    if (boxes[k] != nullptr) FillKeywordBox(*boxes[k], k, lists[k]);
  }
  return KeywordSetLoad::kLoaded;
}

}  // namespace zelvart
