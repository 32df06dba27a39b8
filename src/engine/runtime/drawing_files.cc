// Default file access of the built-ins: native and DXF drawings through the drawing-file layer.
#include "engine/io/drawing_files.h"

#include "engine/runtime/engine_app.h"

namespace zelvart::engine {

// Supplies the two callbacks by which the engine opens and saves drawings. Both pass the work to
// the io layer and fill optional out parameters: the error only on failure, the warning or file
// stamp only on success, and none through a null pointer.
DrawingFiles DefaultDrawingFiles() {
  DrawingFiles files;
  files.open = [](const std::string& path, std::string* error,
                  std::string* warning) -> std::unique_ptr<EngineDocument> {
    io::OpenDrawingResult r = io::OpenDrawing(path);
    if (!r.ok() && error) *error = r.error;
    if (r.ok() && warning) *warning = io::OpenWarningsMessage(r);
    return std::move(r.document);
  };
  files.save = [](EngineDocument& doc, const std::string& path, int type, const EngineRect* region,
                  double scale, std::string* error, platform::FileStamp* written) {
    io::SaveDrawingResult r = io::SaveDrawing(doc, path, type, region, scale);
    if (!r.ok && error) *error = r.error;
    // Without a stamp the caller's value stays as it was; SaveCopy reads a default one as none.
    if (r.ok && written && r.written) *written = *r.written;
    return r.ok;
  };
  return files;
}

}  // namespace zelvart::engine
