// The record of a tally run.
#include "panel/run_record.h"

namespace zelvart {

bool RunRecord::BelongsToShownDrawing() const {
  return drawing.serial != 0 && ShownDrawingStamp().SameDrawing(drawing);
}

}  // namespace zelvart
