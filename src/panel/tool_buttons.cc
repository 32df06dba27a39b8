// The panel's tool buttons (engine commands, output and colour dialogs, the notice check, the
// DXF folder choice, the other-settings dialog), the colour swatches, the paging of the three
// tool frames, the header fold, and the tooltips with the buttons that take the focus when the
// pointer enters them.
#include <algorithm>

#include "engine/output_items.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "panel/etc_set_form.h"
#include "panel/notices.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_request.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Connects the panel's buttons to handlers that send engine commands by name, open dialogs or
// rearrange the panel itself. WireToolButtons installs the handlers, and those that need the
// engine or the layout number read Globals() when they run, so a click sees the current values.
// What is open is kept in the controls themselves: Frame3's height tells whether the header is
// unfolded, and the Left of Frame8, Frame9 and Frame10 tells the page. HoverFocusFlags links the
// buttons' pointer handlers to the form's OnMouseMove, which arms them again.
constexpr ui::Twips kPageShown = 3780;
constexpr ui::Twips kPageParked = 9999;

// Without an engine the command is dropped silently, so callers such as Command26 still go on to
// open their dialog.
void RunEngineCommand(const char* name) {
  if (engine::EngineApp* engine = Globals().EngineRoot) engine->ExecCommand(name);
}

}  // namespace

// Ids run from 1 to ElementCount() inclusive and may belong to dead elements, which are skipped.
// Only the group name at index 0 is compared, and the first match ends the search.
bool DrawingHasPrintArea(const engine::EngineDocument& doc) {
  const std::int32_t count = doc.ElementCount();
  for (std::int32_t id = 1; id <= count; ++id) {
    if (!doc.IsElementAlive(id)) continue;
    if (engine::NamesOutputItem(doc.GetElementGroupName(id, 0), engine::kPrintAreaItem)) {
      return true;
    }
  }
  return false;
}

namespace {
constexpr ui::Twips kHeaderFolded = 1340;
constexpr ui::Twips kHeaderOpened = 3680;
constexpr ui::Twips kHeaderBottomMargin = 90;  // under the lowest row: the border and a gap
constexpr ui::Twips kHeaderBorder = 15;        // under a control it covers: the border alone
}  // namespace

// Tops are measured inside Frame3: a row at 1200 with height 285 ends at 1485, past the folded
// 1340, and counts as hidden; one ending exactly at 1340 does not.
bool ComMenu_Form::HeaderFrameHasHiddenRows() const {
  for (const ui::Control* c : Controls()) {
    if (c->Container() != &Frame3 || !c->Visible()) continue;
    if (c->Left() >= Frame3.Width() || c->Top() >= Height()) continue;  // parked out of view
    if (c->Top() + c->Height() > kHeaderFolded) return true;
  }
  return false;
}

// Rows are measured inside Frame3, but the panel's controls in the form, hence the subtraction of
// Frame3.Top(). With the frame at 100 and a row ending at 3900 the height is 3990 and the edge
// 4090; a control from 4000 to 4400 would be cut, so the height becomes 4400 + 15 - 100 = 4315.
ui::Twips ComMenu_Form::HeaderFrameOpenHeight() const {
  ui::Twips height = kHeaderOpened;
  for (const ui::Control* c : Controls()) {
    if (c->Container() != &Frame3 || !c->Visible()) continue;
    if (c->Left() >= Frame3.Width() || c->Top() >= Height()) continue;
    height = std::max(height, c->Top() + c->Height() + kHeaderBottomMargin);
  }
  if (height == kHeaderOpened) return height;
  // Grown past the usual height, its lower edge would cut across controls of the panel: it
  // reaches below them instead.
  for (bool grown = true; grown;) {
    grown = false;
    const ui::Twips bottom = Frame3.Top() + height;
    for (const ui::Control* c : Controls()) {
      if (c->Container() != nullptr || c == &Frame3 || !c->Visible()) continue;
      if (c->Left() >= Width() || c->Left() >= Frame3.Left() + Frame3.Width()) continue;
      if (c->Top() > Frame3.Top() && c->Top() < bottom && c->Top() + c->Height() > bottom) {
        height = c->Top() + c->Height() + kHeaderBorder - Frame3.Top();
        grown = true;
      }
    }
  }
  return height;
}

