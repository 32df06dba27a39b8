// Default file access of the built-ins: the drawing-file layer once it is linked in.
#include "engine/runtime/engine_app.h"

namespace zelvart::engine {

DrawingFiles DefaultDrawingFiles() {
  DrawingFiles files;
  files.open = [](const std::string& path, std::string* error) -> std::unique_ptr<EngineDocument> {
    if (error) *error = "drawing files cannot be read in this build: " + path;
    return nullptr;
  };
  files.save = [](EngineDocument&, const std::string& path, int, const EngineRect*, double,
                  std::string* error) {
    if (error) *error = "drawing files cannot be written in this build: " + path;
    return false;
  };
  return files;
}

}  // namespace zelvart::engine
