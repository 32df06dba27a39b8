// Text and cell helpers shared by the parts list and every order-sheet layout: blank trimming of
// both widths, digits of both widths, the cell list, bracket and delimiter extraction, mark
// prefixes and consecutive marks, plating kinds and code-number increments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

// A half-width or full-width digit (0..9).
bool IsAnyDigit(char32_t c);
// The digit's value 0..9; -1 for any other character.
int DigitValue(char32_t c);
// A half-width or full-width blank.
bool IsAnyBlank(char32_t c);
// Removes half-width and full-width blanks at both ends.
std::string TrimBlanks(std::string_view text);

// Replaces each of `separators` (ASCII signs "!" to "~") in `text` by its full-width form, so a
// value written into a format is never split by its readers where the format splits. Each format
// names the signs it splits at and no others: every other character stays as typed.
std::string MakeSeparatorsSafe(std::string_view text, std::string_view separators);

// Where the spreadsheet hand-off splits its cell list: records at "&", fields at ",".
inline constexpr std::string_view kCellSeparators = "&,";

// A keyword list searched in texts without regard to character width: the keywords are widened
// once, and empty keywords are dropped (they never match).
class KeywordMatcher {
 public:
  explicit KeywordMatcher(const std::vector<std::string>& keywords);
  // Whether `text`, blank-trimmed and widened, holds one of the keywords (a blank text holds
  // none).
  bool Matches(std::string_view text) const;
  bool Empty() const { return wide_.empty(); }
  // `text` blank-trimmed and widened, the form the keywords are sought in.
  static std::string Widen(std::string_view text);
  // The first keyword of the list (widened) that a widened text holds, with the byte offset where
  // it begins; null when none does.
  const std::string* FindIn(std::string_view wide, std::size_t& at) const;
  // The keywords as sought (widened; empty ones left out).
  const std::vector<std::string>& Keywords() const { return wide_; }

 private:
  std::vector<std::string> wide_;
};

// One spreadsheet cell of a sheet run.
struct Cell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::string text;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The cells a sheet run hands to the spreadsheet, in the order they were added. Records are kept
// whole, so a text holding "&" or "," stays one cell.
class CellList {
 public:
  // Appends one record.
  void AppendCell(std::int32_t row, std::int32_t column, std::string text);
  const std::vector<Cell>& Cells() const { return cells_; }
  bool Empty() const { return cells_.empty(); }
  void Clear() { cells_.clear(); }
  // The records as lines "row,column,text", the text with the cell separators made safe.
  std::vector<std::string> Lines() const;
  // The joined form "row,column,text&row,column,text" of the same safe lines.
  std::string ToText() const;

 private:
  std::vector<Cell> cells_;
};

// The part of `text` between the first opening and the first closing bracket of `pair` (blanks
// in the pair are dropped; it must then be two characters), compared width-insensitively; the
// text unchanged when the pair is not two characters, a bracket is missing, or the closing one
// does not come after the opening one.
std::string TextBetweenBrackets(std::string_view text, std::string_view pair);

// The label without its trailing run of digits and points ("." or "．"); "" when the label does
// not end in such a character. "PL12" -> "PL", "FB-9" -> "FB-", "12" -> "".
std::string MarkPrefix(std::string_view label);

// Everything after the first opening parenthesis ("（" or "(") without the closing ones; "" when
// there is none. "A(B)C" -> "BC".
std::string TextInWideParens(std::string_view text);

// Whether `text` holds the mark's prefix with the mark's last number, or with that number plus
// one (the mark "G12" matches "G12", "G13", "G123"). A mark without digits matches nothing.
// Numbers of any length are handled as decimal text.
bool HasConsecutiveMark(std::string_view mark, std::string_view text);

// The value between the first start delimiter (default: the first colon) and the last end
// delimiter (default: the end), both compared in full width, with parentheses dropped, in half
// width.
std::string ValueBetweenDelimiters(std::string_view text, std::string_view start_delimiter,
                                   std::string_view end_delimiter);

// The plating kind of a plate from the texts wholly inside it, in their order: "1" for
// "組立メッキ", "2" for "単品メッキ", "3" for "現場メッキ" (half-width forms match), "0" when no
// text names one. Ids that no longer name a live element are skipped.
std::string GetPlatingKind(const engine::EngineDocument& doc, const PlateRecord& plate);

// The text's last number advanced by `step`: a whole text that reads as a number without a minus
// sign becomes its nearest whole (half to even) + step; otherwise the last run of digits is
// replaced by its value + step (leading zeros lost, in half-width digits). Unchanged for step 0,
// for a text without digits, and for a digit run too long to count (more than 18 digits).
std::string IncrementCodeNumber(std::string_view text, std::int32_t step);

}  // namespace zelvart
