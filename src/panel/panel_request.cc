// The panel request record.
#include "panel/panel_request.h"

#include <ostream>

namespace zelvart {

std::ostream& operator<<(std::ostream& out, const RequestCodeSlot& slot) {
  return out << slot.code_;
}

PanelRequestRecord& PanelRequest() {
  static PanelRequestRecord record;
  return record;
}

// Copying a fresh record over the old one also resets the drawing stamp of RequestCode, which
// setting a code would instead renew.
void ResetPanelRequest() { PanelRequest() = PanelRequestRecord(); }

void EndPendingRequests() {
  PanelRequestRecord& record = PanelRequest();
  if (record.RequestCode == kRequestPartsList || record.RequestCode == kRequestCutPlates ||
      record.RequestCode == kRequestDuplicateView) {
    // Setting the idle code also stamps the slot with the drawing shown now. Codes other than
    // these three stay.
    record.RequestCode = std::string(kRequestIdle);
  }
  record.DuplicateNameGroups.clear();
  record.CountTextIds.clear();
}

}  // namespace zelvart
