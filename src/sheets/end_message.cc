// The closing message of a sheet run.
#include "sheets/end_message.h"

#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {
namespace {

EndMessageHold* innermost = nullptr;

void Show(const std::string& text) {
  if (ui::App* forms = Globals().Forms) forms->MsgBox(text, ui::Buttons::kOk, "確認");
}

}  // namespace

void ShowSheetEndMessage(const std::string& text) {
  if (innermost != nullptr) {
    innermost->held_ = text;
  } else {
    Show(text);
  }
}

EndMessageHold::EndMessageHold() : outer_(innermost) { innermost = this; }

EndMessageHold::~EndMessageHold() {
  if (open_) innermost = outer_;
}

void EndMessageHold::Release(const std::string& note) {
  if (!open_) return;
  open_ = false;
  innermost = outer_;
  std::string text = held_.value_or("");
  if (!note.empty()) text += (text.empty() ? "" : "\r\r") + note;
  if (!text.empty()) Show(text);
}

}  // namespace zelvart
