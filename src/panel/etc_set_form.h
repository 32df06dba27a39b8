// The other-settings dialog EtcSet_Form: whether the sheets' mark order ignores the material.
// Ticking it clears the panel's 材質別 (Check29) each time the dialog closes.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

class EtcSet_Form : public ui::Form {
 public:
  explicit EtcSet_Form(ui::App& app);

  ui::CheckBox& Check3 = Add<ui::CheckBox>("Check3");
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK

 protected:
  // The remembered value, then the settings file's "EtcSet_Form_Check3" over it.
  void OnLoad() override;
  // Every close (OK, close box, code): clears the panel's 材質別 when ticked, remembers the
  // dialog's values and writes the key.
  void OnUnload() override;
};

}  // namespace zelvart
