// The program folder: where the settings file and the shipped data files live.
#pragma once

#include <string>

namespace zelvart {

// The folder of the installed program ("" until start-up sets it; then files resolve relative to
// the working folder). Not thread-safe; set once at start-up or by a test.
const std::string& AppFolder();
void SetAppFolder(std::string folder);

}  // namespace zelvart
