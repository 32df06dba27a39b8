// "HaniSelect": the range selection that starts a tally run. Two corner points give a window;
// the view zooms to it, the elements inside it or crossing its edges go to the tally, and the
// tally leaves the request for the next command of the run.
#pragma once

#include <cstdint>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

inline constexpr char kNoElementsMessage[] = "図形がありません!!";
// A window too small on screen to be meant (a drawing whose extents dwarf its plates, say).
inline constexpr char kWindowTooSmallMessage[] =
    "指示した範囲が小さすぎます!!\r図面を拡大してから範囲を指示してください";

// Steps: start ("隅点１を指示"), 0 first corner (the engine's window preview starts from it),
// 1 second corner ("隅点２を指示"). Esc or mode button 0 ends the command at either corner.
// Corners less than 5 screen units apart in both directions beep and end it. An empty window
// shows "図形がありません!!" ("警告") and starts over at the first corner. Without a drawing
// the command finishes at once.
void cmdHaniSelect_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                        std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
