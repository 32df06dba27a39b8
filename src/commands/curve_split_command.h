// "CurveBunkai": replaces a free curve by N chords or an ellipse by N circular arcs, in the
// curve's colour and line type, so the tally can read it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/element.h"
#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

// Most pieces one curve is split into; a larger N is refused like a value below 1.
inline constexpr std::int32_t kMaxCurvePieces = 100000;

// One piece of a split curve: a line (is_arc false: from, to) or an arc (centre, radius,
// start angle, counter-clockwise sweep).
struct CurvePiece {
  bool is_arc = false;
  engine::Vec2 from, to;
  engine::Vec2 centre;
  double radius = 0.0, start = 0.0, sweep = 0.0;
};

// The pieces of a free curve (chords between the points at k / n, zero-length chords left out)
// or an ellipse (an arc through the points at j / 2n, j + 1 and j + 2; a line where they lie
// on one line; a closed ellipse takes at least 2 arcs). Empty for other kinds or n < 1.
std::vector<CurvePiece> SplitCurve(const engine::EngineElement& curve, std::int32_t n);

// Start: N (CurveDivisionCount, 10 when 0) in the prompt's field D100; step 10. Field D100
// sets N (a whole number of at least 1, a fraction rounded half to even; anything else beeps
// and keeps N). A picked spline or ellipse is replaced by its pieces and deleted in one undo
// step, whatever the output target; other picks are ignored. Esc finishes.
void cmdCurveBunkai_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                         std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
