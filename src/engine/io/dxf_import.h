// Puts a DXF file's elements, layers and groups into a drawing.
#pragma once

#include <string_view>

#include "engine/document.h"
#include "engine/io/dxf_reader.h"

namespace zelvart::engine::io {

// Reads DXF text into `doc`, a new, empty drawing: the layers of the file (by name), every
// element with its attributes, the group names and "$INSUNITS" (document info "INSUNITS").
// On failure the report says why and `doc` is to be thrown away.
DxfReadReport ImportDxf(std::string_view bytes, EngineDocument& doc,
                        const DxfReadOptions& options = {});

}  // namespace zelvart::engine::io
