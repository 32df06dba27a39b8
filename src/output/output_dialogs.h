// What the output dialogs share: the drawing they work on, and being shown as the panel's buttons
// show them (modeless, owned by the engine window; an open one is brought forward).
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/document.h"
#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {

// The engine's active drawing; null when none is open.
engine::EngineDocument* ActiveDrawing();

inline constexpr char kUnwritableCharactersMessage[] = "に書けない文字を\"?\"にしました!!";

// The warning ("警告") that `count` characters the system code page lacks go into a file as "?":
// `file` (what the file is to the user), kUnwritableCharactersMessage and the count
// ("CSVﾌｧｲﾙに書けない文字を"?"にしました!! (2文字)"), then the file's path when one is given.
// Nothing for a count of 0.
void WarnUnwritableCharacters(ui::App& app, std::size_t count, std::string_view file,
                              std::string_view path = {});

template <class F>
void ShowOwnedByEngineWindow() {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  F& form = forms->Get<F>();
  form.SetOwner(ui::WindowRef::EngineWindow());
  form.Show();
}

}  // namespace zelvart
