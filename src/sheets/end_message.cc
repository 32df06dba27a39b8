// The closing message of a sheet run.
#include "sheets/end_message.h"

#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Shows a sheet run's closing message, in a box at once or, given an open hold, when Release is
// called; without Forms no box appears.
void ShowNow(const std::string& text) {
  if (ui::App* forms = Globals().Forms) forms->MsgBox(text, ui::Buttons::kOk, "確認");
}

}  // namespace

void ShowSheetEndMessage(const std::string& text, EndMessageHold* hold) {
  if (hold != nullptr) {
    hold->Show(text);
  } else {
    ShowNow(text);
  }
}

void EndMessageHold::Show(const std::string& text) {
  if (open_) {
    held_ = text;
  } else {
    ShowNow(text);
  }
}

void EndMessageHold::Release(const std::string& note) {
  if (!open_) return;
  // Closed before the box goes up, so a second Release returns early.
  open_ = false;
  std::string text = held_.value_or("");
  if (!note.empty()) text += (text.empty() ? "" : "\r\r") + note;
  if (!text.empty()) ShowNow(text);
}

}  // namespace zelvart
