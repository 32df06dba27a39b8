// The settings a tally run works with, taken as one plain value at the start of the run.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

// The 22 keyword categories in the order of a keyword set file.
enum class KeywordCategory : int {
  kMaterial = 0,   // 材質, Combo1
  kThickness,      // 板厚, Combo2
  kQuantity,       // 員数, Combo3
  kPartName,       // 部品名, Combo5
  kHole,           // 孔, Combo9
  kBevel,          // 開先, Combo10
  kPlating,        // ﾒｯｷ, Combo11
  kShot,           // ｼｮｯﾄ, Combo12
  kRollBend,       // R曲げ, Combo13
  kDipPlating,     // ﾄﾞﾌﾞﾒｯｷ, Combo14
  kBend90,         // 曲90, Combo15
  kWhite,          // 白, Combo16
  kBend,           // 曲げ, Combo17
  kShear,          // ｼｬｰ, Combo18
  kScribe,         // ｹｶﾞｷ, Combo19
  kDrilledHole,    // ｷﾘ孔, Combo20
  kPrePlating,     // 先ﾒｯｷ, Combo21
  kMemberLabel,    // 部材区分, Combo22
  kMaterialLabel,  // 材質区分, Combo23
  kDiameter,       // φ, Combo24
  kOther,          // その他, Combo25
  kProcessCode,    // 工略号, Combo26
};
inline constexpr std::size_t kKeywordCategoryCount = 22;

// The panel combo box holding each category's list, in category order.
inline constexpr std::array<std::string_view, kKeywordCategoryCount> kKeywordComboNames = {
    "Combo1",  "Combo2",  "Combo3",  "Combo5",  "Combo9",  "Combo10", "Combo11", "Combo12",
    "Combo13", "Combo14", "Combo15", "Combo16", "Combo17", "Combo18", "Combo19", "Combo20",
    "Combo21", "Combo22", "Combo23", "Combo24", "Combo25", "Combo26"};

// A joint tolerance and the number of decimals its distances are rounded to.
struct JointTolerance {
  double value = 0.1;
  int rounding_digits = 2;  // decimals shown in the text plus one
};

// Reads the joint tolerance box's text once for the whole run. An empty, non-numeric, zero or
// negative text gives the default 0.1 (rounded to 2 decimals): a tolerance of 0 or less would
// join nothing. Otherwise the value, and the count of characters after the first "." of the
// trimmed text plus one as rounding digits ("0.1" -> 2, "0.05" -> 3, "1" -> 1).
JointTolerance ParseJointTolerance(std::string_view text);

// Everything the tally reads from the command panel (and the keyword editor's settings-file
// keys), as filled by the panel from its controls. Colour numbers are 1..16, 0 for a figure
// category that is not in use.
struct TallySettings {
  JointTolerance joint_tolerance;  // Text1

  // Figure-category colours; 0 = inactive (unchecked, or its check box out of view).
  int outline_colour = 0;    // Check17 / Text8
  int bolt_hole_colour = 0;  // Check15 / Text6
  int cutout_colour = 0;     // Check16 / Text7
  int bevel_colour = 0;      // Check21 / Text19
  int hole_colour = 0;       // Check22 / Text20
  int plating_colour = 0;    // Check23 / Text21
  int shot_colour = 0;       // Check24 / Text22
  int marking_colour = 0;    // Check26 / Text40
  // Check24 as ticked, whatever its position, and the integer value of Text22 (count texts of
  // layout 11).
  bool use_shot_colour_checked = false;
  int shot_colour_value = 0;

  // Keyword lists in list order, indexed by KeywordCategory.
  std::array<std::vector<std::string>, kKeywordCategoryCount> keywords;
  const std::vector<std::string>& Keywords(KeywordCategory c) const {
    return keywords[static_cast<std::size_t>(c)];
  }
  std::vector<std::string>& Keywords(KeywordCategory c) {
    return keywords[static_cast<std::size_t>(c)];
  }

  bool split_same_shape_by_name = false;  // Check18
  std::string output_target;  // Combo7 text: "図面", "ｴｸｾﾙ", "図面とｴｸｾﾙ"
  int layout_number = 0;      // installation layout number 0..13

  // Part-name bracket rule of layout 10 (keyword editor keys in section "InputData").
  bool bracket_rule_on = false;      // "KeyWord_Form_Check1" reads "1"
  std::string bracket_pair;          // "KeyWord_Form_Text19": first opens, last closes
  bool bracket_single_byte = false;  // "KeyWord_Form_Option17" reads "True"
  bool bracket_double_byte = false;  // "KeyWord_Form_Option18"
  bool bracket_any = false;          // "KeyWord_Form_Option19"
};

}  // namespace zelvart
