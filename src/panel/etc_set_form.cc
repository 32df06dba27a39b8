// The other-settings dialog.
#include "panel/etc_set_form.h"

#include "host/form_state.h"
#include "host/ini_access.h"
#include "panel/com_menu_form.h"
#include "ui/app.h"

namespace zelvart {

// Shows a single checkbox and carries its value between openings through the saved form state and
// an ini key. OK only unloads, since OnUnload does the saving.
EtcSet_Form::EtcSet_Form(ui::App& app) : Form(app, "EtcSet_Form") {
  Move(0, 0, 6000, 1500);
  SetCaption(" その他設定");
  Check3.Move(240, 240, 5500, 300);
  Check3.SetCaption("帳票出力時のマークについて、ソート順番は材質を考慮しない");
  Command1.Move(4560, 720, 1100, 400);
  Command1.SetCaption("OK");
  Command1.OnClick([this] { Unload(); });
}

void EtcSet_Form::OnLoad() {
  RestoreFormState(*this);
  // Comes after the restore so that the ini key wins over the remembered value; a text other than
  // "1" unticks the box.
  Check3.SetValue(ReadIniValue("InputData", "EtcSet_Form_Check3") == "1" ? 1 : 0);
}

void EtcSet_Form::OnUnload() {
  if (Check3.Value() == 1) {
    if (ComMenu_Form* panel = app().Loaded<ComMenu_Form>()) panel->Check29.SetValue(0);
  }
  SaveFormState(*this);
  WriteIniValueOrReport("InputData", "EtcSet_Form_Check3", Check3.Value() == 1 ? "1" : "0");
}

}  // namespace zelvart
