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

// Parses the lines of a set file: each line is split at "&" into the category lists in order
// (lists after the 22nd are ignored, missing ones stay empty), each list at "^" into keywords.
// Keywords of later lines follow those of earlier lines. A keyword that is empty after trimming
// is left out: an empty keyword would match every text.
KeywordLists ParseKeywordSetLines(const std::vector<std::string>& lines);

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
// every box is emptied and filled with its list, and each box with items selects its first.
KeywordSetLoad LoadKeywordSet(const std::string& app_folder, std::string_view name,
                              std::span<ui::ComboBox* const, kKeywordSetSize> boxes);

}  // namespace zelvart
