// Plate shape classification as far as page counting needs it: the shape kind and the bend note.
#pragma once

#include <cstdint>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

enum class PlateShapeKind : int { kRectangle = 1, kCatalogue = 2, kDisc = 3, kFreeSketch = 4 };

struct PlateShape {
  PlateShapeKind kind = PlateShapeKind::kFreeSketch;
  // 0 no bend note; 1 a note with "曲" but without "９０°"; 2 a 90-degree bend note. Read only
  // for outlines of 5 to 8 lines (4 to 8 on layout 7); the last such note in list order decides.
  int bend_kind = 0;
};

// A full circle is a disc; a loop with other arcs or more than 8 elements is a free sketch; four
// lines at right angles are a rectangle; 5 to 8 lines with exactly two sides along and two sides
// across the longest line (a rectangle with cut corners) are a catalogue shape; anything else is
// a free sketch. Texts that are no longer in the drawing are skipped.
PlateShape ClassifyPlateShape(const engine::EngineDocument& doc, const PlateRecord& plate,
                              int layout_number);

}  // namespace zelvart
