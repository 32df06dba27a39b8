// The folder for saved and temporary files.
#include "host/save_folder.h"

#include "host/ini_access.h"
#include "host/portable_folders.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zelvart {

// Uses the configured folder only if its mapped form exists, else stores and returns app_folder.
std::string ResolveSaveFolder(const std::string& app_folder) {
  std::string value = ReadIniValue("InputData", "SaveHolderName");
  // Trim only decides whether the value is blank; PortableFolder receives the untrimmed text.
  if (!platform::Trim(value).empty()) {
    std::string folder = PortableFolder(value);
    if (platform::FolderExists(folder)) return folder;
  }
  WriteIniValueOrReport("InputData", "SaveHolderName", app_folder);
  return app_folder;
}

}  // namespace zelvart
