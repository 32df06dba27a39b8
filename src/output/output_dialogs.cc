// The drawing of the output dialogs.
#include "output/output_dialogs.h"

#include "host/shown_drawing.h"

namespace zelvart {

engine::EngineDocument* ActiveDrawing() { return ShownDrawing(); }

}  // namespace zelvart