void ComMenu_Form::WireToolButtons() {
  // The handlers keep copies of this lambda, which outlive WireToolButtons; it may therefore
  // capture only what lives as long as the form.
  auto output_dialog = [this](const char* dialog, const char* missing) {
    if (!CatchUpTick()) return;
    engine::EngineApp* engine = Globals().EngineRoot;
    engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
    if (doc == nullptr) return;
    if (!DrawingHasPrintArea(*doc)) {
      app().MsgBox(missing, ui::Buttons::kOk, "警告");
      return;
    }
    OpenPanelDialog(dialog);
  };
  Command10.OnClick([output_dialog] { output_dialog(kPrintDialog, "印刷ﾃﾞｰﾀがありません!!"); });
  Command47.OnClick([output_dialog] { output_dialog(kCsvDialog, "CSV出力ﾃﾞｰﾀがありません!!"); });
  Command38.OnClick([this] {
    if (!CatchUpTick()) return;
    const std::int32_t layout = Globals().LayoutNumber;
    OpenPanelDialog(layout == 9 || layout == 10 ? kDrawingExportDialog : kPdfOutput);
  });
  const std::pair<ui::Button*, const char*> kCommands[] = {
      {&Command7, "MojiInput"}, {&Command28, "MojiSizeEdit"}, {&Command23, "CurveBunkai"},
      {&Command58, "SINSYUKU"}, {&Command59, "MOVEFREE"},
  };
  // The command pointer is copied into the handler because kCommands is gone once this method
  // returns; the string literal it points to stays.
  for (const auto& [button, command] : kCommands) {
    button->OnClick([command] { RunEngineCommand(command); });
  }
  Command26.OnClick([] {
    RunEngineCommand("@STOP");
    OpenPanelDialog(kColourChangeDialog);
  });
  Command9.OnClick([this] {
    RunEngineCommand("@STOP");
    OpenColourDialog("1");
  });
  for (const ColourCategory& category : ColourCategories()) {
    category.swatch->OnClick([this, code = category.code] { OpenColourDialog(code); });
  }
  Command5.OnClick([this] { OpenKeywordEditor(); });
  Command27.OnClick([this] { Command27_Click(); });
  Command48.OnClick([this] {
    ui::BrowseFolderRequest request;
    request.owner = ui::WindowRef::Of(*this);
    const std::optional<std::string> folder = app().BrowseFolderDialog(request);
    // A cancelled dialog leaves both the text box and the stored setting as they were.
    if (!folder) return;
    Text41.SetText(*folder);
    WriteSetting("DXFHolder", Text41.Text());
  });
  Command60.OnClick([this] {
    EtcSet_Form& dialog = app().Get<EtcSet_Form>();
    dialog.SetOwner(ui::WindowRef::EngineWindow());
    dialog.Show();
  });
  Command24.OnClick([this] { TurnToolPage(true); });
  Command25.OnClick([this] { TurnToolPage(false); });
  Command36.OnClick([this] {
    // Opened only when it has more rows to show: an open frame with nothing below its first
    // rows would be an empty box over the colour settings.
    if (Frame3.Height() >= 1500) {
      Frame3.SetHeight(kHeaderFolded);
    } else if (HeaderFrameHasHiddenRows()) {
      Frame3.SetHeight(HeaderFrameOpenHeight());
    }
    FocusNextField("Text1");
  });

  // A null text leaves the tooltip alone, except for Command38, whose text is chosen from the
  // layout number at each pointer move.
  struct Tip {
    ui::Control* control;
    const char* text;
    bool takes_focus;
  };
  const Tip kTips[] = {
      {&Command1, "新規図面を開きます", true},
      {&Command2, "本ｼｽﾃﾑを終了します", true},
      {&Command3, "部品ﾘｽﾄを作成します", true},
      {&Command4, nullptr, true},
      {&Command5, "ｷｰﾜｰﾄﾞ入力画面を表示します", true},
      {&Command6, "画面の入力値をﾌｧｲﾙに保存します", true},
      {&Command10, "部品ﾘｽﾄを印刷します", true},
      {&Command47, "部品ﾘｽﾄをCSVﾌｧｲﾙに保存します", true},
      {&Command38, nullptr, true},
      {&Command7, "図面ｸﾘｯｸ文字をﾃｷｽﾄﾎﾞｯｸｽに入力します", false},
      {&Command9, "図面の線種と線色を変更します", false},
      {&Command23, "楕円または自由曲線を分解します", false},
      {&Command26, "図面内の図形の色を全て変更します", false},
      {&Command28, "文字のｻｲｽﾞを変更します", false},
  };
  for (const Tip& tip : kTips) {
    ui::Control* control = tip.control;
    const char* text = tip.text;
    const bool takes_focus = tip.takes_focus;
    control->OnMouseMove([this, control, text, takes_focus] {
      if (control == &Command38) {
        const std::int32_t layout = Globals().LayoutNumber;
        control->SetToolTipText(layout == 9 || layout == 10
                                    ? " 部品ﾘｽﾄをDXF,JWW,JWC,DWG,PDF出力します "
                                    : " 部品ﾘｽﾄをPDF出力します ");
      } else if (text != nullptr) {
        control->SetToolTipText(text);
      }
      if (!takes_focus) return;
      // A name seen for the first time gets a flag of 0. Once set to 1, it keeps further moves
      // over the same button from taking the focus again until the form's OnMouseMove clears it.
      int& flag = HoverFocusFlags[control->Name()];
      if (flag != 0) return;
      control->SetFocus();
      flag = 1;
    });
  }
}

void ComMenu_Form::OnMouseMove() {
  for (auto& [name, flag] : HoverFocusFlags) flag = 0;
}

void ComMenu_Form::TurnToolPage(bool forward) {
  for (ui::Frame* f : {&Frame8, &Frame9, &Frame10}) f->SetTop(Frame5.Top());
  // 5000 separates the shown Left of 3780 from the parked 9999; page 3 is assumed when neither of
  // the first two frames is shown.
  const int page = Frame8.Left() < 5000 ? 1 : Frame9.Left() < 5000 ? 2 : 3;
  auto show = [this](int shown, bool next, bool back) {
    Frame8.SetLeft(shown == 1 ? kPageShown : kPageParked);
    Frame9.SetLeft(shown == 2 ? kPageShown : kPageParked);
    Frame10.SetLeft(shown == 3 ? kPageShown : kPageParked);
    Command24.SetEnabled(next);
    Command25.SetEnabled(back);
  };
  // The page was read before any frame moved, so one click turns one page: going forward from 1
  // stops at 2, although Frame9 is then shown.
  if (forward && page == 1) show(2, true, true);
  if (forward && page == 2) show(3, false, true);
  if (!forward && page == 3) show(2, true, true);
  if (!forward && page == 2) show(1, true, false);
  FocusNextField("Text1");
}

void ComMenu_Form::Command27_Click() { CheckNotices(app()); }

}  // namespace zelvart
