// The record of a tally run.
#include "panel/run_record.h"

#include "engine/document.h"

namespace zelvart {

bool RunRecord::BelongsTo(const engine::EngineDocument* shown) const {
  return shown != nullptr && shown->Serial() == drawing;
}

}  // namespace zelvart
