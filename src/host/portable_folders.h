// Folder settings written for another desktop system ("C:\", "D:\data") mapped onto this one:
// a drive path becomes the user's home folder (plus the rest of the path).
#pragma once

#include <string>
#include <string_view>

namespace zelvart {

// "C:\" or "C:" -> the home folder; "C:\DXF\plates" -> home + "/DXF/plates"; anything else
// unchanged.
std::string PortableFolder(std::string_view folder);

}  // namespace zelvart
