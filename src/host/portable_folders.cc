// Folder settings written for another desktop system mapped onto this one.
#include "host/portable_folders.h"

#include "platform/files.h"

namespace zelvart {

std::string PortableFolder(std::string_view folder) {
  bool drive = folder.size() >= 2 && folder[1] == ':' &&
               ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  if (!drive) return std::string(folder);
  std::string rest(folder.substr(2));
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  return platform::JoinPath(platform::HomeFolder(), rest);
}

}  // namespace zelvart
