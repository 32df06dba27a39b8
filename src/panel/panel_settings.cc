// The panel's settings handlers (each change is written to the settings file at once), the
// joint tolerance check, the colour filter and the restore rules of the settings file.
#include <algorithm>
#include <optional>

#include "engine/runtime/engine_host.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "panel/com_menu_form.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

constexpr char kSection[] = "InputData";

// The state number a settings-file value stands for ("1" -> 1); nullopt when empty.
std::optional<int> StateOf(const std::string& value) {
  // An empty value gives no state, so the restore leaves the box as it is instead of clearing it.
  if (value.empty()) return std::nullopt;
  return static_cast<int>(platform::Val(value));
}

}  // namespace

// Accepts 1 to 16 in plain decimal form only. The comparison with the number written back refuses
// "07" even if it parses as 7, which matters because SetColorSwatch compares the text literally.
bool IsColourNumber(std::string_view text) {
  const std::optional<std::int64_t> n = platform::ParseInt(text);
  return n && *n >= 1 && *n <= 16 && text == std::to_string(*n);
}

bool OffersChoice(const std::vector<std::string>& offered, std::string_view remembered) {
  return std::find(offered.begin(), offered.end(), remembered) != offered.end();
}

void ComMenu_Form::WriteSetting(std::string_view key, std::string_view value) {
  WriteIniValueOrReport(kSection, key, value);
}

// The colour number itself is the index into ColourTable, so "16" needs entry 16 to exist. A text
// that is none of the sixteen numbers leaves the swatch with its present colour.
void ComMenu_Form::SetColorSwatch(ui::Control& swatch, std::string_view colour_text) {
  static const char* const kNumbers[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                         "9", "10", "11", "12", "13", "14", "15", "16"};
  for (int n = 1; n <= 16; ++n) {
    if (colour_text == kNumbers[n - 1]) {
      swatch.SetBackColor(Globals().ColourTable[static_cast<std::size_t>(n)]);
      return;
    }
  }
}

// Ties each category code to its settings key, text box and swatch. The pointers lead to this
// form's own controls, so the table must not outlive the form.
std::array<ComMenu_Form::ColourCategory, 10> ComMenu_Form::ColourCategories() {
  return {{{"2", "zText6", &Text6, &LBolt},
           {"3", "zText7", &Text7, &LHole},
           {"4", "zText8", &Text8, &LGaikei},
           {"5", "zText19", &Text19, &LKaisaki},
           {"6", "zText20", &Text20, &Label7},
           {"7", "zText21", &Text21, &Label18},
           {"8", "zText22", &Text22, &Label19},
           {"9", "zText40", &Text40, &Label34},
           {"10", "zText50", &Text50, &Label40},
           {"11", "zText55", &Text55, &Label49}}};
}

