// The command-panel settings the sheet generators read.
#include "panel/sheet_settings.h"

#include "host/globals.h"
#include "host/ini_access.h"
#include "panel/com_menu_form.h"
#include "panel/tally_snapshot.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

// Copies the panel's boxes into a SheetSettings record, so that the sheet code need not read the
// panel. SnapshotSheetSettings fills the whole record, while ReadSheetHeaderFields and
// ReadPlateExportFields later refresh parts of an existing one. They share their reading code with
// the snapshot: a field read in a shared function can change after the snapshot, and one read only
// in the snapshot keeps its value. Colour text that is not a whole number from 0 to 255 becomes 0,
// as "300" does.
int ColourNumber(const std::string& text) {
  const auto v = platform::ParseInt(text);
  return v && *v >= 0 && *v <= 255 ? static_cast<int>(*v) : 0;
}

// The header fields the sheet prints: every field of the header table but 工事名, and the date
// and the running number. `delimiters`: 頭記号 and 発注書番号 as well.
void ReadHeaderValues(const ComMenu_Form& panel, SheetSettings& s, bool delimiters) {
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
  s.sheet_date = panel.Text10.Text();
  s.detail_number = panel.Text11.Text();
  s.structure_name2 = panel.Text34.Text();
  s.member_position = panel.Text45.Text();
  s.project_number = panel.Text26.Text();
  s.classification = panel.Text27.Text();
  s.lot = panel.Text28.Text();
  s.processing_group = panel.Text29.Text();
  s.classification2 = panel.Text31.Text();
  s.remarks = panel.Text42.Text();
  s.product_name = panel.Text44.Text();
  s.orderer = panel.Text43.Text();
  s.prime_contractor = panel.Text46.Text();
  s.work_area = panel.Text47.Text();
  s.inspection = panel.Text48.Text();
  s.company_name = panel.Text49.Text();
  s.engineering_staff = panel.Text51.Text();
  s.project_code = panel.Text52.Text();
  s.procurement = panel.Text53.Text();
  s.distribution = panel.Text54.Text();
  s.item_title = panel.Text37.Text();
  s.list_number2 = panel.Text33.Text();
  s.fabrication_place = panel.Text38.Text();
  s.floor_count = panel.Text39.Text();
  // Text47 also fills work_area above, so an edit to that box reaches both fields.
  s.work_zone2 = panel.Text47.Text();
  s.job_number2 = panel.Text32.Text();
  // When false, these two fields keep what the record already holds; they are not cleared.
  if (delimiters) {
    s.head_symbol = panel.Text35.Text();
    s.order_sheet_number = panel.Text36.Text();
  }
}

}  // namespace

SheetSettings SnapshotSheetSettings(const ComMenu_Form& panel) {
  SheetSettings s;
  // The layout number comes from the globals, not from the panel. ReadSheetHeaderFields later
  // decides by this copy which header fields it may refresh.
  s.layout_number = Globals().LayoutNumber;
  s.layout_option = panel.LayoutOption();
  s.option9_tooltip = panel.Option9.ToolTipText();
  s.mark_sort_by_name = panel.Option2.Value();
  // Only the value 1 counts as ticked, here and for the other check boxes.
  s.by_material = panel.Check29.Value() == 1;
  // The keyword boxes give their whole item list, not the chosen text; Combo6 and Combo7 below
  // give the text instead.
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
  s.shear_keywords = panel.Combo18.Items();
  s.drill_keywords = panel.Combo20.Items();
  s.pre_plating_keywords = panel.Combo21.Items();
  // The flag and the colour are independent: a ticked box with "300" as its colour gives
  // use_shot_colour true and shot_colour 0.
  s.use_shot_colour = panel.Check24.Value() == 1;
  s.shot_colour = ColourNumber(panel.Text22.Text());
  s.use_note_colour = panel.Check28.Value() == 1;
  s.note_colour = ColourNumber(panel.Text50.Text());
  s.use_scribe_colour = panel.Check31.Value() == 1;
  s.scribe_colour = ColourNumber(panel.Text55.Text());
  s.show_quantity_total = panel.Check30.Value() == 1;
  ReadPlateExportFields(panel, s);
  s.rotate_part_sketch = panel.Check14.Value() == 1;
  s.page_direction = panel.Combo6.Text();
  s.output_target = panel.Combo7.Text();
  // Copied as typed, without trimming. ReadSheetHeaderFields replaces it later only when the box
  // holds more than blanks.
  s.project_name = panel.Text2.Text();
  s.workbook_name = panel.Text9.Text();
  s.name_in_brackets = panel.Check20.Value() == 1;
  s.name_brackets = panel.Text12.Text();
  s.layout4_extra_item = panel.Check25.Value() == 1;
  s.marking_colour = MarkingColourOf(panel);
  s.material_keywords = panel.Combo1.Items();
  s.thickness_keywords = panel.Combo2.Items();
  s.quantity_keywords = panel.Combo3.Items();
  s.part_name_keywords = panel.Combo5.Items();
  s.white_keywords = panel.Combo16.Items();
  s.bend_keywords = panel.Combo17.Items();
  s.diameter_keywords = panel.Combo24.Items();
  s.other_keywords = panel.Combo25.Items();
  // The hole diameters come from the ini file, not from a panel control, and only while the Check2
  // setting is "1". A list "12,14,16" gives three strings; they are neither trimmed nor converted
  // to numbers here.
  if (ReadIniValue("InputData", "KeyWord_Form_Check2") == "1") {
    s.hole_diameters = platform::Split(ReadIniValue("InputData", "KeyWord_Form_Text21"), ",");
  }
  // Passes true for every layout, so the first copy also holds 頭記号 and 発注書番号 for layouts 5 and 7,
  // whose later refresh leaves them out.
  ReadHeaderValues(panel, s, true);
  return s;
}

void ReadSheetHeaderFields(const ComMenu_Form& panel, SheetSettings& s) {
  // Layouts 5 and 7 cut their rows out of the part names between 頭記号 and 発注書番号: the
  // rows and pages the preview showed keep the values the run took.
  ReadHeaderValues(panel, s, s.layout_number != 5 && s.layout_number != 7);
  // 工事名 as 集計実行 checks it: a box emptied since leaves the name that passed the check.
  if (!platform::Trim(panel.Text2.Text()).empty()) s.project_name = panel.Text2.Text();
}

// Overwrites every field it reads, so a second call on a run's record drops the values of the
// first. A setting that must stay fixed for the whole run belongs in SnapshotSheetSettings
// instead.
void ReadPlateExportFields(const ComMenu_Form& panel, SheetSettings& s) {
  s.export_plates = panel.Check27.Value() == 1;
  s.plate_export_folder = panel.Text41.Text();
  s.use_outline_colour = panel.Check17.Value() == 1;
  s.outline_colour = ColourNumber(panel.Text8.Text());
  s.use_cutout_colour = panel.Check16.Value() == 1;
  s.cutout_colour = ColourNumber(panel.Text7.Text());
}

}  // namespace zelvart
