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

}  // namespace zelvart
