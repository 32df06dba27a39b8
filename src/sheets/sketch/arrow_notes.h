// Notes tied to a plate by short arrows drawn inside it: a shaft with one or two barbs at 30
// degrees, pointing at the free text nearest to its head.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

// One arrow found: the id of the text it points at and its barb count (1 or 2).
struct ArrowNote {
  std::int32_t note_id = 0;
  int barbs = 0;
};

// A free text can be a note: a text whose trimmed full-width form holds none of "Ｐ：", "Ｔ：",
// "Ｑ：", "Ｍ：" and is not "天".
bool IsFreeText(const engine::EngineElement& element);

// The arrows among the plate's inner lines, in the order of their junctions: at a junction of
// two lines (1 barb) or three (a shaft and two barbs within 0.1 of each other's length, 2 barbs)
// whose pair meets at 30.0 degrees (one decimal) and whose lengths differ by more than 0.1, the
// free text nearest to the junction. An arrow without a free text in the plate adds nothing; a
// text pointed at twice is listed twice.
std::vector<ArrowNote> FindArrowNotes(const engine::EngineDocument& doc, const PlateRecord& plate);

// The id of the plate's free text with an anchor point (any of its nine) nearest to (x, y); the
// first in list order among equals; 0 when the plate has none.
std::int32_t FindNearestFreeText(const engine::EngineDocument& doc, const PlateRecord& plate,
                                 double x, double y);

}  // namespace zelvart
