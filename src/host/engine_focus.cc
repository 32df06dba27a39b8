// Keyboard focus back to the engine's main window.
#include "host/engine_focus.h"

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {

void FocusEngineWindow(engine::EngineApp* engine) {
  if (ui::App* forms = Globals().Forms) forms->FocusEngineWindow();
  if (Globals().DraxonX != nullptr) {
    Globals().DraxonX->FocusMainWindow();
  } else if (engine != nullptr) {
    engine->front_end().SetFocus();
  }
}

}  // namespace zelvart
