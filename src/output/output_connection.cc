// Connection of the tally's hand-over to the output dispatcher.
#include "output/output_connection.h"

#include "host/globals.h"
#include "output/csv_save_form.h"
#include "output/pdf_output_form.h"
#include "output/print_form.h"
#include "output/spreadsheet_handoff.h"
#include "output/zumen_save_form.h"
#include "panel/com_menu_form.h"
#include "panel/panel_dialogs.h"
#include "panel/sheet_settings.h"
#include "sheets/output_dispatcher.h"
#include "tally/output_dispatch_hook.h"
#include "ui/app.h"

namespace zelvart {

void DispatchOutputWithPanel(double& x, double& y, TallyResult& tally) {
  // The live run's record (its tally and placement were checked against it) with the header
  // fields as the panel holds them now, typed at the base point included; the panel as it stands
  // for a dispatch outside a run. The numbers written back count on from those printed.
  SheetSettings settings;
  settings.layout_number = Globals().LayoutNumber;
  if (ui::App* forms = Globals().Forms) {
    if (const ComMenu_Form* panel = forms->Loaded<ComMenu_Form>()) {
      if (const RunRecord* run = panel->LiveRun()) {
        settings = run->sheet;
        ReadSheetHeaderFields(*panel, settings);
      } else {
        settings = SnapshotSheetSettings(*panel);
      }
    }
  }
  // The hand-off's files follow the sheet: a failure of theirs is reported and leaves the sheet.
  SpreadsheetHandoff handoff;
  handoff.write = [&](const CellList& cells,
                      const std::string& header) -> std::optional<std::string> {
    const std::optional<HandoffPaths> paths = InstallationHandoffPaths(settings.workbook_name);
    if (!paths || WriteSpreadsheetHandoff(cells, header, *paths) != HandoffOutcome::kWritten) {
      return std::nullopt;
    }
    return HandoffNote(*paths);
  };
  const DispatchReport report = DispatchOutput(x, y, tally, settings, handoff);
  ComMenu_Form* panel = Globals().Forms ? Globals().Forms->Loaded<ComMenu_Form>() : nullptr;
  if (panel == nullptr) return;
  if (report.write_back.running_number) panel->Text30.SetText(*report.write_back.running_number);
  if (report.write_back.list_number) panel->Text14.SetText(*report.write_back.list_number);
}

void ConnectOutputDispatch(TallyResult& tally) {
  SetOutputDispatchHook([&tally](double x, double y) { DispatchOutputWithPanel(x, y, tally); });
}

void DisconnectOutputDispatch() { SetOutputDispatchHook({}); }

void ConnectOutputDialogs() {
  SetPanelDialogOpener(kPrintDialog, OpenPrintDialog);
  SetPanelDialogOpener(kCsvDialog, OpenCsvDialog);
  SetPanelDialogOpener(kPdfOutput, OpenPdfOutput);
  SetPanelDialogOpener(kDrawingExportDialog, OpenDrawingExportDialog);
  // The print and CSV dialogs list the pages of the drawing shown.
  SetDrawingFollower(kPrintDialog, [] {
    if (Print_Form* form = Globals().Forms ? Globals().Forms->Loaded<Print_Form>() : nullptr) {
      form->FollowShownDrawing();
    }
  });
  SetDrawingFollower(kCsvDialog, [] {
    if (CsvSave_Form* form = Globals().Forms ? Globals().Forms->Loaded<CsvSave_Form>() : nullptr) {
      form->FollowShownDrawing();
    }
  });
}

}  // namespace zelvart
