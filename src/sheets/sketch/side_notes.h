// Arrow-linked notes sorted by the sides of a rectangular plate, and the pick of the width that
// is measured from a reference line to the plate's outline.
#pragma once

#include <span>
#include <string>

#include "engine/document.h"
#include "engine/element.h"
#include "sheets/sketch/arrow_notes.h"
#include "tally/plate_table.h"

namespace zelvart {

// The first note written across the plate's longer side and the first written along it, each
// with the barb counts of the arrows that point at it, one digit per arrow in arrow order.
struct SideNotes {
  std::string cross_note;
  std::string cross_marks;
  std::string along_note;
  std::string along_marks;
};

// For a plate of four lines that is a rectangle (area within 0.1 of the product of its first two
// sides, the corner between them 90.0 degrees): each note goes to the along group when its
// direction lies within 1 degree of the longer side's, either way round (modulo 180 degrees),
// else to the cross group; a group's first text gathers the marks of every arrow at that same
// text. Any other plate, or no notes, gives four empty fields. Dead ids are skipped.
SideNotes MatchNotesToSides(const engine::EngineDocument& doc, const PlateRecord& plate,
                            std::span<const ArrowNote> notes);

// Which of two widths is measured from `reference` (a line) to the plate's outline: the first
// outline line (in outline order) with both ends on one side of the reference line and not
// parallel to it (its ends' distances differ by more than 0.1) decides: `candidate1` when an end
// lies less than 0.1 from it, else `candidate2` when an end lies less than 0.1 from that; a line
// that matches neither is passed. No line decides: 0. A reference without direction decides
// nothing.
double PickSideDimension(const PlateRecord& plate, const engine::EngineElement& reference,
                         double candidate1, double candidate2);

}  // namespace zelvart
