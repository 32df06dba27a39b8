// The mode switches the drawing-edit commands share: the selection or typed-value mode of the
// line colour change, move and copy, and stretch, and the move-or-copy choice.
#pragma once

#include <cstdint>

#include "engine/runtime/engine_app.h"

namespace zelvart {

struct EditModes {
  // Line colour change and move: 0 single pick, 1 window selection. Stretch: 1 a value typed
  // for an arc is a length, 0 an angle in degrees. Each Begin sets its own start value.
  std::int16_t CommandMode = 0;
  // Move and copy: 5 move, 6 copy (the numbers of their mode buttons).
  std::int16_t MoveCopyMode = 5;
};

// The one set of modes of the command class (only one of these commands runs at a time).
EditModes& SharedEditModes();

// What every Begin of the edit commands does with an open drawing: clears sign 0, repaints, and
// with `selection` switches the engine's selection mode on.
void BeginEditCommand(engine::EngineApp& engine, bool selection);

}  // namespace zelvart
