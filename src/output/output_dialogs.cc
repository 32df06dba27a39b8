// The drawing of the output dialogs.
#include "output/output_dialogs.h"

#include <string>

#include "host/shown_drawing.h"

namespace zelvart {

// Looked up anew on each call and can be null, so HasPrintArea tests it before use.
engine::EngineDocument* ActiveDrawing() { return ShownDrawing(); }

void WarnUnwritableCharacters(ui::App& app, std::size_t count, std::string_view file,
                              std::string_view path) {
  // Callers can pass their count unconditionally; zero shows no box.
  if (count == 0) return;
  std::string text =
      std::string(file) + kUnwritableCharactersMessage + " (" + std::to_string(count) + "文字)";
  // Two carriage returns leave a blank line before the path.
  if (!path.empty()) text += "\r\r" + std::string(path);
  app.MsgBox(text, ui::Buttons::kOk, "警告");
}

}  // namespace zelvart
