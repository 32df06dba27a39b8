// The installation profile: the layout number file "mykey.dat" and the layout list file
// "mylist.dat" in the program folder, and their readers.
//
// "mykey.dat": every non-empty line is a whole number; the last one is the layout number.
// "mylist.dat": one line per layout number, fields separated by "$": 0 the layout number,
// 1 display names of the sheet templates (","), 2 their file names in "frm" without ".zrw" (","),
// 3 caption renames ("key=value", ","), 4 the output kinds (digits "0" 図面, "1" ｴｸｾﾙ,
// "2" 図面とｴｸｾﾙ). Empty lines are skipped; the first line of a layout number is the one used;
// missing trailing fields read as empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

inline constexpr char kLayoutNumberFileName[] = "mykey.dat";
inline constexpr char kLayoutListFileName[] = "mylist.dat";
inline constexpr char kProfileErrorTitle[] = "環境設定ｴﾗｰ";
// The layout numbers an installation may have.
inline constexpr std::int32_t kLowestLayout = 0;
inline constexpr std::int32_t kHighestLayout = 13;

struct LayoutNumberRead {
  std::int32_t number = 0;
  // Empty when the file held a valid number; otherwise why the number fell back to 0.
  std::string error;
};
// Reads "mykey.dat" of the program folder. A missing or unreadable file, one without a number,
// a non-empty line that is not a whole number, or a number outside 0..13 gives layout number 0
// and an error text naming the file (and the number or line).
LayoutNumberRead ReadLayoutNumberFile(const std::string& app_folder);

// Faults of "mylist.dat" (missing file, a line whose layout number is not a whole number), as
// message lines; empty when the file is sound. Lines for other layouts are checked too.
std::vector<std::string> CheckLayoutListFile(const std::string& app_folder);

// Why the layout's line of "mylist.dat" cannot serve a run, naming the file and the layout
// number: the file is missing, it has no line for the layout, or the line's output kinds are
// not digits "0".."2". Empty when the line serves.
std::string CheckLayoutLine(const std::string& app_folder, std::int32_t layout_number);

// What a message shows in place of a value that is no text.
inline constexpr char kNoTextShown[] = "(文字ﾃﾞｰﾀではありません)";

// A value from a profile file as a message shows it: at most 80 characters, then "…";
// kNoTextShown for a value holding control characters or bytes that did not decode.
std::string ShownProfileValue(std::string_view value);

// Re-reads "mykey.dat" into Globals().LayoutNumber (0 when it has no valid number), then reads
// template entry n of the layout's line of "mylist.dat": the trimmed display name and template
// name. True when both are not empty.
bool ReadLayoutListEntry(std::string& display_name, std::string& template_name, int n);

// The value of the first caption rename of the layout's line whose item contains key & "="
// (the text after the item's first "=", at most 255 characters, trimmed); "" when none.
std::string GetLayoutLabel(std::int32_t layout_number, std::string_view key);

// The output-kinds field of the layout's line, trimmed, when it is a number; "" otherwise.
std::string GetLayoutOutputKinds(std::int32_t layout_number);

// The items of Combo7 for the kinds: "0" 図面, "1" ｴｸｾﾙ, "2" 図面とｴｸｾﾙ, left to right;
// other characters add nothing, a repeated digit adds its item again.
std::vector<std::string> OutputTargetItems(std::string_view kinds);

}  // namespace zelvart
