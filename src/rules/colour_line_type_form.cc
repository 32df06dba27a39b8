// The figure-category colour and line-type dialog.
#include "rules/colour_line_type_form.h"

#include "host/engine_focus.h"
#include "host/globals.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Lets the user pick one of sixteen colours and, in line mode, one of eight line types. Open
// stores the caller's link and SetUp reads its code: "1" edits the colour and line type held in
// the globals, while other codes edit the colour of a figure category through the linked text box.
// OK writes the choice back, closes the dialog and starts the follow-up command if the link has
// one. The link must be stored before SetUp runs, since the mode and the preselected option come
// from it.
constexpr char kLineModeCode[] = "1";
constexpr ui::Twips kRow = 375;

struct Category {
  std::string_view code;
  std::string_view label;
};
// Code "1" is absent because it selects line mode, so looking it up gives an empty label.
constexpr Category kCategories[] = {
    {"2", " ﾎﾞﾙﾄ孔 "}, {"3", " 切抜孔 "}, {"4", " 外形線 "}, {"5", " 開先 "},  {"6", " 孔 "},
    {"7", " ﾒｯｷ "},    {"8", " ｼｮｯﾄ "},   {"9", " ﾏｰｷﾝｸﾞ "}, {"10", " 備考 "}, {"11", " 罫書線 "},
};

// Swatches 1 to 8 as the dialog is designed; 9 to 16 come from the colour table on set-up.
constexpr ui::Color kDesignSwatches[8] = {
    ui::Rgb(0, 0, 0),   ui::Rgb(255, 0, 0),   ui::Rgb(0, 255, 0),   ui::Rgb(255, 255, 0),
    ui::Rgb(0, 0, 255), ui::Rgb(255, 0, 255), ui::Rgb(0, 255, 255), ui::Rgb(255, 255, 255),
};

constexpr const char* kLineTypeNames[8] = {"実線",       "点線",       "破線1 (小)", "１鎖1 (小)",
                                           "２鎖1 (小)", "破線1 (大)", "１鎖1 (大)", "２鎖1 (大)"};

}  // namespace

// The empty result for an unknown code doubles as the validity test in SetUp and Command1_Click.
// The returned view points at constant data and stays valid.
std::string_view ColourCategoryLabel(std::string_view code) {
  for (const Category& c : kCategories) {
    if (c.code == code) return c.label;
  }
  return {};
}

ColorLStyleSetForm::ColorLStyleSetForm(ui::App& app) : Form(app, "ColorLStyleSetForm") {
  for (int colour = 1; colour <= 16; ++colour) {
    // Numbers 9 to 16 belong to the line types, so the second column of colours continues at 17:
    // colour 9 is Option17 and colour 16 is Option24.
    const int number = colour <= 8 ? colour : colour + 8;  // Option1..8, Option17..24
    colour_options_[static_cast<std::size_t>(colour - 1)] =
        &Add<ui::OptionButton>("Option" + std::to_string(number), &Frame3);
  }
  for (int type = 1; type <= 8; ++type) {
    line_type_options_[static_cast<std::size_t>(type - 1)] =
        &Add<ui::OptionButton>("Option" + std::to_string(8 + type), &Frame4);
  }
  for (int type = 1; type <= 8; ++type) {
    ui::Label& name = Add<ui::Label>("Label" + std::to_string(2 + type), &Frame1);
    name.Move(1800, 300 + (type - 1) * kRow, 1320, 255);
    name.SetCaption(kLineTypeNames[type - 1]);
  }
  // The option buttons must exist by now, because the layout code positions and captions them.
  SetDesignValues();

  // Label indexes count from 0 while colours and types count from 1. Clicking a swatch or a line
  // sample box thus selects the option beside it.
  Label1.OnClick([this](int index) { ColourOption(index + 1).SetValue(true); });
  Label2.OnClick([this](int index) { LineTypeOption(index + 1).SetValue(true); });
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Unload(); });
}

void ColorLStyleSetForm::SetDesignValues() {
  Move(0, 0, 6660, 4860);
  ui::Font bold;
  bold.bold = true;
  Label13.Move(120, 60, 3000, 300);
  Label13.SetForeColor(ui::Rgb(255, 0, 0));
  Label13.SetFont(bold);

  Frame3.Move(120, 360, 3000, 3420);
  Frame3.SetCaption("< 色 >");
  for (int colour = 1; colour <= 16; ++colour) {
    // Two columns of eight rows: colour 12 gets row 3 in the right column, with its top at 300 + 3
    // * 375 = 1425.
    const int row = (colour - 1) % 8;
    const ui::Twips left = colour <= 8 ? 120 : 1560;
    const ui::Twips top = 300 + row * kRow;
    ui::OptionButton& option = ColourOption(colour);
    option.Move(left, top, 600, 285);
    option.SetCaption(std::to_string(colour));
    ui::Label& swatch = Label1[colour - 1];
    swatch.Move(left + 600, top + 15, 720, 255);
    if (colour <= 8) swatch.SetBackColor(kDesignSwatches[colour - 1]);
  }

  Frame1.Move(3240, 360, 3240, 3420);
  Frame1.SetCaption("< 線種 >");
  Frame4.Move(60, 240, 360, 3060);
  Frame4.SetBorder(false);
  for (int type = 1; type <= 8; ++type) {
    const ui::Twips top = 300 + (type - 1) * kRow;
    // The buttons sit in Frame4, whose own top is 240, so that much is taken off to line them up
    // with the boxes. Type 2 has top 675 and its button goes to 450.
    LineTypeOption(type).Move(60, top - 240 + 15, 285, 255);
    ui::Label& box = Label2[type - 1];
    box.Move(480, top, 1200, 255);
    box.SetBackColor(ui::Rgb(255, 255, 255));
    ui::Line& sample = Line1[type - 1];
    sample.SetPoints(540, top + 127, 1620, top + 127);
    sample.SetBorderWidth(2);
    sample.SetLineType(type);
  }

  Command1.Move(3240, 3960, 1500, 420);
  Command1.SetCaption("OK");
  Command2.Move(4920, 3960, 1500, 420);
  Command2.SetCaption("ｷｬﾝｾﾙ");
  Command2.SetCancel(true);
}

