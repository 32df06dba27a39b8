// The history picker.
#include "panel/string_select_form.h"

#include <vector>

#include "panel/com_menu_form.h"
#include "panel/field_history.h"
#include "panel/panel_request.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {

// Lists the stored values of one header field and either puts a picked value into the panel's text
// box or rewrites the history file without the selected ones. Reload copies the field label and
// the box name from PanelRequest into label_ and target_, and both handlers work from those
// copies, so a later change of the request has no effect until Reload runs again. The 参照 button
// and a double click in the list share one handler, while ｷｬﾝｾﾙ just unloads the form.
StringSelect_Form::StringSelect_Form(ui::App& app) : Form(app, "StringSelect_Form") {
  Move(0, 0, 4245, 3150);
  SetCaption(" 文字ﾃﾞｰﾀの選択");
  Label1.Move(240, 180, 2475, 195);
  Label1.SetFont(ui::Font{"ＭＳ Ｐゴシック", 9});
  List1.Move(180, 420, 3795, 2040);
  List1.SetMultiSelect(ui::ListBox::MultiSelect::kExtended);
  Command2.Move(1200, 2640, 900, 350);
  Command2.SetCaption("参照");
  Command1.Move(2160, 2640, 900, 350);
  Command1.SetCaption("削除");
  Command3.Move(3120, 2640, 900, 350);
  Command3.SetCaption("ｷｬﾝｾﾙ");
  Command3.SetCancel(true);
  List1.SetTabIndex(0);
  Command2.SetTabIndex(1);
  Command1.SetTabIndex(2);
  Command3.SetTabIndex(3);
  Command2.OnClick([this] { Command2_Click(); });
  List1.OnDblClick([this] { Command2_Click(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command3.OnClick([this] { Unload(); });
}

void StringSelect_Form::Reload() {
  label_ = PanelRequest().HistoryLabel;
  target_ = PanelRequest().HistoryTarget;
  List1.SetBackColor(ui::Rgb(240, 255, 255));
  SetCaption(" " + label_ + "の選択");
  Label1.SetCaption("  " + label_ + "一覧  ");
  List1.Clear();
  // A label that is not a history label leaves the list empty, and no file path is built from it.
  if (!IsHistoryLabel(label_)) return;
  for (std::string& value : ReadHistoryValues(HistoryFilePath(label_))) {
    List1.AddItem(std::move(value));
  }
}

void StringSelect_Form::Command2_Click() {
  int selected = 0;
  std::string last;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (!List1.Selected(i)) continue;
    ++selected;
    last = List1.List(i);
  }
  // Copied before Unload, so the lookup below does not depend on the unloaded form's target_.
  const std::string target = target_;
  Unload();
  // The list allows extended selection, so picking none or several closes the form and leaves the
  // field as it was.
  if (selected != 1 || last.empty()) return;
  ComMenu_Form* panel = app().Loaded<ComMenu_Form>();
  if (panel == nullptr) return;
  if (ui::TextBox* box = panel->FindAs<ui::TextBox>(target)) {
    box->SetText(last);
    box->SetFocus();
  }
}

void StringSelect_Form::Command1_Click() {
  if (List1.ListCount() == 0) return;
  // Collected before the question is shown, so the answer applies to the selection as it stood
  // when 削除 was pressed.
  std::vector<std::string> remaining;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (!List1.Selected(i)) remaining.push_back(List1.List(i));
  }
  if (app().MsgBox(kHistoryDeleteQuestion, ui::Buttons::kYesNo, "削除確認", ui::kSecondButton) !=
      ui::Answer::kYes) {
    return;
  }
  if (!IsHistoryLabel(label_)) return;
  std::string error;
  const std::string path = HistoryFilePath(label_);
  if (!WriteHistoryValues(path, remaining, &error)) {
    // The user asked for this deletion: its failure is shown every time, with the reason.
    app().MsgBox(
        "履歴ﾌｧｲﾙに書き込めませんでした!!\r\r" + path + "\r" + platform::ErrorReason(error, path),
        ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  // Reached after a successful write; a refused or failed deletion leaves the list and its
  // selection as they were.
  List1.Clear();
  for (const std::string& v : remaining) List1.AddItem(platform::Trim(v));
}

}  // namespace zelvart
