// The one mapping between DXF colours / line types and the engine's colour numbers 1..16 and
// line types 1..8.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/colours.h"

namespace zelvart::engine::io {

// RGB of a DXF colour index 1..255 (the standard palette; 7 is reported as white).
Rgb AciRgb(int aci);

// Engine colour of a DXF colour index: the basic indices map by name (1 red -> 2, 2 yellow -> 4,
// 3 green -> 3, 4 cyan -> 7, 5 blue -> 5, 6 magenta -> 6, 7 foreground -> 1, 8 -> 16, 9 -> 15,
// 255 white -> 8), every other index to the nearest colour of the table. 0 (by block), 256 (by
// layer) and out-of-range values give 1.
int ColourFromAci(int aci);
// Engine colour of a true colour (0xRRGGBB): the exact colour of the table, else the nearest.
int ColourFromTrueColour(std::int32_t rgb);

// DXF colour index written for an engine colour (the inverse of ColourFromAci for 1..8, the
// nearest palette index for 9..16).
int AciForColour(int colour);
// True colour (0xRRGGBB) written for an engine colour, or -1 when the index alone names it
// (colour 1, the foreground colour, is written as index 7 without a true colour).
std::int32_t TrueColourForColour(int colour);

// Engine line type 1..8 of a DXF line type name: 1 solid, 2 dotted, 3 small dashed, 4 small
// chain, 5 small double chain, 6 large dashed, 7 large chain, 8 large double chain. Unknown
// names give 1.
int LineTypeFromName(std::string_view name);
// DXF line type name written for an engine line type (1 -> "CONTINUOUS").
std::string_view LineTypeName(int line_type);
// The dash pattern of the written line type (lengths in drawing units; negative = gap, 0 = dot).
// Returns the number of elements written to `pattern` (at most 6).
int LineTypePattern(int line_type, double pattern[6]);

}  // namespace zelvart::engine::io
