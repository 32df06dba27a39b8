// Part grouping: identical plates form one part group; and the search for plates that share a
// part name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tally/plate_table.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"

namespace zelvart {

// Builds the part groups. Each plate (outline colour, no parent) with a part name that is not
// yet in a group starts one, in index order; it is joined by every other plate not yet in a
// group for which, in this order: the full-width part names are equal (only when
// SplitSameShapeByName is on), the areas differ by less than 0.1, the element counts are equal,
// the full-width Material and ThicknessLabel are equal, and the shapes are the same
// (ShapeComparer::IsSameShape). A row holds the representative, then the members ascending, so
// a plate is in at most one group and an unnamed plate only in the group of a named one.
std::vector<std::vector<std::int32_t>> GroupParts(const std::vector<PlateRecord>& table,
                                                  const TallySettings& settings,
                                                  TallyProgress* progress);

// The sets of outline-colour records sharing a part name (trimmed full-width forms equal), each
// set once as its indices joined by "," with its first record first, the sets joined by "$" in
// the order of their first records ("0,3,5$2,4"); "" when no name is shared.
std::string FindDuplicatePartNames(const std::vector<PlateRecord>& table, int outline_colour);

}  // namespace zelvart
