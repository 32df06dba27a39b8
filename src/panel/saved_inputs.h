// The saved inputs file: a drawing's panel inputs (and the remembered values of the other
// dialogs) beside the drawing, as a dump of the form-state store.
//
// Format (CP932, CR LF; UTF-8 with a byte-order mark when a value has no CP932 form, so nothing
// is lost): line 1 the drawing's path without its extension (never read back); then one line
// per store record, FormName & "&" & ControlName & "&" & Value & "&" & Extra, unescaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/form_state.h"

namespace zelvart {
namespace ui {
class App;
class Form;
}  // namespace ui

// The saved inputs file of a drawing: the path with the extension of its file name replaced by
// "ADW" (plan.dxf -> plan.ADW, in the drawing's folder). Only a dot in the file name counts:
// a drawing whose file name has no "." has no saved inputs file (nullopt).
std::optional<std::string> SavedInputsPath(std::string_view drawing_path);

// Splits one record line. Up to four pieces map to FormName, ControlName, Value, Extra (missing
// ones empty). With more pieces a value held "&": a combo box ("Combo" in the control name)
// takes the first split whose value is one of its items (Extra split at ","), else pieces 3
// and 4; any other control takes the text between the second and the last "&" as its value
// and the last piece as Extra.
FormStateRecord ParseSavedInputsLine(std::string_view line);

// The file's bytes for the store's records (line 1 `stem`).
std::string FormatSavedInputs(const std::string& stem, const std::vector<FormStateRecord>& records);

// Writes the store to `path` atomically and confirms it ("入力ﾃﾞｰﾀを保存しました !!", "保存確認").
// A failed write leaves the old file as it was and shows "ｴﾗｰ報告" instead; returns false.
bool SaveInputData(ui::App& app, const std::string& path);

// Empties the store; when a file is at `path`, appends its records (line 1 skipped, lines
// without "&" skipped, the first record of a form and control wins) and restores `panel` from
// the store. Returns whether a file was read.
bool LoadInputData(const std::string& path, ui::Form& panel);

}  // namespace zelvart
