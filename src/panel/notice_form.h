// The notice window MyMsg_Form: the maker's notice with its date, a one-line ticker that scrolls
// from right to left every 100 ms, the notice text, printing through the desktop's text editor,
// the installer download and the acknowledgement.
#pragma once

#include "panel/notices.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kNoticeCaption[] = " ノルヴィクからのお知らせです";
inline constexpr char kInstallerQuestion[] =
    "最新のｲﾝｽﾄｰﾗをﾀﾞｳﾝﾛｰﾄﾞします!!\r\r"
    "注) ﾀﾞｳﾝﾛｰﾄﾞが終了後は、システムを一旦終了してから再ｲﾝｽﾄｰﾙを行ってください!!";

class MyMsg_Form : public ui::Form {
 public:
  explicit MyMsg_Form(ui::App& app);

  // The installer's address for the installation's layout number ("" without a base address).
  static std::string InstallerUrl();

  ui::Label& Label1 = Add<ui::Label>("Label1");  // ticker line
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");
  ui::Browser& WebBrowser1 = Add<ui::Browser>("WebBrowser1");
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK
  ui::Button& Command2 = Add<ui::Button>("Command2");  // installer
  ui::Button& Command3 = Add<ui::Button>("Command3");  // print through the editor

 protected:
  void OnLoad() override;
  void OnQueryUnload(ui::CloseReason reason, bool& cancel) override;

 private:
  void Timer1_Timer();
  void Command2_Click();
  void Command3_Click();
};

}  // namespace zelvart