// Returns 0 when no option is set, which Command1_Click treats as nothing to store.
int ColorLStyleSetForm::SelectedColour() const {
  for (int colour = 1; colour <= 16; ++colour) {
    if (ColourOption(colour).Value()) return colour;
  }
  return 0;
}

int ColorLStyleSetForm::SelectedLineType() const {
  for (int type = 1; type <= 8; ++type) {
    if (LineTypeOption(type).Value()) return type;
  }
  return 0;
}

void ColorLStyleSetForm::Open(ColourDialogLink link) {
  link_ = std::move(link);
  SetUp();
  SetOwner(ui::WindowRef::EngineWindow());
  Show();
}

void ColorLStyleSetForm::SetUp() {
  Frame4.SetVisible(false);
  Label13.SetCaption("");
  // The colour table is indexed by the colour number itself, the labels by one less. Reading it at
  // every opening picks up changes made since the last one.
  for (int colour = 9; colour <= 16; ++colour) {
    Label1[colour - 1].SetBackColor(Globals().ColourTable[static_cast<std::size_t>(colour)]);
  }
  // Clears the choice of an earlier opening; otherwise a category whose box holds no valid colour
  // would show the old one. Line types need no clearing, since they are read only in line mode,
  // which sets one below.
  for (ui::OptionButton* option : colour_options_) option->SetValue(false);
  if (link_.code == kLineModeCode) {
    SetCaption(" 図形の色/線種の設定");
    Frame4.SetVisible(true);
    for (ui::Label* box : Label2) box->SetEnabled(true);
    const int colour = Globals().LineColourChoice;
    // A stored colour outside 1 to 16 falls back to 8, white. The type below falls back to 1, the
    // solid line, in the same way.
    ColourOption(colour >= 1 && colour <= 16 ? colour : 8).SetValue(true);
    const int type = Globals().LineTypeChoice;
    LineTypeOption(type >= 2 && type <= 8 ? type : 1).SetValue(true);
    return;
  }
  SetCaption(" 図形の色設定");
  for (ui::Label* box : Label2) box->SetEnabled(false);
  const std::string_view label = ColourCategoryLabel(link_.code);
  // Without a known category or a text box no colour is preselected, so OK acts as a cancel until
  // the user picks one.
  if (label.empty() || link_.box == nullptr) return;
  Label13.SetCaption(std::string(label));
  const std::string stored = platform::Trim(link_.box->Text());
  for (int colour = 1; colour <= 16; ++colour) {
    // The comparison is on text, so "12" selects colour 12, while "012", "20" or an empty box
    // selects none.
    if (stored == std::to_string(colour)) ColourOption(colour).SetValue(true);
  }
}

void ColorLStyleSetForm::Command1_Click() {
  const ColourDialogLink link = link_;  // the code this opening was set up with
  if (link.code == kLineModeCode) {
    if (const int colour = SelectedColour())
      Globals().LineColourChoice = static_cast<std::int16_t>(colour);
    if (const int type = SelectedLineType())
      Globals().LineTypeChoice = static_cast<std::int16_t>(type);
  } else {
    const int colour = SelectedColour();
    if (colour == 0) {  // no colour to give: as ｷｬﾝｾﾙ
      Unload();
      return;
    }
    // A category choice also becomes the current line colour, even when the code is unknown or
    // there is no box to fill.
    Globals().LineColourChoice = static_cast<std::int16_t>(colour);
    if (!ColourCategoryLabel(link.code).empty() && link.box != nullptr) {
      const std::string text = std::to_string(colour);
      // The colour comes from the dialog's own label, so colours 9 to 16 show the table values
      // loaded by SetUp.
      if (link.swatch != nullptr) link.swatch->SetBackColor(Label1[colour - 1].BackColor());
      link.box->SetText(text);
      if (link.write_setting) link.write_setting(link.key, text);
    }
  }
  // The dialog closes before the command starts. The local copy of the link supplies the callback,
  // so this step does not depend on link_ after unloading.
  Unload();
  if (link.start_command) link.start_command("SENSYU");
}

// Hands the focus back to the engine window when the dialog unloads, whether by OK or by
// cancelling.
void ColorLStyleSetForm::OnUnload() { FocusEngineWindow(Globals().EngineRoot); }

}  // namespace zelvart
