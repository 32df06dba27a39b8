// Text and cell helpers shared by the sheet generators.
#include "sheets/sheet_text.h"

#include <cmath>
#include <cstddef>

#include "engine/element.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

using platform::FromCodePoints;
using platform::ToCodePoints;

// Adds one to a decimal number written in half-width digits.
std::string IncrementDecimal(std::string digits) {
  // Carries by hand on the text, so the length is not bound by an integer type: in "129" the last
  // 9 turns to 0, then the 2 becomes 3, giving "130".
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
    digits[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  // Every digit was a 9 and is now 0, so "99" arrives as "00" and leaves as "100".
  if (i < 0) return "1" + digits;
  ++digits[static_cast<std::size_t>(i)];
  return digits;
}

// Half-width digits of a run of digits of either width, without leading zeros ("0" for zeros).
std::string PlainDecimal(std::u32string_view run) {
  std::string out;
  for (char32_t c : run) {
    const int v = DigitValue(c);
    // Zeros are skipped only while nothing has been written, so "007" gives "7" but "100" keeps
    // its zeros. The run must hold digits only, as DigitValue's -1 is not caught here.
    if (out.empty() && v == 0) continue;
    out.push_back(static_cast<char>('0' + v));
  }
  return out.empty() ? "0" : out;
}

bool IsPoint(char32_t c) { return c == U'.' || c == U'．'; }

}  // namespace

bool IsAnyDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９'); }

int DigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  return -1;
}

bool IsAnyBlank(char32_t c) { return c == U' ' || c == U'　'; }

std::string TrimBlanks(std::string_view text) {
  // Works on code points because the full-width blank takes several bytes, which a bytewise trim
  // could not test as one character.
  std::u32string cps = ToCodePoints(text);
  std::size_t b = 0;
  std::size_t e = cps.size();
  while (b < e && IsAnyBlank(cps[b])) ++b;
  while (e > b && IsAnyBlank(cps[e - 1])) --e;
  return FromCodePoints(std::u32string_view(cps).substr(b, e - b));
}

std::string MakeSeparatorsSafe(std::string_view text, std::string_view separators) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A byte of a multi-byte character is never an ASCII sign, so it is copied as it stands.
    if (c < '!' || c > '~' || separators.find(c) == std::string_view::npos) {
      // Bytes of multi-byte characters land here whether char is signed or not: they are either
      // negative, thus below "!", or above "~".
      out.push_back(c);
      continue;
    }
    // "!" to "~" have their full-width forms at U+FF01 to U+FF5E, in the same order.
    out += FromCodePoints(std::u32string(1, U'\uFF01' + static_cast<char32_t>(c - '!')));
  }
  return out;
}

KeywordMatcher::KeywordMatcher(const std::vector<std::string>& keywords) {
  for (const std::string& k : keywords) {
    // An empty keyword would be found at offset 0 of every text. The list order is kept, since
    // FindIn gives earlier keywords precedence.
    if (!k.empty()) wide_.push_back(platform::ToFullWidth(k));
  }
}

bool KeywordMatcher::Matches(std::string_view text) const {
  if (wide_.empty()) return false;
  std::size_t at = 0;
  return FindIn(Widen(text), at) != nullptr;
}

std::string KeywordMatcher::Widen(std::string_view text) {
  return platform::ToFullWidth(TrimBlanks(text));
}

// Expects `wide` to come from Widen. The list order decides, not the position in the text: with
// keywords "B", "A" the text "AB" yields "B". The pointer refers into this matcher, so it must not
// outlive it; `at` is meaningful only when the result is not null.
const std::string* KeywordMatcher::FindIn(std::string_view wide, std::size_t& at) const {
  if (wide.empty()) return nullptr;
  for (const std::string& k : wide_) {
    at = wide.find(k);
    if (at != std::string_view::npos) return &k;
  }
  return nullptr;
}

void CellList::AppendCell(std::int32_t row, std::int32_t column, std::string text) {
  // The text is stored as given; separators are replaced only in Lines(), so Cells() still shows
  // the original characters.
  cells_.push_back(Cell{row, column, std::move(text)});
}

