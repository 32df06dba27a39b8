// Alignment codes of texts: a horizontal and a vertical alignment joined into one number 0..8.
#pragma once

#include <cstdint>

#include "engine/document.h"

namespace zelvart {

// h + 3 v for a horizontal alignment h (0 left, 1 centre, 2 right) and a vertical alignment v
// (0 bottom, 1 middle, 2 top); 0 when either lies outside 0..2.
int AlignCode(int h, int v);

// Reads the alignment of text element `id` of `doc` into h and v (written in every case, also
// when out of range) and returns their alignment code. An id without a live text reads as
// format 0 (h 0, v 0, code 0).
int TextAlignCode(const engine::EngineDocument& doc, std::int32_t id, int& h, int& v);

}  // namespace zelvart
