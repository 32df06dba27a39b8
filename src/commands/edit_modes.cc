// The mode switches the drawing-edit commands share.
#include "commands/edit_modes.h"

namespace zelvart {

EditModes& SharedEditModes() {
  static EditModes modes;
  return modes;
}

void BeginEditCommand(engine::EngineApp& engine, bool selection) {
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) return;
  doc->AllClearEntySign(0);
  doc->Redraw();
  doc->RefreshView(0, nullptr, 1, 0, 0, 0);
  if (selection) engine.SetSelectionMode(true);
}

}  // namespace zelvart
