// What the output dialogs share: the drawing they work on, and being shown as the panel's buttons
// show them (modeless, owned by the engine window; an open one is brought forward).
#pragma once

#include "engine/document.h"
#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {

// The engine's active drawing; null when none is open.
engine::EngineDocument* ActiveDrawing();

template <class F>
void ShowOwnedByEngineWindow() {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  F& form = forms->Get<F>();
  form.SetOwner(ui::WindowRef::EngineWindow());
  form.Show();
}

}  // namespace zelvart
