// The command-panel settings the sheet generators read.
#include "sheets/sheet_settings.h"

#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "platform/numbers.h"

namespace zelvart {
namespace {

// The range is checked on the parsed value before it is narrowed to int. Text that does not parse,
// and numbers outside 0 to 255, give 0: "255" stays 255, while "256" and "-1" become 0.
int ColourNumber(const std::string& text) {
  const auto v = platform::ParseInt(text);
  return v && *v >= 0 && *v <= 255 ? static_cast<int>(*v) : 0;
}

}  // namespace

SheetSettings SnapshotSheetSettings(const ComMenu_Form& panel) {
  SheetSettings s;
  // The one setting read from global state and not from the panel, so it must already hold the
  // wanted layout when this is called.
  s.layout_number = Globals().LayoutNumber;
  s.layout_option = panel.LayoutOption();
  s.option9_tooltip = panel.Option9.ToolTipText();
  s.mark_sort_by_name = panel.Option2.Value();
  // A check box counts as on at exactly 1; with another value the setting is off.
  s.by_material = panel.Check29.Value() == 1;
  // The keyword lists take a combo's whole item list, not its current text. Control numbers do not
  // follow the field order, so check each pairing when adding one.
  s.plating_keywords = panel.Combo11.Items();
  s.hole_keywords = panel.Combo9.Items();
  s.bevel_keywords = panel.Combo10.Items();
  s.shot_keywords = panel.Combo12.Items();
  s.roll_bend_keywords = panel.Combo13.Items();
  s.dip_plating_keywords = panel.Combo14.Items();
  s.bend90_keywords = panel.Combo15.Items();
  s.white_keywords = panel.Combo16.Items();
  s.bend_keywords = panel.Combo17.Items();
  s.scribe_keywords = panel.Combo19.Items();
  // Switch and colour number are read independently: the number is filled in even when the switch
  // is off, and 0 may also stand for an unreadable entry, so the number alone does not tell
  // whether to use it.
  s.use_outline_colour = panel.Check17.Value() == 1;
  s.outline_colour = ColourNumber(panel.Text8.Text());
  s.use_cutout_colour = panel.Check16.Value() == 1;
  s.cutout_colour = ColourNumber(panel.Text7.Text());
  s.rotate_part_sketch = panel.Check14.Value() == 1;
  s.page_direction = panel.Combo6.Text();
  s.output_target = panel.Combo7.Text();
  // From here on the entries are passed on as the controls return them, without trimming or
  // checking.
  s.project_name = panel.Text2.Text();
  s.author = panel.Text3.Text();
  s.supplier = panel.Text4.Text();
  s.job_number = panel.Text5.Text();
  s.list_number = panel.Text14.Text();
  s.running_number = panel.Text30.Text();
  s.structure_name = panel.Text15.Text();
  s.delivery_place = panel.Text16.Text();
  s.client = panel.Text17.Text();
  s.work_zone = panel.Text18.Text();
  s.person_in_charge = panel.Text23.Text();
  s.full_scale_by = panel.Text24.Text();
  s.processing_team = panel.Text25.Text();
  s.workbook_name = panel.Text9.Text();
  s.sheet_date = panel.Text10.Text();
  s.detail_number = panel.Text11.Text();
  s.name_in_brackets = panel.Check20.Value() == 1;
  s.name_brackets = panel.Text12.Text();
  s.head_symbol = panel.Text35.Text();
  s.structure_name2 = panel.Text34.Text();
  s.member_position = panel.Text45.Text();
  s.order_sheet_number = panel.Text36.Text();
  s.project_number = panel.Text26.Text();
  s.classification = panel.Text27.Text();
  s.lot = panel.Text28.Text();
  s.processing_group = panel.Text29.Text();
  s.classification2 = panel.Text31.Text();
  s.remarks = panel.Text42.Text();
  s.product_name = panel.Text44.Text();
  s.layout4_extra_item = panel.Check25.Value() == 1;
  return s;
}

}  // namespace zelvart
