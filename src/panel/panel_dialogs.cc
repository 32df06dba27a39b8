// The registry of dialogs the panel opens by name.
#include "panel/panel_dialogs.h"

#include <map>

namespace zelvart {
namespace {

std::map<std::string, PanelDialogOpener, std::less<>>& Openers() {
  static std::map<std::string, PanelDialogOpener, std::less<>> openers;
  return openers;
}

}  // namespace

void SetPanelDialogOpener(const std::string& name, PanelDialogOpener opener) {
  if (opener) {
    Openers()[name] = std::move(opener);
  } else {
    Openers().erase(name);
  }
}

bool OpenPanelDialog(std::string_view name) {
  auto it = Openers().find(name);
  if (it == Openers().end()) return false;
  PanelDialogOpener opener = it->second;  // the opener may reconnect itself
  opener();
  return true;
}

void ClearPanelDialogOpeners() { Openers().clear(); }

}  // namespace zelvart
