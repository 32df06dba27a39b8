// The panel request record.
#include "panel/panel_request.h"

namespace zelvart {

PanelRequestRecord& PanelRequest() {
  static PanelRequestRecord record;
  return record;
}

void ResetPanelRequest() { PanelRequest() = PanelRequestRecord(); }

}  // namespace zelvart
