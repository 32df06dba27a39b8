// The dialogs of other subsystems that the panel's tool buttons open by name (print, CSV,
// drawing export, PDF output, colour change). Their owners connect an
// opener here at start-up; the panel links none of them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelvart {

// Names the panel opens.
inline constexpr char kPrintDialog[] = "Print_Form";
inline constexpr char kCsvDialog[] = "CsvSave_Form";
inline constexpr char kDrawingExportDialog[] = "ZumenSave_Form";
inline constexpr char kPdfOutput[] = "OpenPdfOutput";
inline constexpr char kColourChangeDialog[] = "ColorChg_Form";

// Shows the dialog modeless, owned by the engine window (the opener's business).
using PanelDialogOpener = std::function<void()>;

// Connects the opener of `name`; an empty function disconnects.
void SetPanelDialogOpener(const std::string& name, PanelDialogOpener opener);
// Runs the opener of `name`; false when none is connected.
bool OpenPanelDialog(std::string_view name);
// Disconnects every opener (tests).
void ClearPanelDialogOpeners();

// What a dialog or other subsystem that holds the shown drawing's contents does when the panel
// takes up another drawing (the open one is refreshed or closed, a run's data dropped).
// Connected by name like the openers; an empty function disconnects.
using DrawingFollower = std::function<void()>;
void SetDrawingFollower(const std::string& name, DrawingFollower follower);
// Runs every connected follower (the step sequencer, as it takes up another drawing).
void FollowShownDrawing();
// Disconnects every follower (tests).
void ClearDrawingFollowers();

}  // namespace zelvart
