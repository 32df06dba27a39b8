// The text pick and text size commands.
#include "commands/text_commands.h"

#include <string>

#include "commands/moji_size_form.h"
#include "engine/runtime/protocol.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "panel/panel_request.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// Provides two commands that wait for a text to be picked in the drawing: one copies its string
// into a panel field, the other opens the size dialog for it. Both pass each call through Prelude,
// which handles start, release and cancel and lets only later input through to the command's own
// work. Once a text is handled, the state returns to start and the next call arms the pick again.
constexpr std::int16_t kPickStep = 10;

// The common start of both commands (a cancel finishes them); false when the command is done
// with this call.
bool Prelude(engine::EngineApp& engine, std::int16_t& state, const engine::EngineInput& input,
             const char* prompt) {
  if (engine.ActiveDocument() == nullptr) {
    state = kStateFinish;
    return false;
  }
  if (state == kStateRelease) return false;
  if (state == kStateStart) {
    engine.CancelInput();
    engine.SetPrompt(prompt);
    engine.SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterAnyElement, 1);
    FocusEngineWindow(&engine);
    state = kPickStep;
    return false;
  }
  if (state != kPickStep) return false;
  if (input.EventCode() == kEventCancel) {
    engine.CancelInput();
    state = kStateFinish;
    return false;
  }
  return true;
}

// The live text picked by the input, else null.
const engine::EngineElement* PickedText(const engine::EngineApp& engine,
                                        const engine::EngineInput& input) {
  if (input.EventCode() != kEventPick || input.PickedId() == 0) return nullptr;
  const engine::EngineDocument* doc = engine.ActiveDocument();
  const engine::EngineElement* el = doc ? doc->PeekElement(input.PickedId()) : nullptr;
  // The kind is tested on the element in the drawing, because the input mode lets elements of any
  // kind be picked.
  return el != nullptr && el->Kind() == engine::kKindText ? el : nullptr;
}

}  // namespace

void cmdMojiAutoInput_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                           std::int16_t& state, const engine::EngineInput& input) {
  if (!Prelude(engine, state, input, "ﾃｷｽﾄﾎﾞｯｸｽを指示後、図面内の文字を指示")) return;
  if (input.EventCode() != kEventPick || input.PickedId() == 0) return;
  if (const engine::EngineElement* text = PickedText(engine, input)) {
    const std::string value = text->TextString();
    PanelRequestRecord& request = PanelRequest();
    ui::App* forms = Globals().Forms;
    ComMenu_Form* panel = forms != nullptr ? forms->Loaded<ComMenu_Form>() : nullptr;
    if (!request.FocusedField.empty() && panel != nullptr) {
      if (auto* box = panel->FindAs<ui::TextBox>(request.FocusedField)) {
        box->SetText(value);
        box->SetFocus();
      }
    }
    // Cleared even when no text box was found, so one focused field receives at most one text; the
    // next pick fills nothing until a field name is set again.
    request.FocusedField.clear();
  }
  state = kStateStart;
}

void cmdMojiSizeEdit_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                          std::int16_t& state, const engine::EngineInput& input) {
  if (!Prelude(engine, state, input, "文字を指示")) return;
  // Anything but a text leaves the step unchanged, so the pick goes on waiting.
  if (PickedText(engine, input) == nullptr) return;
  // Stored before the dialog is reached, since an open dialog is refilled from the picked text
  // below.
  PanelRequest().PickedTextId = std::to_string(input.PickedId());
  if (ui::App* forms = Globals().Forms) {
    // Asked before Get, which hands back a form in either case and so could not tell an open
    // dialog from a new one.
    const bool loaded = forms->Loaded<MojiSize_Form>() != nullptr;
    MojiSize_Form& dialog = forms->Get<MojiSize_Form>();
    // A dialog already open shows the newly picked text, so OK never applies old values to it.
    if (loaded) dialog.FillFromPickedText();
    dialog.SetOwner(ui::WindowRef::EngineWindow());
    dialog.Show();
  }
  state = kStateStart;
}

}  // namespace zelvart
