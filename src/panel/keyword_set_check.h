// The checks of keyword set files: a set picked at the panel that cannot be used is named with
// what is wrong (the lists already loaded stay), and a tally is not started with a chosen set
// whose file is gone.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace zelvart
