// ASCII DXF writer (R2004, AC1018): every element kind with its layer, colour (index and true
// colour), line type and text style; element groups as DXF GROUP objects.
#pragma once

#include <string>

#include "engine/document.h"

namespace zelvart::engine::io {

// The DXF text of a drawing. Strings are written for $DWGCODEPAGE ANSI_932 (characters outside
// CP932 as \U+XXXX). Group names that cannot be DXF names are kept as the description of an
// unnamed group; names longer than a DXF string holds are left out (the elements are written).
std::string WriteDxf(const EngineDocument& doc);

}  // namespace zelvart::engine::io
