// The changes of a drawing an output dialog lists, by what they leave of the sheets it lists:
// what the dialogs' tests make of the drawing between listing it and acting on the list, and the
// command panel's tick that follows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/shown_drawing.h"
#include "panel/com_menu_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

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

// Undo and redo as the window's 元に戻す and やり直し run them: the step, then the view
// repainted (which takes down what was shown highlighted over the drawing).
inline void UndoInView(engine::EngineApp& engine, engine::EngineDocument& doc) {
  doc.Undo();
  engine.ViewControl().Repaint();
}
inline void RedoInView(engine::EngineApp& engine, engine::EngineDocument& doc) {
  doc.Redo();
  engine.ViewControl().Repaint();
}

// The command panel of a layout-0 installation in `folder`, loaded and live.
inline ComMenu_Form& LivePanel(ui::App& forms, const std::string& folder) {
  platform::WriteFileKeepingOldBytes(platform::JoinPath(folder, "mykey.dat"),
                                     platform::JoinFileLines({"0"}).bytes);
  platform::WriteFileKeepingOldBytes(platform::JoinPath(folder, "mylist.dat"),
                                     platform::JoinFileLines({"0$$$$0"}).bytes);
  ComMenu_Form& panel = forms.Get<ComMenu_Form>();
  panel.PanelLive = -1;
  panel.ImportScalePending = 0;
  panel.DrawingSeen = 1;
  return panel;
}

// One tick of `panel`, which has taken up the drawing shown (whose own inputs are no concern of
// the output dialogs): what it does as the drawing changes or every drawing closes.
inline void Tick(ComMenu_Form& panel) {
  if (ShownDrawingStamp().serial != 0) panel.TakenUpDrawing = ShownDrawingStamp();
  panel.Timer1_Timer();
}

}  // namespace zelvart::testing
