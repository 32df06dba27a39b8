// Keyword set files: the ".kwd" format of the 22 keyword lists, the listing of the saved sets
// newest first, and the loading of a set into the command panel's 22 keyword boxes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {
namespace ui {
class ComboBox;
}  // namespace ui

// Number of keyword categories in a set (and of fields in a set file's line).
inline constexpr std::size_t kKeywordSetSize = 22;

// The command-panel combo box of each category, in set-file order.
inline constexpr std::array<std::string_view, kKeywordSetSize> kKeywordSetComboNames = {
    "Combo1",  "Combo2",  "Combo3",  "Combo5",  "Combo9",  "Combo10", "Combo11", "Combo12",
    "Combo13", "Combo14", "Combo15", "Combo16", "Combo17", "Combo18", "Combo19", "Combo20",
    "Combo21", "Combo22", "Combo23", "Combo24", "Combo25", "Combo26"};

// The first 17 categories lose leading and trailing blanks on loading; the last five
// (部材区分, 材質区分, φ, その他, 工略号) keep them.
inline bool KeywordCategoryTrimmed(std::size_t index) { return index < 17; }

using KeywordLists = std::array<std::vector<std::string>, kKeywordSetSize>;
// The 22 lists as the editor keeps them: each list's keywords joined by "^".
using KeywordStores = std::array<std::string, kKeywordSetSize>;

// Parses the lines of a set file: each line is split at "&" into the category lists in order
// (lists after the 22nd are ignored, missing ones stay empty), each list at "^" into keywords;
// the keywords of later lines follow those of earlier lines. Keywords lose their blanks by the
// category's rule, and those empty after trimming are left out (an empty keyword would match
// every text).
KeywordLists ParseKeywordSetLines(const std::vector<std::string>& lines);

// Fills one keyword box with the list of set position `index` (0-based): the box is emptied,
// keywords that are empty after trimming are left out, positions 0 to 16 lose their blanks,
// and a box with items selects its first.
void FillKeywordBox(ui::ComboBox& box, std::size_t index, const std::vector<std::string>& list);

// Whether a keyword can be kept in a set: neither "^" nor "&" (they separate keywords and
// lists) and nothing the file's CP932 cannot hold.
bool KeywordStorable(std::string_view keyword);
// Whether `name` can be a set's name as the editor saves it: not empty, no "." (the name is
// the file name up to its first "."), no ASCII blank, none of \ / : * ? " < > |, no control
// character, and not a device name (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, any case).
// A full-width blank is allowed.
bool KeywordSetNameValid(std::string_view name);

// "<app_folder>/data/<name>.kwd" for a name that is trimmed.
std::string KeywordSetFilePath(const std::string& app_folder, std::string_view name);

// Writes a set file: one line of the 22 stores joined by "&", CP932, CR LF, through a
// temporary file renamed into place (the "data" folder is made when missing). False with a
// message in `error` when it cannot be written (the old file, if any, is left as it was).
bool WriteKeywordSet(const std::string& path, const KeywordStores& stores, std::string* error);

// Reads a set file for the editor over `stores` (what the editor holds): each line, as written,
// replaces the stores it holds, so a line of fewer than 22 lists leaves the later stores as they
// were; empty lines and lists past the 22nd are skipped. nullopt when the file cannot be read or
// did not decode as text.
std::optional<KeywordStores> ReadKeywordSetStores(const std::string& path,
                                                  KeywordStores stores = {});

// The set file of `name` (blanks trimmed) in the "data" folder of `app_folder`: "<name>.kwd",
// or a file whose name differs from it only in the case of the extension. nullopt when the
// name is empty or no such file exists.
std::optional<std::string> FindKeywordSetFile(const std::string& app_folder, std::string_view name);

// Names of the set files in the "data" folder of `app_folder` (ordinary files ending in ".kwd",
// any case, not hidden): each the file name without ".kwd", blanks trimmed, newest modification
// time first; files of the same second in reverse name order. Empty when there is no folder.
std::vector<std::string> ListKeywordSets(const std::string& app_folder);
// The same names joined by ","; "" when there are none.
std::string ListKeywordFiles(const std::string& app_folder);

enum class KeywordSetLoad {
  kLoaded,      // the boxes hold the set's lists
  kNoFile,      // no set file of that name: the boxes are left as they were
  kUnreadable,  // the file could not be read: the boxes are left as they were
};

// Puts the set `name` into the 22 boxes (in set-file order): only once its file has been read,
// every box is filled with its list by FillKeywordBox.
KeywordSetLoad LoadKeywordSet(const std::string& app_folder, std::string_view name,
                              std::span<ui::ComboBox* const, kKeywordSetSize> boxes);

}  // namespace zelvart
