// The history picker StringSelect_Form: lists the history of one header field for picking a
// value into the field or deleting values from the file.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kHistoryDeleteQuestion[] = "選択ﾃﾞｰﾀを削除します!!";

class StringSelect_Form : public ui::Form {
 public:
  explicit StringSelect_Form(ui::App& app);

  // Takes the field named by PanelRequest (HistoryLabel, HistoryTarget) and lists its file
  // afresh. Runs at load; a field button pressed while the picker is open runs it again, so the
  // picker always picks into and deletes from the field it lists.
  void Reload();
  const std::string& FieldLabel() const { return label_; }
  const std::string& TargetBox() const { return target_; }

  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::Button& Command2 = Add<ui::Button>("Command2");  // 参照
  ui::Button& Command1 = Add<ui::Button>("Command1");  // 削除
  ui::Button& Command3 = Add<ui::Button>("Command3");  // ｷｬﾝｾﾙ

 protected:
  void OnLoad() override { Reload(); }

 private:
  void Command2_Click();
  void Command1_Click();

  std::string label_;
  std::string target_;
};

}  // namespace zelvart
