// The panel request record: the program-wide slots through which the tally, the engine
// commands, the panel and its dialogs leave small values for each other, and the request code
// that tells the step sequencer which engine command of a tally run comes next.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "host/shown_drawing.h"

namespace zelvart {

// Request codes in PanelRequest().RequestCode. Idle is "" before the first run, "0" afterwards.
inline constexpr char kRequestIdle[] = "0";
inline constexpr char kRequestPartsList[] = "1";      // start "Buhinzu"
inline constexpr char kRequestCutPlates[] = "8";      // start "GasetSakuzu" (layout 8)
inline constexpr char kRequestDuplicateView[] = "9";  // start "GasetDisp"

// A request code and the drawing it was left for: a code is always set by the run or command
// working on the drawing shown, so setting it stamps it with that drawing.
class RequestCodeSlot {
 public:
  RequestCodeSlot& operator=(std::string code) {
    code_ = std::move(code);
    drawing_ = ShownDrawingStamp();
    return *this;
  }
  operator const std::string&() const { return code_; }
  bool empty() const { return code_.empty(); }
  // The drawing shown when the code was set.
  const DrawingStamp& Drawing() const { return drawing_; }
  friend bool operator==(const RequestCodeSlot& slot, std::string_view code) {
    return slot.code_ == code;
  }
  friend std::ostream& operator<<(std::ostream& out, const RequestCodeSlot& slot);

 private:
  std::string code_;
  DrawingStamp drawing_;
};

// Each slot has one writer's meaning: two features never share a slot, so neither can spoil what
// the other left for its reader.
struct PanelRequestRecord {
  // Figure-category code "1".."11" of the colour dialog's last opening.
  std::string CategoryCode;
  // The print run's wait for the print-job window: the titles of the desktop's top-level
  // windows, joined by "$#".
  std::string WindowTitles;
  RequestCodeSlot RequestCode;
  // Plates sharing a part name: groups joined by "$", plate indices by ",".
  std::string DuplicateNameGroups;
  // Name of the panel text box that last gained the focus ("Text2" ...).
  std::string FocusedField;
  // Label and receiving box of the history picker.
  std::string HistoryLabel;
  std::string HistoryTarget;
  // Id of the text picked by the text-size command, as text.
  std::string PickedTextId;
  // Layout 8: representative plate indices per sheet page, pages joined by "$", plates by ",".
  // Only the layout-8 sheet writes it; the parts-list placement that drew the sheet takes it into
  // the run's record (CutPlateSheet), from which the cut-plate placement places the plates.
  std::string PagePlateLists;
  // "1" after the keyword editor closed: the next panel activation refills the set chooser.
  std::string KeywordSetsChanged;
  // Ids of count texts (joined by ",") and of height-0 texts the dispatcher deletes.
  std::string CountTextIds;
  std::string ZeroHeightTextIds;
  // Last length or angle typed into the stretch command.
  std::string StretchValue;
};

// The one record; every slot is empty at program start.
PanelRequestRecord& PanelRequest();
// Empties every slot (tests, and a second start in one process).
void ResetPanelRequest();

// Another drawing is taken up, or a request was left for another drawing than the one shown:
// the run requests ("1", "8", "9": the placements and the duplicate display) become idle, and
// what they would have drawn from (the duplicate groups, the count texts) is emptied. A sheet's
// cut plates belong to its run's record, which holds them for its own drawing alone.
void EndPendingRequests();

}  // namespace zelvart
