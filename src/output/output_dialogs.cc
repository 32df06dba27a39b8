// The drawing of the output dialogs.
#include "output/output_dialogs.h"

#include "engine/runtime/engine_app.h"

namespace zelvart {

engine::EngineDocument* ActiveDrawing() {
  engine::EngineApp* engine = Globals().EngineRoot;
  return engine ? engine->ActiveDocument() : nullptr;
}

}  // namespace zelvart
