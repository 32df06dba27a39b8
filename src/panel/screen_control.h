// The screen control file "frm/f<layout number>-Display.txt": per installation (and per layout
// option) the positions, sizes, captions and initial texts of a form's controls, the Enter-key
// order of the header fields ("Cursor") and the tab order ("TabIndex").
//
// Line rules: everything from the first "'" on is a comment; blank lines are skipped; the rest
// is split at ",": 0 key (a layout number, or layout number "-" option digit), 1 form name,
// 2 target ("Cursor", "TabIndex" or a control name), 3 value, 4 Left, 5 Top, 6 Width, 7 Height
// (twips; Width and Height only when greater than 0). A value is a text box's text only while
// the box is empty, else the control's caption. Entries that cannot be applied (a key that is
// not a number, an unknown control, a value for a control without a caption, missing or
// non-numeric positions) are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {
namespace ui {
class Form;
}  // namespace ui

inline constexpr char kScreenControlMissingMessage[] = "画面ｺﾝﾄﾛｰﾙﾌｧｲﾙが存在しません!!";

// "frm/f<N>-Display.txt" in the program folder.
std::string ScreenControlFilePath(const std::string& app_folder, std::int32_t layout_number);

struct ScreenControlResult {
  bool file_found = false;
  // The form's lists: header box numbers joined by "$", control names joined by "$".
  std::string enter_key_order;
  std::string tab_order_list;
  // Entries that matched the form but were skipped, as "line N: reason".
  std::vector<std::string> skipped;
};

// Applies the lines of the file that match the layout number (or the layout number and
// `layout_option`, a digit "1".."7" or "" when none is selected) and the form's name, in file
// order. Each form gets its own lists: applying the file to one form never changes another's.
// When the tab-order list is not empty afterwards, every combo box, button, list box, text box,
// option button and check box of the form loses its tab stop and the listed controls get theirs
// back with tab indices 0, 1, ... A missing file shows "画面ｺﾝﾄﾛｰﾙﾌｧｲﾙが存在しません!!" and its
// path ("環境設定ｴﾗｰ"), once per run of the program, and changes nothing.
ScreenControlResult ApplyScreenControlFile(ui::Form& form, const std::string& app_folder,
                                           std::int32_t layout_number,
                                           std::string_view layout_option);

}  // namespace zelvart
