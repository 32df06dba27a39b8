// The mode switches the drawing-edit commands share: the selection or typed-value mode of the
// line colour change, move and copy, and stretch, and the move-or-copy choice; and their check
// that an edit leaves the elements where the drawing's readers read them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// True when the edited element `after` lies within the readers' coordinate range, or `before`
// already lay outside it (the edit does not lose it).
bool KeepsCoordinateRange(const engine::EngineElement& before, const engine::EngineElement& after);
// The refusal of an edit that would put an element outside the range: `result` (移動先, 複写先,
// 伸縮後の要素) and "が座標の範囲(±1E+15)の外になります!!".
std::string OutsideRangeMessage(std::string_view result);
// Shows that refusal ("警告"); the command then asks for the value again.
void RefuseOutsideRange(std::string_view result);

}  // namespace zelvart
