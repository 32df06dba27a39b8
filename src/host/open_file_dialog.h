// The open-file dialog of start-up and of the panel's drawing-open command.
#pragma once

#include <string>
#include <string_view>

#include "ui/properties.h"

namespace zelvart {
namespace ui {
class App;
}  // namespace ui

// The drawing filter: NUL-terminated description / pattern pairs.
inline constexpr char kDrawingFileFilterText[] =
    "ファイル(*.dxf, *.zrw, *.dwg)\0*.dxf;*.zrw;*.dwg\0すべてのファイル(*.*)\0*.*\0";
inline constexpr std::string_view kDrawingFileFilter{kDrawingFileFilterText,
                                                     sizeof(kDrawingFileFilterText) - 1};

// Shows the dialog "ファイルを開く" owned by `owner` with the filter's pairs, starting in
// `initial_folder` ("" = the dialog's own choice); the chosen file must exist. Returns its full
// path, or "" when the user cancels.
std::string ShowOpenFileDialog(ui::App& app, ui::WindowRef owner, std::string_view filter,
                               std::string_view initial_folder);

}  // namespace zelvart
