// The drawing shown and its stamp.
#include "host/shown_drawing.h"

#include "engine/runtime/engine_app.h"
#include "host/globals.h"

namespace zelvart {

// Stamps copy two numbers out of the document and keep no pointer, so they stay comparable after
// it changes or closes.
DrawingStamp StampOf(const engine::EngineDocument* doc) {
  if (doc == nullptr) return {};
  return {doc->Serial(), doc->Revision()};
}

engine::EngineDocument* ShownDrawing() {
  engine::EngineApp* engine = Globals().EngineRoot;
  // A null from either case becomes the {0, 0} stamp in ShownDrawingStamp.
  return engine != nullptr ? engine->ActiveDocument() : nullptr;
}

DrawingStamp ShownDrawingStamp() { return StampOf(ShownDrawing()); }

}  // namespace zelvart
