// The notice window.
#include "panel/notice_form.h"

#include <vector>

#include "host/app_folder.h"
#include "host/globals.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/desktop.h"

namespace zelvart {
namespace {

// Width of one display column of the ticker's font, in twips.
constexpr ui::Twips kTickerColumnTwips = 120;

}  // namespace

// Presents a news record as a moving ticker line and a list of text lines, with buttons to
// confirm, fetch the installer or open the text for printing. The constructor places the controls
// and connects the handlers; OnLoad then fills them from the news file and sets the timer whose
// ticks move the ticker. The close box is refused, and OK marks the news as read before it unloads
// the window. The browser control is hidden and has no size, as it serves only to navigate to the
// installer.
MyMsg_Form::MyMsg_Form(ui::App& app) : Form(app, "MyMsg_Form") {
  Move(0, 0, 7200, 5400);
  SetCaption(kNoticeCaption);
  Label1.Move(7200, 120, 2400, 300);
  Label1.SetForeColor(ui::Rgb(255, 0, 0));
  List1.Move(120, 540, 6840, 3600);
  WebBrowser1.Move(0, 0, 0, 0);
  WebBrowser1.SetVisible(false);
  Command1.Move(5760, 4320, 1200, 450);
  Command1.SetCaption("OK");
  Command2.Move(120, 4320, 2700, 450);
  Command2.SetCaption("ｲﾝｽﾄｰﾗをﾀﾞｳﾝﾛｰﾄﾞする");
  Command3.Move(2940, 4320, 2700, 450);
  Command3.SetCaption("ﾒﾓ帳で印刷する");
  Timer1.OnTimer([this] { Timer1_Timer(); });
  List1.OnClick([this] {
    if (List1.ListIndex() >= 0) List1.SetListIndex(-1);  // the list only displays
  });
  Command1.OnClick([this] {
    MarkNewsAsRead();
    Unload();
  });
  Command2.OnClick([this] { Command2_Click(); });
  Command3.OnClick([this] { Command3_Click(); });
}

std::string MyMsg_Form::InstallerUrl() {
  // Without a base address the result stays empty, which Command2_Click takes as the sign not to
  // navigate.
  const std::string base = NewsBaseUrl();
  if (base.empty()) return "";
  return base + "ZelvartPro_SetUp_" + std::to_string(Globals().LayoutNumber) + ".exe";
}

void MyMsg_Form::OnLoad() {
  // When no record can be read, a default one stands in and the window still opens.
  const NewsRecord record = ReadNewsFile(NewsFilePath()).value_or(NewsRecord{});
  SetCaption(" " + platform::Trim(kNoticeCaption) + "  [" + record.date + "]");
  Label1.SetCaption(record.ticker);
  // Ten display columns make 1200 twips. Timer1_Timer needs this width to tell when the text has
  // left the window on the left.
  Label1.SetWidth(static_cast<ui::Twips>(platform::DisplayWidth(record.ticker)) *
                  kTickerColumnTwips);
  List1.SetBackColor(ui::Rgb(255, 240, 245));
  List1.Clear();
  for (std::string& line : platform::Split(record.body, "^")) List1.AddItem(std::move(line));
  Timer1.SetInterval(100);
}

void MyMsg_Form::OnQueryUnload(ui::CloseReason reason, bool& cancel) {
  // The window closes through "OK" only.
  if (reason == ui::CloseReason::kCloseBox) cancel = true;
}

void MyMsg_Form::Timer1_Timer() {
  ui::Twips left = Label1.Left() - 50;
  // A ticker 1200 twips wide runs until its left edge is below -1200, then starts again 50 twips
  // inside the right edge, at 7150 in a window 7200 wide.
  if (left < -Label1.Width()) left = Width() - 50;
  Label1.SetLeft(left);
}

void MyMsg_Form::Command2_Click() {
  if (app().MsgBox(kInstallerQuestion, ui::Buttons::kOkCancel, "ｲﾝｽﾄｰﾗのﾀﾞｳﾝﾛｰﾄﾞ確認") !=
      ui::Answer::kOk) {
    return;
  }
  const std::string url = InstallerUrl();
  if (!url.empty()) WebBrowser1.Navigate(url);
  // Also reached when the address is empty: once the question is confirmed, the news counts as
  // read.
  MarkNewsAsRead();
}

void MyMsg_Form::Command3_Click() {
  std::vector<std::string> lines = List1.Items();
  const std::string path = platform::JoinPath(AppFolder(), "tmp.txt");
  const std::string bytes = platform::Cp932OrUtf8Bom(platform::JoinFileLines(lines), lines);
  std::string error;
  // A failed write returns before the file is opened, so that an older tmp.txt is not shown as the
  // current text.
  if (!platform::WriteFileKeepingOldBytes(path, bytes, &error)) {
    app().MsgBox("印刷用ﾌｧｲﾙを書き込めませんでした!!\r\r" + error, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  if (ui::Desktop* desktop = app().desktop()) desktop->OpenTextFile(path);
}

}  // namespace zelvart