std::vector<std::string> CellList::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(cells_.size());
  for (const Cell& c : cells_) {
    // Row 1, column 2 with the text "a&b" becomes "1,2,a＆b", so the only "," left are the two
    // field separators.
    lines.push_back(std::to_string(c.row) + "," + std::to_string(c.column) + "," +
                    MakeSeparatorsSafe(c.text, kCellSeparators));
  }
  return lines;
}

std::string CellList::ToText() const { return platform::Join(Lines(), "&"); }

std::string TextBetweenBrackets(std::string_view text, std::string_view pair) {
  std::u32string brackets;
  for (char32_t c : ToCodePoints(pair)) {
    if (!IsAnyBlank(c)) brackets.push_back(c);
  }
  // Counted after the blanks are dropped, so "( )" is a valid pair.
  if (brackets.size() != 2) return std::string(text);
  const std::u32string open =
      ToCodePoints(platform::ToFullWidth(FromCodePoints(brackets.substr(0, 1))));
  const std::u32string close =
      ToCodePoints(platform::ToFullWidth(FromCodePoints(brackets.substr(1, 1))));
  const std::u32string cps = ToCodePoints(text);
  std::size_t open_at = std::u32string::npos;
  std::size_t close_at = std::u32string::npos;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // Each character is widened on its own so that i remains an index into the original text, from
    // which the result is cut with its widths unchanged.
    const std::u32string wide =
        ToCodePoints(platform::ToFullWidth(FromCodePoints(std::u32string(1, cps[i]))));
    if (open_at == std::u32string::npos && wide == open) open_at = i;
    if (close_at == std::u32string::npos && wide == close) close_at = i;
  }
  // The first bracket of each sort counts, so "a)b(c)" comes back whole: the closing one is at 1,
  // the opening one at 3. A pair of two equal characters also ends here, as both positions
  // coincide.
  if (open_at == std::u32string::npos || close_at == std::u32string::npos || close_at <= open_at) {
    return std::string(text);
  }
  return FromCodePoints(std::u32string_view(cps).substr(open_at + 1, close_at - open_at - 1));
}

std::string MarkPrefix(std::string_view label) {
  const std::u32string cps = ToCodePoints(label);
  std::size_t start = cps.size();
  while (start > 0 && (IsAnyDigit(cps[start - 1]) || IsPoint(cps[start - 1]))) --start;
  if (start == cps.size()) return "";
  return FromCodePoints(std::u32string_view(cps).substr(0, start));
}

std::string TextInWideParens(std::string_view text) {
  const std::u32string cps = ToCodePoints(text);
  std::size_t i = 0;
  while (i < cps.size() && cps[i] != U'（' && cps[i] != U'(') ++i;
  if (i == cps.size()) return "";
  std::u32string out;
  for (++i; i < cps.size(); ++i) {
    // Further opening parentheses are kept: "A(B(C)D" gives "B(CD".
    if (cps[i] != U'）' && cps[i] != U')') out.push_back(cps[i]);
  }
  return FromCodePoints(out);
}

bool HasConsecutiveMark(std::string_view mark, std::string_view text) {
  const std::u32string cps = ToCodePoints(mark);
  // Characters after the last digit run are ignored, so "G12a" is sought like "G12".
  std::size_t end = cps.size();
  while (end > 0 && !IsAnyDigit(cps[end - 1])) --end;
  if (end == 0) return false;
  std::size_t start = end;
  while (start > 0 && IsAnyDigit(cps[start - 1])) --start;
  const std::string prefix = FromCodePoints(std::u32string_view(cps).substr(0, start));
  // Leading zeros go and digits become half-width before the search: "G09" is sought as "G9" and
  // "G10". The prefix keeps its own width.
  const std::string number = PlainDecimal(std::u32string_view(cps).substr(start, end - start));
  const std::string a = prefix + number;
  const std::string b = prefix + IncrementDecimal(number);
  return text.find(b) != std::string_view::npos || text.find(a) != std::string_view::npos;
}

