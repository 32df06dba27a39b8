// Row order of plates on the sheets: which part groups come in which order, one sheet row per
// group, given by the groups' representatives (the first plate of each group).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "tally/plate_table.h"

namespace zelvart {

// A row order: representative plate indices, one per row. RowOrderText joins them with ",".
using RowOrder = std::vector<std::int32_t>;
inline std::string RowOrderText(const RowOrder& rows) { return JoinIds(rows); }

// The key a row sorts by: every run of digits (either width) padded on the left with "0" to ten
// digits (a longer run keeps its last ten), then every character turned full-width on its own,
// blanks dropped. "B2" -> "Ｂ０００００００００２".
std::string NormaliseRowKey(std::string_view raw);

// Distinct materials of the representatives that are plates, ordered by their thinnest plate
// (equal thicknesses in first-seen order). A material's rank is its position.
std::vector<std::string> BuildMaterialOrder(const TallyResult& tally);

// By position on the drawing (layout 1): rows of plates from top to bottom, each row left to
// right; part names play no part.
RowOrder OrderRowsByGroup(const TallyResult& tally);
// By prefix and part name: the prefix is the cut-method code for layout 13, the plating kind for
// layout 5 with option "3" (read from `doc`, which may then not be null), else empty.
RowOrder OrderRowsByName(const TallyResult& tally, const SheetSettings& settings,
                         const engine::EngineDocument* doc);
// By material rank, material, thickness and part name (mark order "0"), or by material and part
// name (mark order "1" or the customer exception of layout option "7").
RowOrder OrderRowsByFields(const TallyResult& tally, const SheetSettings& settings);
// Plated plates first, by part name; `plated` receives the plated representatives. With layout
// 5, part names ending in "K" follow all others.
RowOrder OrderRowsWithPrefix(const TallyResult& tally, const SheetSettings& settings,
                             const engine::EngineDocument& doc, std::vector<std::int32_t>& plated);
// For layout 10: by thickness and part name, or with ByMaterial by material first.
RowOrder OrderRowsByMaterial(const TallyResult& tally, const SheetSettings& settings);
// The trimmed items of a ","-list in natural order (digit runs compared as numbers).
std::vector<std::string> OrderGivenRows(std::string_view list);
// The same for items already split.
std::vector<std::string> OrderGivenItems(const std::vector<std::string>& items);
// The representative of the plate lying nearest above plate p (smallest gap between p's top and
// its bottom, under 999999); -1 when none.
std::int32_t FindRowGroup(const TallyResult& tally, std::int32_t p);

}  // namespace zelvart
