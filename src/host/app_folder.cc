// The program folder: where the settings file and the shipped data files live.
#include "host/app_folder.h"

#include <utility>

namespace zelvart {
namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& AppFolder() { return Folder(); }

void SetAppFolder(std::string folder) { Folder() = std::move(folder); }

}  // namespace zelvart
