// The changes of a drawing an output dialog lists, by what they leave of the sheets it lists:
// what the dialogs' tests make of the drawing between listing it and acting on the list.
#pragma once

#include <functional>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"

namespace zelvart::testing {

enum class SheetsLeft { kAsListed, kOthers, kNone };

struct DrawingChange {
  const char* what;
  std::function<void(engine::EngineDocument&)> change;
  SheetsLeft left;
};

// The changes of a drawing whose one sheet was drawn as its last undo step: `draw_sheet` draws
// another sheet into it, `show_empty` shows another drawing without a sheet, `close_every`
// closes every drawing (the last change: none is open after it).
inline std::vector<DrawingChange> DrawingChanges(
    std::function<void(engine::EngineDocument&)> draw_sheet, std::function<void()> show_empty,
    std::function<void()> close_every) {
  return {
      {"a line drawn",
       [](engine::EngineDocument& d) {
         engine::EngineElement line;
         line.Define(0, 0, 50, 50);
         d.AddElement(line, {});
       },
       SheetsLeft::kAsListed},
      {"the sheet undone and redone",
       [](engine::EngineDocument& d) {
         d.Undo();
         d.Redo();
       },
       SheetsLeft::kAsListed},
      {"another sheet drawn", std::move(draw_sheet), SheetsLeft::kOthers},
      {"the sheet undone", [](engine::EngineDocument& d) { d.Undo(); }, SheetsLeft::kNone},
      {"another drawing without a sheet shown",
       [show_empty = std::move(show_empty)](engine::EngineDocument&) { show_empty(); },
       SheetsLeft::kNone},
      {"every drawing closed",
       [close_every = std::move(close_every)](engine::EngineDocument&) { close_every(); },
       SheetsLeft::kNone},
  };
}

// Closes every drawing `engine` has open, without a question.
inline void CloseEveryDrawing(engine::EngineApp& engine) {
  for (engine::EngineDocument* d : engine.Documents()) engine.CloseDocument(d, false);
}

}  // namespace zelvart::testing
