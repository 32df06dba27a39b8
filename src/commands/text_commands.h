// "MojiInput" (copies a picked drawing text into the panel's header box that last had the
// focus) and "MojiSizeEdit" (opens the text size dialog for a picked text).
#pragma once

#include <cstdint>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

// Step 10 "ﾃｷｽﾄﾎﾞｯｸｽを指示後、図面内の文字を指示": a picked text goes into the box named by
// PanelRequest().FocusedField (which is emptied); any pick starts over. Esc finishes.
void cmdMojiAutoInput_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                           std::int16_t& state, const engine::EngineInput& input);

// Step 10 "文字を指示": a picked text becomes PanelRequest().PickedTextId and the dialog shows
// (modeless, owned by the engine window) with that text's values; other picks are ignored.
// Esc finishes.
void cmdMojiSizeEdit_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                          std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
