// Display colours of the engine's colour numbers and the eight line types as pen patterns.
#pragma once

#include <QColor>
#include <QVector>
#include <array>
#include <cstdint>

#include "engine/colours.h"

namespace zelvart::render {

// Colour of each colour number 1..16 (index 0 unused), packed with red in the low byte: the
// table the program builds at start-up.
using ColourTable = engine::PackedColourTable;

// Black, red, green, yellow, blue, magenta, cyan, white, dark magenta, burlywood, dark orange,
// dark sea green, royal blue, slate blue, silver, grey.
ColourTable DefaultColourTable();

// The colour drawn for colour number `number` (out-of-range numbers draw as colour 1). On a
// white background (`on_white`) white becomes black and pale colours are darkened until they
// read against the paper; on a dark background the table's colours are used as they are.
QColor DisplayColour(const ColourTable& table, int number, bool on_white);

// Dash pattern of line type 1..8 in units of the pen width; empty for solid (type 1 and any
// type out of range).
QVector<qreal> LineTypePattern(int line_type);

}  // namespace zelvart::render