void ComMenu_Form::WireSettingsHandlers() {
  for (ui::CheckBox* box : {&Check14, &Check15, &Check16, &Check20, &Check21, &Check22, &Check23,
                            &Check24, &Check26, &Check28, &Check31}) {
    box->OnClick([this, box] { UseBoxClicked(*box); });
  }
  Check17.OnClick([this] {
    if (PanelLive != -1) return;
    if (Check17.Value() == 0) Check17.SetValue(1);  // the outline colour cannot be switched off
    app().loop().Pump();
    WriteSetting("zCheck17", std::to_string(Check17.Value()));
  });
  Combo6.OnClick([this] {
    if (PanelLive != -1) return;
    WriteSetting("SakuzuDirect", std::to_string(Combo6.ListIndex()));
    FocusEngineWindow();
  });
  Combo7.OnClick([this] {
    if (PanelLive != -1) return;
    WriteSetting("OutPutDist", Combo7.Text());
  });
  // Option1 and Option2 write the same key with mirrored values: Option1 on or Option2 off gives
  // "0", the reverse gives "1". Both handlers must keep this agreement, since the restore reads a
  // single value.
  Option1.OnClick([this] {
    if (PanelLive != -1) return;
    WriteSetting("MarkSort", Option1.Value() ? "0" : "1");
    FocusNextField("Text1");
    app().loop().Pump();
    FocusEngineWindow();
  });
  Option2.OnClick([this] {
    if (PanelLive != -1) return;
    WriteSetting("MarkSort", Option2.Value() ? "1" : "0");
    FocusNextField("Text1");
    app().loop().Pump();
    FocusEngineWindow();
  });
  for (ui::OptionButton* o : LayoutOptions()) {
    o->OnClick([this, o] { LayoutOptionClicked(*o); });
  }
  Text1.OnLostFocus([this] { Text1_LostFocus(); });
  for (const ColourCategory& c : ColourCategories()) {
    // The table is a temporary that ends with the loop, while the handlers run later. They
    // therefore capture the box pointer and not the entry c.
    ui::TextBox* box = c.box;
    // One field serves all ten boxes: it is overwritten at each focus gain, so it holds the text
    // of the box being edited.
    box->OnGotFocus([this, box] { colour_before_edit_ = box->Text(); });
    box->OnLostFocus([this, box] {
      if (IsColourNumber(platform::Trim(box->Text()))) return;
      // The text from before the edit comes back if it was a colour number, otherwise "1". With
      // "5" before and "17" typed, the box returns to "5". The text is put right before the
      // message box opens.
      box->SetText(IsColourNumber(colour_before_edit_) ? colour_before_edit_ : "1");
      app().MsgBox(kColourNumberMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    });
  }
  Check13.OnClick([this] { Check13_Click(); });
  for (ui::CheckBox* box : FilterBoxes()) box->OnClick([this, box] { FilterBoxClicked(*box); });
  Command4.OnClick([this] { Command4_Click(); });
}

// The settings key is the control's name behind a "z", as in "zCheck14", and
// ApplySettingsFileValues builds the same key. Renaming a box would lose its stored state.
void ComMenu_Form::UseBoxClicked(ui::CheckBox& box) {
  if (PanelLive != -1) return;
  WriteSetting("z" + box.Name(), box.Value() == 1 ? "1" : "0");
}

void ComMenu_Form::LayoutOptionClicked(ui::OptionButton& option) {
  if (PanelLive != -1) return;
  if (!CatchUpTick()) return;
  // The tick just run put the opened drawing's option back: the one clicked goes over it (its
  // own click runs this handler again).
  if (!option.Value()) {
    option.SetValue(true);
    return;
  }
  if (&option == &Option4 || &option == &Option5) {
    Frame3.SetHeight(1340);
    Frame3.SetBackColor(ui::kSystemButtonFace);
  }
  ApplyScreenControlFile();
  // Every option is written, not just the clicked one. The restore takes the first "True" it
  // finds, so a "True" left from the former choice could win over the new one.
  for (ui::OptionButton* o : LayoutOptions()) {
    WriteSetting("z" + o->Name(), o->Value() ? "True" : "False");
  }
  FocusNextField("Text1");
}

// Zero is refused and the upper limit itself is allowed. These are the bounds Text1_LostFocus
// applies before writing, so a value it stores is accepted again at the restore.
bool JointToleranceUsable(std::string_view setting) {
  const std::optional<double> value = platform::ParseDouble(setting);
  return value && *value > 0 && *value <= kLargestJointTolerance;
}

void ComMenu_Form::Text1_LostFocus() {
  const std::string text = Text1.Text();
  const std::optional<double> value = platform::ParseDouble(text);
  // Zero passes this test on purpose, because it has its own message below. In both refusals the
  // focus returns to the box and nothing is written, so the settings file keeps the last good
  // value.
  if (!value || *value < 0 || *value > kLargestJointTolerance) {
    app().MsgBox(kToleranceInvalidMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    Text1.SetFocus();
    return;
  }
  if (*value == 0) {
    app().MsgBox(kToleranceZeroMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    Text1.SetFocus();
    return;
  }
  WriteSetting("AllowValue", text);
}

void ComMenu_Form::Check13_Click() {
  const bool show = Check13.Value() != 1;
  for (ui::CheckBox* box : FilterBoxes()) box->SetVisible(show);
  Command4.SetVisible(show);
}

void ComMenu_Form::FilterBoxClicked(ui::CheckBox& box) {
  box.SetCaption(box.Value() == 1 ? "○" : "");
  if (PanelLive == -1) Command8.SetFocus();
}

void ComMenu_Form::Command4_Click() {
  // While PanelLive is 0, a FilterBoxClicked set off by SetValue still updates the mark in the
  // caption but does not pull the focus to Command8 for each box.
  PanelLive = 0;
  for (ui::CheckBox* box : FilterBoxes()) box->SetValue(1);
  PanelLive = -1;
}

// Setting the controls can run their click handlers, which write to the settings file only while
// PanelLive is -1. A stored value that is missing or unusable either leaves the control alone or
// selects a default, depending on the setting.
void ComMenu_Form::ApplySettingsFileValues() {
  const std::array<ColourCategory, 10> kColours = ColourCategories();
  for (const ColourCategory& c : kColours) {
    // Only a colour number is taken: any other value would switch its category off unseen.
    const std::string value = platform::Trim(ReadIniValue(kSection, c.key));
    if (IsColourNumber(value)) c.box->SetText(value);
  }
  app().loop().Pump();
  // The swatches follow the text in the boxes, not the values read, so a category whose stored
  // value was refused still shows the colour of its box.
  for (const ColourCategory& c : kColours) SetColorSwatch(*c.swatch, c.box->Text());

  for (ui::CheckBox* box : {&Check14, &Check15, &Check16, &Check17, &Check20, &Check21, &Check22,
                            &Check23, &Check24, &Check26, &Check28, &Check31}) {
    // These two boxes take their stored state only when they can be used at this moment, so their
    // visibility and enabling must be settled before this runs.
    if ((box == &Check28 || box == &Check31) && !(box->Visible() && box->Enabled())) continue;
    if (std::optional<int> state = StateOf(ReadIniValue(kSection, "z" + box->Name()))) {
      box->SetValue(*state);
    }
  }

  const std::string tolerance = ReadIniValue(kSection, "AllowValue");
  if (JointToleranceUsable(tolerance)) Text1.SetText(tolerance);

  // Only "1" selects Option2; a missing or different value selects Option1.
  if (ReadIniValue(kSection, "MarkSort") == "1") {
    Option2.SetValue(true);
  } else {
    Option1.SetValue(true);
  }

  const std::string direction = ReadIniValue(kSection, "SakuzuDirect");
  // Mapping to fixed indexes keeps a damaged setting from selecting an entry that does not exist:
  // "7" gives 0.
  Combo6.SetListIndex(direction == "2" ? 2 : direction == "1" ? 1 : 0);

  const std::string target = ReadIniValue(kSection, "OutPutDist");
  const bool drawing = target.find("図面") != std::string::npos;
  const bool sheet = target.find("ｴｸｾﾙ") != std::string::npos;
  // The combined choice contains both words, so it has to be tested before the single ones. The
  // item is then looked up by its text, and a choice the list does not offer leaves Combo7
  // unchanged.
  const char* wanted = drawing && sheet ? "図面とｴｸｾﾙ" : drawing ? "図面" : sheet ? "ｴｸｾﾙ" : "";
  if (OffersChoice(Combo7.Items(), wanted)) Combo7.SetListIndex(Combo7.FindItem(wanted));

  // The first of "zOption4".."zOption9" that is "True" names the option; none names "1".
  const std::vector<ui::OptionButton*> options = LayoutOptions();
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < options.size(); ++i) {
    if (ReadIniValue(kSection, "z" + options[i]->Name()) == "True") {
      chosen = i;
      break;
    }
  }
  // Choices are numbered from 1 and the options from 0, so index 3 is looked up as "4". A
  // remembered option that is not offered gives way to the first one.
  if (!OffersChoice(OfferedLayoutOptions(), std::to_string(chosen + 1))) chosen = 0;
  options[chosen]->SetValue(true);
}

}  // namespace zelvart
