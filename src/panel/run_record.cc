// The record of a tally run.
#include "panel/run_record.h"

namespace zelvart {

// Both checks compare the run's stored stamp with the shown drawing; the cut-plate one also looks
// up the print area item by id, and its group name must match.
bool RunRecord::BelongsToShownDrawing() const {
  return drawing.serial != 0 && ShownDrawingStamp().SameDrawing(drawing);
}

bool RunRecord::CutPlatesInShownDrawing() const {
  if (!cut_plates || !BelongsToShownDrawing()) return false;
  const engine::EngineDocument* doc = ShownDrawing();
  const std::int32_t id = cut_plates->print_area_id;
  return doc != nullptr && doc->PeekElement(id) != nullptr &&
         doc->GetElementGroupName(id, 0) == cut_plates->print_area_name;
}

}  // namespace zelvart
