// What the table sheets of layout 5 read from a plate's own texts: the notes wholly inside it
// and the keyword scan of the texts given to it, and the check-column marks drawn once per place.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "sheets/sheet_text.h"
#include "tally/plate_table.h"

namespace zelvart {

// The keyword lists of a run, widened once.
struct NoteKeywords {
  explicit NoteKeywords(const SheetSettings& s);
  KeywordMatcher hole, material, thickness, quantity, part_name, bevel, plating, white, bend;
};

// What the texts given to a plate hold.
struct NoteFlags {
  bool hole = false;
  bool bevel = false;
  bool plating = false;
  bool white = false;
  bool bend = false;
};

// Scans the texts among the plate's inner elements (ids no longer alive and other kinds are
// skipped): a hole keyword sets `hole` (with `plain_holes_only`, only for a text naming neither
// "長孔" nor "抜孔"); a text an arrow points at, or one with no material, thickness, quantity or
// part-name keyword but a bevel keyword, sets `bevel`; the plating, white and bend keywords set
// theirs.
NoteFlags ScanNoteKeywords(const engine::EngineDocument& doc, const PlateRecord& plate,
                           const NoteKeywords& keywords, bool plain_holes_only);

// The two parts of an "R=…,L=…" note: the first two pieces of the text split at "," and "，"; a
// missing part is empty.
struct RadiusLengthNote {
  std::string first, second;
};
RadiusLengthNote SplitRadiusLengthNote(const std::string& text);

// The check-column marks a run has drawn, by their place rounded to whole units: a second mark
// at the same place is not drawn.
class MarkPlaces {
 public:
  // Whether a mark may be drawn at (x, y); the place is taken by the call.
  bool Claim(double x, double y);

 private:
  std::unordered_set<std::string> keys_;
};

}  // namespace zelvart