std::string ValueBetweenDelimiters(std::string_view text, std::string_view start_delimiter,
                                   std::string_view end_delimiter) {
  const std::u32string t = ToCodePoints(platform::ToFullWidth(text));
  const std::u32string sd = ToCodePoints(platform::ToFullWidth(start_delimiter));
  const std::u32string ed = ToCodePoints(platform::ToFullWidth(end_delimiter));
  if (t.empty()) return "";
  const std::size_t last = t.size() - 1;
  std::size_t start = 0;
  // An empty delimiter would be found at position 0, so it is treated as absent and the colon rule
  // applies, as it does for a delimiter that is not found.
  const std::size_t s_at = sd.empty() ? std::u32string::npos : t.find(sd);
  if (s_at != std::u32string::npos) {
    start = s_at + sd.size();
  } else {
    const std::size_t colon = t.find(U'：');
    if (colon != std::u32string::npos) start = colon + 1;
  }
  const std::size_t e_at = ed.empty() ? std::u32string::npos : t.rfind(ed);
  std::ptrdiff_t end = static_cast<std::ptrdiff_t>(last);
  // Signed, because an end delimiter at position 0 makes this -1.
  if (e_at != std::u32string::npos) end = static_cast<std::ptrdiff_t>(e_at) - 1;
  // An end before the start is dropped and the value runs to the end of the text: "a:b" with start
  // ":" and end "a" gives "b".
  if (static_cast<std::ptrdiff_t>(start) > end) end = static_cast<std::ptrdiff_t>(last);
  std::u32string out;
  // When the start delimiter closes the text, start is one past the last character and the result
  // is empty.
  for (std::size_t i = start; static_cast<std::ptrdiff_t>(i) <= end && i < t.size(); ++i) {
    if (t[i] != U'（' && t[i] != U'）') out.push_back(t[i]);
  }
  return platform::ToHalfWidth(FromCodePoints(out));
}

std::string GetPlatingKind(const engine::EngineDocument& doc, const PlateRecord& plate) {
  for (std::int32_t id : plate.ContainedElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    const std::string wide = platform::ToFullWidth(el->TextString());
    // The first text naming a kind decides; within one text the order of these three tests does.
    if (wide.find("組立メッキ") != std::string::npos) return "1";
    if (wide.find("単品メッキ") != std::string::npos) return "2";
    if (wide.find("現場メッキ") != std::string::npos) return "3";
  }
  return "0";
}

std::string IncrementCodeNumber(std::string_view text, std::int32_t step) {
  if (step == 0) return std::string(text);
  const std::string trimmed = platform::Trim(text);
  // A whole number: optional "+", digits with an optional decimal point.
  bool numeric = !trimmed.empty();
  // Needed because "+" or "." alone passes the character check without being a number.
  bool digits_seen = false;
  bool point_seen = false;
  for (std::size_t i = 0; numeric && i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (c >= '0' && c <= '9') {
      digits_seen = true;
    } else if (c == '.' && !point_seen) {
      point_seen = true;
    } else if (!(c == '+' && i == 0)) {
      // A minus sign, a letter or a full-width digit sends the text to the digit-run path below,
      // where "-5" with step 1 becomes "-6".
      numeric = false;
    }
  }
  if (numeric && digits_seen && trimmed.size() <= 30) {
    // "2.5" with step 1 rounds to 2 and gives 3; "3.5" rounds to 4 and gives 5.
    const double value = platform::RoundHalfEven(platform::Val(trimmed));
    return platform::FormatNumber(value + step);
  }
  const std::u32string cps = ToCodePoints(text);
  std::size_t end = cps.size();
  while (end > 0 && !IsAnyDigit(cps[end - 1])) --end;
  if (end == 0) return std::string(text);
  std::size_t start = end;
  while (start > 0 && IsAnyDigit(cps[start - 1])) --start;
  // Eighteen digits plus a 32-bit step always fit in 64 bits, so the sum below cannot overflow.
  if (end - start > 18) return std::string(text);
  std::int64_t value = 0;
  for (std::size_t i = start; i < end; ++i) value = value * 10 + DigitValue(cps[i]);
  // What surrounds the run is kept, blanks included: "A09-B" with step 1 becomes "A10-B".
  return FromCodePoints(std::u32string_view(cps).substr(0, start)) + std::to_string(value + step) +
         FromCodePoints(std::u32string_view(cps).substr(end));
}

}  // namespace zelvart
