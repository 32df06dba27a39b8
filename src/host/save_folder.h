// The folder for saved and temporary files, taken from the settings key "SaveHolderName".
#pragma once

#include <string>

namespace zelvart {

// The value of "SaveHolderName" (section "InputData") when it names an existing folder (a
// folder setting of another desktop system is mapped first, see PortableFolder); otherwise the
// program folder, which is then written back to the key. A plain file of that name does not
// count. With a valid folder the settings file is not written.
std::string ResolveSaveFolder(const std::string& app_folder);

}  // namespace zelvart
