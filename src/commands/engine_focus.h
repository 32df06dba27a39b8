// Gives the keyboard focus back to the engine's main window after a command arms its input.
#pragma once

#include "engine/runtime/engine_app.h"

namespace zelvart {

// Through the engine control when there is one, else through the engine's front end.
void FocusEngineWindow(engine::EngineApp& engine);

}  // namespace zelvart
