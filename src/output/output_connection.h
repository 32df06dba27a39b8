// Connects the tally's hand-over to the output dispatcher, with the spreadsheet hand-off and the
// command panel's settings, and the output dialogs to the panel.
#pragma once

#include "tally/plate_table.h"

namespace zelvart {

// From now on a tally run that hands over calls DispatchOutput for `tally` (which must outlive
// the connection) with the live run's settings (ComMenu_Form::LiveRun, its header fields read
// from the panel then: ReadSheetHeaderFields; the panel's at that moment outside a run, defaults
// when no panel is loaded) and the spreadsheet hand-off to the desktop.
void ConnectOutputDispatch(TallyResult& tally);
// Disconnects it.
void DisconnectOutputDispatch();

// One dispatch as the connection makes it, for callers that have the base point themselves
// (the parts-list placement command).
void DispatchOutputWithPanel(double& x, double& y, TallyResult& tally);

// Connects the print, CSV, PDF output and drawing export dialogs to the panel's buttons, and the
// print and CSV dialogs to the panel's notice of another drawing (at start-up).
void ConnectOutputDialogs();

}  // namespace zelvart
