// Plate texts: sorting the drawing's texts into material, thickness, quantity and part-name
// lists by the keyword rules, and giving each plate the first text of each list inside it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "tally/plate_locator.h"
#include "tally/plate_table.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"

namespace zelvart {

// Text element ids per list, in the order of the element pass; a text can be in several lists.
struct PlateTextLists {
  std::vector<std::int32_t> material;
  std::vector<std::int32_t> thickness;
  std::vector<std::int32_t> quantity;
  std::vector<std::int32_t> part_name;
};

// Which lists a text string belongs to: material or thickness when its trimmed full-width form
// holds a keyword of that list (full width); quantity when a quantity keyword occurs with a
// number next to it; part name by the bracket rule (layout 10, when on) or else by the
// part-name keywords.
struct TextClasses {
  bool material = false;
  bool thickness = false;
  bool quantity = false;
  bool part_name = false;
};
TextClasses ClassifyPlateText(std::string_view text, const TallySettings& settings);

// Classifies the texts `text_ids` (in order) into the four lists.
PlateTextLists ClassifyPlateTexts(const engine::EngineDocument& doc,
                                  const std::vector<std::int32_t>& text_ids,
                                  const TallySettings& settings);

// Gives every plate (outline colour, no parent) the first text of each list whose Vertex(4)
// lies in its widened box and on or inside its loop: Material (half-width material token) and
// the material text's vertices 0 and 2; Thickness, ThicknessLabel (keyword and thickness) and
// ThicknessText; Quantity, QuantityLabel and the quantity text's vertices; PartName (trimmed,
// stripped of count and thickness for layout 8). Quantity starts at 0; texts are not used up.
// `locator` is made on `table` after nesting.
void AssignPlateTexts(const engine::EngineDocument& doc, const PlateTextLists& lists,
                      const TallySettings& settings, std::vector<PlateRecord>& table,
                      PlateLocator& locator, TallyProgress* progress);

// Layout 10: for each part-name keyword in order, a non-empty labelled member name
// (GetPlateItemValue with kind "部材名") replaces the record's PartName.
void RewriteLayoutTenPartNames(const TallySettings& settings, std::vector<PlateRecord>& table);

}  // namespace zelvart
