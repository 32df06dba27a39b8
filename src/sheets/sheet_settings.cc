// The command-panel settings the sheet generators read.
#include "sheets/sheet_settings.h"

#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "platform/numbers.h"

namespace zelvart {
namespace {

int ColourNumber(const std::string& text) {
  const auto v = platform::ParseInt(text);
  return v && *v >= 0 && *v <= 255 ? static_cast<int>(*v) : 0;
}

}  // namespace

SheetSettings SnapshotSheetSettings(const ComMenu_Form& panel) {
  SheetSettings s;
  s.layout_number = Globals().LayoutNumber;
  s.layout_option = panel.LayoutOption();
  s.option9_tooltip = panel.Option9.ToolTipText();
  s.mark_sort_by_name = panel.Option2.Value();
  s.by_material = panel.Check29.Value() == 1;
  s.plating_keywords = panel.Combo11.Items();
  s.use_outline_colour = panel.Check17.Value() == 1;
  s.outline_colour = ColourNumber(panel.Text8.Text());
  s.use_cutout_colour = panel.Check16.Value() == 1;
  s.cutout_colour = ColourNumber(panel.Text7.Text());
  s.rotate_part_sketch = panel.Check14.Value() == 1;
  s.page_direction = panel.Combo6.Text();
  s.output_target = panel.Combo7.Text();
  s.project_name = panel.Text2.Text();
  s.author = panel.Text3.Text();
  s.supplier = panel.Text4.Text();
  s.workbook_name = panel.Text9.Text();
  s.sheet_date = panel.Text10.Text();
  s.detail_number = panel.Text11.Text();
  s.name_in_brackets = panel.Check20.Value() == 1;
  s.name_brackets = panel.Text12.Text();
  s.head_symbol = panel.Text35.Text();
  s.order_sheet_number = panel.Text36.Text();
  return s;
}

}  // namespace zelvart
