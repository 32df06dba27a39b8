// A scratch program folder holding a copy of the shipped one (install/), as a user's
// installation would; removed with its contents when the test ends.
#pragma once

#include <filesystem>

#include "platform/temp_dir.h"

namespace zelvart::testing {

class ProgramFolder : public TempDir {
 public:
  ProgramFolder() {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZELVART_INSTALL_DIR)) {
      if (entry.path().filename() == "src") continue;  // the generator's sources
      fs::copy(entry.path(), fs::path(path()) / entry.path().filename(),
               fs::copy_options::recursive);
    }
  }
};

}  // namespace zelvart::testing
