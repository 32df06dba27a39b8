// Keyboard focus back to the engine's main window.
#include "commands/engine_focus.h"

#include "engine/runtime/engine_host.h"
#include "host/globals.h"

namespace zelvart {

void FocusEngineWindow(engine::EngineApp& engine) {
  if (Globals().DraxonX != nullptr) {
    Globals().DraxonX->FocusMainWindow();
  } else {
    engine.front_end().SetFocus();
  }
}

}  // namespace zelvart
