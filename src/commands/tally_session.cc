// The result of the last tally run and the commands' way to its record.
#include "commands/tally_session.h"

#include <utility>

#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "panel/panel_request.h"
#include "panel/sheet_settings.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Holds the one tally result that the commands of a run share and gives them access to the run
// record kept by the panel. Every access to the record goes through the loaded panel, so without a
// form host or panel there is no run. The lookups return a pointer into the panel's record or
// null, and callers must be ready for null.
ComMenu_Form* LoadedPanel() {
  ui::App* forms = Globals().Forms;
  return forms != nullptr ? forms->Loaded<ComMenu_Form>() : nullptr;
}

}  // namespace

TallyResult& SessionTally() {
  static TallyResult result;
  return result;
}

void ClearSessionTally() { SessionTally() = TallyResult{}; }

const RunRecord* TalliedRun() {
  const ComMenu_Form* panel = LoadedPanel();
  const RunRecord* run = panel != nullptr ? panel->LiveRun() : nullptr;
  if (run != nullptr && run->tallied) return run;
  if (ui::App* forms = Globals().Forms) {
    forms->MsgBox(kNoLiveRunMessage, ui::Buttons::kOk, "警告");
  }
  return nullptr;
}

const RunRecord* CutPlateRun() {
  // The ended run has to be made live first, since PlaceableCutPlateRun looks only at the live
  // run.
  if (ComMenu_Form* panel = LoadedPanel()) panel->ResumeCutPlateRun();
  if (const RunRecord* run = PlaceableCutPlateRun()) return run;
  if (ui::App* forms = Globals().Forms) {
    forms->MsgBox(kNoLiveRunMessage, ui::Buttons::kOk, "警告");
  }
  return nullptr;
}

const RunRecord* PlaceableCutPlateRun() {
  const ComMenu_Form* panel = LoadedPanel();
  const RunRecord* run = panel != nullptr ? panel->LiveRun() : nullptr;
  return run != nullptr && run->tallied && run->CutPlatesInShownDrawing() ? run : nullptr;
}

void MarkRunCutPlatesDrawn(CutPlateSheet sheet) {
  if (ComMenu_Form* panel = LoadedPanel()) panel->MarkRunCutPlatesDrawn(std::move(sheet));
}

std::optional<PlateDxfSettings> CutPlateExportNow(const RunRecord& run) {
  // Works on a copy, so the panel's present fields override the run's values without changing its
  // record.
  SheetSettings s = run.sheet;
  if (const ComMenu_Form* panel = LoadedPanel()) ReadPlateExportFields(*panel, s);
  if (!s.export_plates) return std::nullopt;
  return PlateDxfSettingsOf(s);
}

void EndRunUnlessRequested(engine::EngineApp& /*engine*/) {
  const std::string& code = PanelRequest().RequestCode;
  // These codes hand the run on to a following command, so the record must outlive this one.
  if (code == kRequestPartsList || code == kRequestCutPlates || code == kRequestDuplicateView) {
    return;
  }
  if (ComMenu_Form* panel = LoadedPanel()) panel->EndRun();
}

}  // namespace zelvart
