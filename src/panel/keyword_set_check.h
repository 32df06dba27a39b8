// The check of a keyword set file before the panel loads it: a set that cannot be used is
// named with what is wrong, and the lists already loaded stay.
#pragma once

#include <string>

namespace zelvart {

// Why the keyword set file at `path` cannot be used, as a message naming the file: it cannot be
// read, it is not text (control bytes), a line does not hold the 22 categories, or it holds no
// keyword at all. "" when the set is sound.
std::string KeywordSetFault(const std::string& path);

}  // namespace zelvart
