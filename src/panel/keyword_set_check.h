// The checks of keyword set files: a set picked at the panel that cannot be used is named with
// what is wrong (the lists already loaded stay), and a tally is not started with a chosen set
// whose file is gone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

// Why the keyword set file at `path` cannot be used, as a message naming the file: it cannot be
// read, it is not text (control characters: a binary file), or it holds no keyword
// at all. A line of fewer or more lists than the 22 categories is read as it stands (the lists
// it lacks stay empty, lists past the 22nd are ignored). "" when the set can be used.
std::string KeywordSetFault(const std::string& path);

// Why the tally cannot go on with the set chosen by `name`: its file in the "data" folder of
// `app_folder` is missing or is a folder; the message names the file. "" for an empty name or a
// set whose file is there.
std::string ChosenKeywordSetFault(const std::string& app_folder, std::string_view name);

// Whether a keyword box's list (`items`) holds a keyword: an item with a character besides blanks.
bool HoldsKeyword(const std::vector<std::string>& items);

// What a refusal for an empty keyword list adds when the "data" folder of `app_folder` holds no
// keyword set file, so that no set could have filled the boxes: a line saying so, then the
// folder. "" when the folder holds one.
std::string NoKeywordSetFileNote(const std::string& app_folder);

}  // namespace zelvart
