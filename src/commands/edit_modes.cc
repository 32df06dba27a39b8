// The mode switches the drawing-edit commands share.
#include "commands/edit_modes.h"

#include "engine/io/coordinate_range.h"
#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {

EditModes& SharedEditModes() {
  // Made on the first call and kept for the whole process, so a mode left by one command is still
  // set when the next begins.
  static EditModes modes;
  return modes;
}

void BeginEditCommand(engine::EngineApp& engine, bool selection) {
  // Without a drawing nothing happens, and the selection mode is not switched on either.
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) return;
  doc->AllClearEntySign(0);
  doc->Redraw();
  doc->RefreshView(0, nullptr, 1, 0, 0, 0);
  if (selection) engine.SetSelectionMode(true);
}

bool KeepsCoordinateRange(const engine::EngineElement& before, const engine::EngineElement& after) {
  // Refuses only a step from inside to outside; an element already outside may still be edited.
  return engine::io::IsWithinCoordinateRange(after) || !engine::io::IsWithinCoordinateRange(before);
}

std::string OutsideRangeMessage(std::string_view result) {
  return std::string(result) + "が座標の範囲(±" + engine::io::CoordinateLimitText() +
         ")の外になります!!";
}

void RefuseOutsideRange(std::string_view result) {
  // Without a forms application the refusal stays silent.
  if (ui::App* forms = Globals().Forms) {
    forms->MsgBox(OutsideRangeMessage(result), ui::Buttons::kOk, "警告");
  }
}

}  // namespace zelvart
