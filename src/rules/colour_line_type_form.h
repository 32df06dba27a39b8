// The figure-category colour and line-type dialog ColorLStyleSetForm: in line mode (code "1")
// the colour and line type that "SENSYU" applies, in category mode (codes "2" to "11") the
// colour number of one figure category; every OK ends by starting "SENSYU".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

// What the dialog needs of the command panel for one opening.
struct ColourDialogLink {
  // "1" line mode, "2" to "11" a figure category; another code sets no category.
  std::string code;
  // For "2" to "11": the category's colour box, swatch and settings key on the panel.
  ui::TextBox* box = nullptr;
  ui::Control* swatch = nullptr;
  std::string key;
  // Writes a settings key (the panel reports a failed write).
  std::function<void(std::string_view key, std::string_view value)> write_setting;
  // Starts an engine command by name.
  std::function<void(std::string_view command)> start_command;
};

// The category label the dialog shows for a code; "" for a code that is not a category.
std::string_view ColourCategoryLabel(std::string_view code);

class ColorLStyleSetForm : public ui::Form {
 public:
  explicit ColorLStyleSetForm(ui::App& app);

  // Takes the code and the panel's side for this opening, sets the dialog up (anew when it is
  // open already) and shows it owned by the engine window.
  void Open(ColourDialogLink link);

  // The option of colour 1..16 and of line type 1..8.
  ui::OptionButton& ColourOption(int colour) const { return *colour_options_[colour - 1]; }
  ui::OptionButton& LineTypeOption(int type) const { return *line_type_options_[type - 1]; }
  // The selected colour (1..16) and line type (1..8); 0 when none.
  int SelectedColour() const;
  int SelectedLineType() const;

  ui::Label& Label13 = Add<ui::Label>("Label13");
  ui::Frame& Frame3 = Add<ui::Frame>("Frame3");  // < 色 >
  ui::Frame& Frame1 = Add<ui::Frame>("Frame1");  // < 線種 >
  ui::Frame& Frame4 = Add<ui::Frame>("Frame4", &Frame1);
  ui::ControlArray<ui::Label> Label1 = AddArray<ui::Label>("Label1", 16, &Frame3);
  ui::ControlArray<ui::Label> Label2 = AddArray<ui::Label>("Label2", 8, &Frame1);
  ui::ControlArray<ui::Line> Line1 = AddArray<ui::Line>("Line1", 8, &Frame1);
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK
  ui::Button& Command2 = Add<ui::Button>("Command2");  // ｷｬﾝｾﾙ

 protected:
  void OnUnload() override;

 private:
  void SetDesignValues();
  void SetUp();
  void Command1_Click();

  ColourDialogLink link_;
  std::array<ui::OptionButton*, 16> colour_options_{};
  std::array<ui::OptionButton*, 8> line_type_options_{};
};

}  // namespace zelvart
