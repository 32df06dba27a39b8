// The bulk colour change.
#include "commands/color_chg_form.h"

#include <string>
#include <vector>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "panel/panel_dialogs.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Recolours elements of the active drawing from one of sixteen colours to another. The constructor
// builds two matching sets of options and swatches, OnLoad paints the table colours and sets the
// starting choice, and the OK button reads both sides and, after a Yes, hands them to
// ReplaceElementColour. Colours are numbered 1 to 16; the right side's options continue as 17 to
// 32, and swatch indexes run one below option numbers.
constexpr ui::Color kFixedSwatches[] = {
    ui::Rgb(0, 0, 0),   ui::Rgb(255, 0, 0),   ui::Rgb(0, 255, 0),   ui::Rgb(255, 255, 0),
    ui::Rgb(0, 0, 255), ui::Rgb(255, 0, 255), ui::Rgb(0, 255, 255), ui::Rgb(255, 255, 255),
};

}  // namespace

ColorChg_Form::ColorChg_Form(ui::App& app) : Form(app, "ColorChg_Form") {
  Move(0, 0, 6300, 5400);
  SetCaption(" 色の一括変更");
  Label2.Move(240, 120, 5800, 300);
  Label2.SetCaption("■図面内の図形の色を全て変更します");
  Frame3.Move(240, 480, 2800, 3900);
  Frame3.SetCaption("< 変更前の色 >");
  Frame1.Move(3240, 480, 2800, 3900);
  Frame1.SetCaption("< 変更後の色 >");
  std::vector<ui::Label*> swatches(32);
  for (int side = 0; side < 2; ++side) {
    ui::Frame* frame = side == 0 ? &Frame3 : &Frame1;
    for (int k = 1; k <= 16; ++k) {
      // For side 1 and k = 10 this gives option 26 at left 1440 and top 320 + 1 * 420 = 740, with
      // swatch 25 beside it.
      const int number = side * 16 + k;
      const int left = k <= 8 ? 160 : 1440;
      const int top = 320 + ((k - 1) % 8) * 420;
      ui::OptionButton& option = Add<ui::OptionButton>("Option" + std::to_string(number), frame);
      option.Move(left, top, 700, 300);
      option.SetCaption(std::to_string(k));
      options_[static_cast<std::size_t>(number)] = &option;
      const int index = number - 1;
      ui::Label& swatch = AddIndexed<ui::Label>("Label1", index, frame);
      swatch.Move(left + 760, top, 420, 300);
      if (k <= 8) swatch.SetBackColor(kFixedSwatches[k - 1]);
      swatches[static_cast<std::size_t>(index)] = &swatch;
    }
  }
  Label1 = ui::ControlArray<ui::Label>(std::move(swatches));
  Label1.OnClick([this](int index) { Label1_Click(index); });
  Command1.Move(3240, 4520, 1300, 400);
  Command1.SetCaption("OK");
  Command1.OnClick([this] { Command1_Click(); });
  Command2.Move(4740, 4520, 1300, 400);
  Command2.SetCaption("ｷｬﾝｾﾙ");
  Command2.SetCancel(true);
  Command2.OnClick([this] { Unload(); });
}

void ColorChg_Form::OnLoad() {
  for (int k = 9; k <= 16; ++k) {
    const ui::Color colour = Globals().ColourTable[static_cast<std::size_t>(k)];
    // Colour 9 goes to swatches 8 and 24, the same place in both frames.
    Label1[k - 1].SetBackColor(colour);
    Label1[k + 15].SetBackColor(colour);
  }
  // Both sides start on colour 8, so a Yes without another choice meets the equal-colour return in
  // ReplaceElementColour and changes nothing.
  Option(8).SetValue(true);
  Option(24).SetValue(true);
}

int ColorChg_Form::FromColour() const {
  for (int k = 1; k <= 16; ++k) {
    if (Option(k).Value()) return k;
  }
  return 0;
}

int ColorChg_Form::ToColour() const {
  for (int k = 1; k <= 16; ++k) {
    if (Option(16 + k).Value()) return k;
  }
  return 0;
}

void ColorChg_Form::Label1_Click(int index) {
  if (index >= 0 && index < 32) Option(index + 1).SetValue(true);
}

void ColorChg_Form::Command1_Click() {
  const int from = FromColour();
  const int to = ToColour();
  if (app().MsgBox(kColourChangeQuestion, ui::Buttons::kYesNo, "色変更確認", ui::kSecondButton) !=
      ui::Answer::kYes) {
    return;
  }
  // A side with no option set gives 0, which must not reach the search as a colour number.
  if (from != 0 && to != 0) ReplaceElementColour(from, to);
}

std::int32_t ReplaceElementColour(int from, int to) {
  if (from == to) return 0;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine != nullptr ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return 0;
  std::int32_t changed = 0;
  const std::int32_t count = doc->ElementCount();
  // Ids run from 1 up to and including count, which is read once before any replacement.
  for (std::int32_t id = 1; id <= count; ++id) {
    const engine::EngineElement* el = doc->PeekElement(id);
    if (el == nullptr) continue;
    const std::optional<engine::EngineAttributes> attrs = doc->GetAttributes(id);
    if (!attrs || attrs->Colour() != from) continue;
    // Copied by value so that the source handed to ReplaceElement does not point at the element
    // being replaced.
    const engine::EngineElement copy = *el;
    const engine::EngineAttributes next =
        engine::MakeAttributes(0, to, attrs->LineType(), attrs->FontIndex(), to);
    if (doc->ReplaceElement(id, copy, next, true)) ++changed;
  }
  ui::App* forms = Globals().Forms;
  // Commit and refresh run once for the whole pass, and only if at least one replacement
  // succeeded.
  if (changed > 0) {
    doc->CommitEdit(0, nullptr);
    doc->RefreshView(0, nullptr, 1, 0, 0, 0);
    if (forms != nullptr) forms->MsgBox(kColourChangedMessage, ui::Buttons::kOk, "確認");
  } else if (forms != nullptr) {
    forms->MsgBox(kColourNotFoundMessage, ui::Buttons::kOk, "確認");
  }
  return changed;
}

void ConnectColourChangeDialog() {
  // Globals().Forms is read at each opening, not captured, so the connection can be made before
  // the forms exist.
  SetPanelDialogOpener(kColourChangeDialog, [] {
    ui::App* forms = Globals().Forms;
    if (forms == nullptr) return;
    ColorChg_Form& dialog = forms->Get<ColorChg_Form>();
    dialog.SetOwner(ui::WindowRef::EngineWindow());
    dialog.Show();
  });
}

}  // namespace zelvart
