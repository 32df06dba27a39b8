// "SENSYU" (line colour and type change) and "MOVEFREE" (move and copy): the two commands that
// choose elements by single pick or by a window, with picks that add or remove elements.
#pragma once

#include <cstdint>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

// Prompt texts shared by both commands.
inline constexpr char kAddRemovePrompt[] = "追加、削除要素を指示  END→Hit Enter key {S1/10D100 `}";

// Begin: single pick; with a drawing: sign 0 cleared, repainted, selection mode on. End:
// selection mode off.
void cmdSensyu_Begin(engine::EngineApp& engine);
void cmdSensyu_End(engine::EngineApp& engine);
// Single pick ("要素を指示"): each pick takes LineColourChoice and LineTypeChoice at once (a
// choice of 0 keeps the element's own value). Window selection: "点１を指示", "点２を指示", then
// picks toggle elements and Enter (field D100) changes every marked element in one undo step.
// Mode buttons MD0 / MD1 switch; Esc takes the marks back and finishes.
void cmdSensyu_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input);

// Begin: single pick and move; as SENSYU's otherwise. End: selection mode off.
void cmdMOVEFREE_Begin(engine::EngineApp& engine);
void cmdMOVEFREE_End(engine::EngineApp& engine);
// Chooses elements as SENSYU does (a single pick's point is the base point; a window asks
// "基準点を指示"), drags them to the target point or by the typed offsets D100 / D101 (kept
// for the life of the command object) and moves (MD5) or copies (MD6) them in one undo step.
// Esc before the drag takes the marks back and finishes; a cancel while dragging is ignored.
// A target that would put an element outside the readers' coordinate range moves nothing: the
// box "移動先が座標の範囲(±1E+15)の外になります!!" ("複写先" when copying, "警告") and the target
// is asked for again, the fields keeping what was typed.
void cmdMOVEFREE_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                      std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
