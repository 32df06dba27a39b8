// The tally's copy of the panel settings.
#include "panel/tally_snapshot.h"

#include <cmath>

#include "host/globals.h"
#include "host/ini_access.h"
#include "panel/com_menu_form.h"
#include "platform/numbers.h"

namespace zelvart {
namespace {

// Gathers the panel's controls, the global layout number and the bracket-rule keys of the settings
// file into one TallySettings value. Figure colours go through ColourNumber, and all but the
// outline also through CategoryColour, which turns an unused category into 0. Keyword lists are
// copied by index, so the compile-time checks here tie the order of the keyword set's box names to
// the tally's categories.
static_assert(kKeywordSetSize == kKeywordCategoryCount);
// Equal sizes are not enough: two swapped names would file their lists under each other's
// category, so the names are compared position by position.
constexpr bool SameKeywordBoxes() {
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    if (kKeywordSetComboNames[k] != kKeywordComboNames[k]) return false;
  }
  return true;
}
static_assert(SameKeywordBoxes(), "the keyword set file and the tally must agree on the boxes");

// The colour number of a colour box: its whole value when it is 1..16, else 0.
int ColourNumber(const ui::TextBox& box) {
  const double v = platform::Val(box.Text());
  // Written as a negated range so that NaN fails too. "16" gives 16, "17" gives 0, and "2.5" is in
  // range but differs from its floor 2, so it also gives 0.
  if (!(v >= 1 && v <= 16) || v != std::floor(v)) return 0;
  return static_cast<int>(v);
}

// A category counts when its use box is ticked and lies inside the colour frame.
int CategoryColour(const ComMenu_Form& panel, const ui::CheckBox& use, const ui::TextBox& box) {
  if (use.Value() != 1 || use.Left() >= panel.Frame5.Width()) return 0;
  return ColourNumber(box);
}

}  // namespace

int MarkingColourOf(const ComMenu_Form& panel) {
  return CategoryColour(panel, panel.Check26, panel.Text40);
}

TallySettings SnapshotTallySettings(const ComMenu_Form& panel) {
  TallySettings s;
  s.joint_tolerance = ParseJointTolerance(panel.Text1.Text());
  s.outline_colour = panel.Check17.Value() == 1 ? ColourNumber(panel.Text8) : 0;
  s.bolt_hole_colour = CategoryColour(panel, panel.Check15, panel.Text6);
  s.cutout_colour = CategoryColour(panel, panel.Check16, panel.Text7);
  s.bevel_colour = CategoryColour(panel, panel.Check21, panel.Text19);
  s.hole_colour = CategoryColour(panel, panel.Check22, panel.Text20);
  s.plating_colour = CategoryColour(panel, panel.Check23, panel.Text21);
  s.shot_colour = CategoryColour(panel, panel.Check24, panel.Text22);
  s.marking_colour = MarkingColourOf(panel);
  s.use_shot_colour_checked = panel.Check24.Value() == 1;
  // Unlike shot_colour, this value ignores the tick and the 1..16 range: "20.7" gives 20 here and
  // 0 there. The finite and 1e9 tests keep the cast within int, where an out-of-range double would
  // be undefined behaviour.
  const double shot = platform::Val(panel.Text22.Text());
  s.shot_colour_value = std::isfinite(shot) && std::fabs(shot) < 1e9 ? static_cast<int>(shot) : 0;

  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    const auto* box = panel.FindAs<ui::ComboBox>(kKeywordSetComboNames[k]);
    // A box that is not found leaves its own list untouched and does not shift the others.
    if (box != nullptr) s.keywords[k] = box->Items();
  }
  s.split_same_shape_by_name = panel.Check18.Value() == 1;
  s.output_target = panel.Combo7.Text();
  s.layout_number = Globals().LayoutNumber;

  // These flags compare exact text: "1" for the rule, "True" for the options; any other spelling
  // reads as off.
  s.bracket_rule_on = ReadIniValue("InputData", "KeyWord_Form_Check1") == "1";
  s.bracket_pair = ReadIniValue("InputData", "KeyWord_Form_Text19");
  s.bracket_single_byte = ReadIniValue("InputData", "KeyWord_Form_Option17") == "True";
  s.bracket_double_byte = ReadIniValue("InputData", "KeyWord_Form_Option18") == "True";
  s.bracket_any = ReadIniValue("InputData", "KeyWord_Form_Option19") == "True";
  return s;
}

}  // namespace zelvart
