// The panel request record.
#include "panel/panel_request.h"

namespace zelvart {

PanelRequestRecord& PanelRequest() {
  static PanelRequestRecord record;
  return record;
}

void ResetPanelRequest() { PanelRequest() = PanelRequestRecord(); }

void EndPendingRequests() {
  PanelRequestRecord& record = PanelRequest();
  if (record.RequestCode == kRequestPartsList || record.RequestCode == kRequestCutPlates ||
      record.RequestCode == kRequestDuplicateView) {
    record.RequestCode = kRequestIdle;
  }
  record.DuplicateNameGroups.clear();
  record.PagePlateLists.clear();
  record.CountTextIds.clear();
}

}  // namespace zelvart
