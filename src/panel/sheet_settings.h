// The command-panel settings the sheet generators read, taken as one plain value per run.
#pragma once

#include <string>
#include <vector>

namespace zelvart {

class ComMenu_Form;
class EndMessageHold;
struct TemplateCheckOnly;

// Tooltip text the panel gives the layout option "7" for the customer whose order sheets sort by
// material text and part name alone.
inline constexpr char kCustomerNameOrderTip[] = "材質・部品名順";

struct SheetSettings {
  int layout_number = 0;                          // installation layout number 0..13
  std::string layout_option;                      // "1".."7" of Option3..Option9, "" when none
  std::string option9_tooltip;                    // tooltip of Option9 (customer exception)
  bool mark_sort_by_name = false;                 // Option2 selected (mark order "1")
  bool by_material = false;                       // Check29
  std::vector<std::string> plating_keywords;      // items of Combo11, in list order
  std::vector<std::string> hole_keywords;         // Combo9
  std::vector<std::string> bevel_keywords;        // Combo10
  std::vector<std::string> shot_keywords;         // Combo12
  std::vector<std::string> roll_bend_keywords;    // Combo13
  std::vector<std::string> dip_plating_keywords;  // Combo14
  std::vector<std::string> bend90_keywords;       // Combo15
  std::vector<std::string> white_keywords;        // Combo16
  std::vector<std::string> bend_keywords;         // Combo17
  std::vector<std::string> scribe_keywords;       // Combo19
  std::vector<std::string> pre_plating_keywords;  // Combo21
  bool use_shot_colour = false;                   // Check24
  int shot_colour = 0;                            // Text22
  bool use_note_colour = false;                   // Check28
  int note_colour = 0;                            // Text50
  bool use_scribe_colour = false;                 // Check31
  int scribe_colour = 0;                          // Text55
  bool show_quantity_total = false;               // Check30
  bool use_outline_colour = false;                // Check17
  int outline_colour = 0;                         // Text8
  bool use_cutout_colour = false;                 // Check16
  int cutout_colour = 0;                          // Text7
  bool rotate_part_sketch = false;                // Check14
  std::string page_direction;                     // Combo6
  std::string output_target = "図面";             // Combo7
  std::string project_name;                       // Text2
  std::string author;                             // Text3
  std::string supplier;                           // Text4
  std::string job_number;                         // Text5
  std::string list_number;                        // Text14
  std::string running_number;                     // Text30
  std::string structure_name;                     // Text15
  std::string delivery_place;                     // Text16
  std::string client;                             // Text17
  std::string work_zone;                          // Text18
  std::string person_in_charge;                   // Text23
  std::string full_scale_by;                      // Text24
  std::string processing_team;                    // Text25
  std::string workbook_name;                      // Text9
  std::string sheet_date;                         // Text10
  std::string detail_number;                      // Text11
  bool name_in_brackets = false;                  // Check20
  std::string name_brackets;                      // Text12
  std::string head_symbol;                        // Text35
  std::string structure_name2;                    // Text34
  std::string member_position;                    // Text45
  std::string order_sheet_number;                 // Text36
  std::string project_number;                     // Text26
  std::string classification;                     // Text27
  std::string lot;                                // Text28
  std::string processing_group;                   // Text29
  std::string classification2;                    // Text31
  std::string remarks;                            // Text42
  std::string product_name;                       // Text44
  bool layout4_extra_item = false;                // Check25
  std::vector<std::string> shear_keywords;        // Combo18
  std::vector<std::string> drill_keywords;        // Combo20 (drilled holes)
  std::string orderer;                            // Text43
  std::string prime_contractor;                   // Text46
  std::string work_area;                          // Text47
  bool export_plates = false;                     // Check27
  std::string plate_export_folder;                // Text41
  std::string inspection;                         // Text48
  std::string company_name;                       // Text49
  std::string engineering_staff;                  // Text51
  std::string project_code;                       // Text52
  std::string procurement;                        // Text53
  std::string distribution;                       // Text54
  std::string item_title;                         // Text37
  std::string list_number2;                       // Text33
  std::string fabrication_place;                  // Text38
  std::string floor_count;                        // Text39
  std::string work_zone2;                         // Text47
  int marking_colour = 0;                         // Check26 / Text40, as the tally takes it
  std::vector<std::string> material_keywords;     // Combo1
  std::vector<std::string> thickness_keywords;    // Combo2
  std::vector<std::string> quantity_keywords;     // Combo3
  std::vector<std::string> part_name_keywords;    // Combo5
  std::vector<std::string> diameter_keywords;     // Combo24
  std::vector<std::string> other_keywords;        // Combo25
  std::string job_number2;                        // Text32
  // The keyword editor's hole diameters ("KeyWord_Form_Text21", split at ","), when its rule is
  // on ("KeyWord_Form_Check2" = "1"); empty when it is off.
  std::vector<std::string> hole_diameters;
  // Where the run's closing message goes: the dispatcher's hold while a spreadsheet hand-off
  // follows the run; null: it is shown at once. Not a panel value.
  EndMessageHold* end_message = nullptr;
  // Set for a run that is only to make the template checks it makes before it draws (the
  // placement's check before its first prompt): the frame says there whether they passed and
  // draws nothing. Not a panel value.
  //
  // A generator is run as it stands for the check, up to the frame, so whatever it does before
  // it hands over to the frame (RunOrderSheet) happens in the check too. Done there it may only
  // be a template check of its own (CheckSheetTemplate) or what the frame's checks need (the
  // row order and page rule its hooks give); anything else it leaves out while this is set: it
  // shows no other box, draws nothing, changes no tally value, panel value or page list (layout
  // 11 looks for no count texts, layout 8 keeps the page lists, layout 13 neither classifies its
  // plates nor pages its groups). The rows' template numbers are read through
  // TemplateParameters::Number, after the frame's checks, never before them.
  TemplateCheckOnly* template_check = nullptr;
};

// Reads the settings from the panel's controls; colour texts that are not whole numbers read 0.
// A run takes them once, when 集計実行's checks pass (RunRecord), and draws from that copy but
// for the header fields (ReadSheetHeaderFields) and the per-plate export
// (ReadPlateExportFields).
SheetSettings SnapshotSheetSettings(const ComMenu_Form& panel);

// Reads into `s` the header fields its sheet prints, as the panel holds them when the sheet is
// drawn: 工事名, 作成者, 日付, 発注先, 工番, 明細番号, ﾘｽﾄNo, 通し番号 and the rest of the header
// table. 工事名 blank then keeps the name 集計実行 checked. 頭記号 and 発注書番号 stay as taken
// for layouts 5 and 7, whose rows and pages they shape.
void ReadSheetHeaderFields(const ComMenu_Form& panel, SheetSettings& s);

// Reads into `s` what the per-plate export of the cut-plate placement takes when the plates are
// placed: DXF出力 (Check27), its folder (Text41) and the outline and cut-out colours.
void ReadPlateExportFields(const ComMenu_Form& panel, SheetSettings& s);

}  // namespace zelvart
