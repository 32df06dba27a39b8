// Keyword text parsers: thickness, count, material, the count-next-to-keyword test, part-name
// stripping, labelled part names and the three numbers of a date text.
//
// Keyword lists are tried in list order; comparisons are exact and case-sensitive once text and
// keyword are in one width form (half width for numbers, full width for names). Reading next to
// a keyword always reads the characters beside its occurrence in the text being read. Empty
// keywords are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

using KeywordList = std::vector<std::string>;

// The number next to the first thickness keyword (in list order) that occurs in the trimmed
// half-width text and has digits or "." beside it: read forward first, then backward ("PL12"
// and "12PL" give 12). Characters that do not form a decimal number ("1.2.3", ".") give 0 at
// once. `keyword` receives the keyword as listed whose number was read, or the last keyword
// found without a number, or "".
double ParseThickness(std::string_view text, const KeywordList& keywords, std::string& keyword);

// The same for counts: the number rounded half to even ("2.5" -> 2); `tail` receives at most
// 255 characters of the half-width text from the keyword's occurrence on, trimmed. A number
// beyond the 32-bit range counts as no number (0 at once).
std::int32_t ParseQuantity(std::string_view text, const KeywordList& keywords, std::string& tail);

// The material token: for each keyword found in the text (full-width comparison), the text's
// own characters from the occurrence up to the next blank (half- or full-width); the last
// keyword of the list that occurs decides. "" when none occurs.
std::string ParseMaterial(std::string_view text, const KeywordList& keywords);

// The digits before the keyword's occurrence in the trimmed text (full-width comparison), else
// the digits after it, as a number; 0 when none ("2枚", "枚2" -> 2; "3枚4" -> 3). Full-width
// digits count as digits; a value beyond the 32-bit range is capped.
std::int32_t NumberNextToKeyword(std::string_view text, std::string_view keyword);

// The half-width text cut before its count token (count and tail) or thickness token (keyword
// as listed and thickness), whichever comes first, trimmed; the text unchanged when it holds
// neither ("A-1 2枚 PL12" -> "A-1").
std::string StripPartName(std::string_view text, const KeywordList& quantity_keywords,
                          const KeywordList& thickness_keywords);

// For kind "部材名": the text from the label's occurrence up to the earliest occurrence of a
// member-category keyword in it, trimmed ("G1-1 ﾌﾗﾝｼﾞ" with label "G" and keyword "ﾌﾗﾝｼﾞ" gives
// "G1-1"). "" when the label or every keyword is missing, and for any other kind.
std::string GetPlateItemValue(std::string_view text, std::string_view label, std::string_view kind,
                              const KeywordList& member_keywords);

// The first three runs of digits of a date-like text, as written (leading zeros kept;
// full-width digits come out half-width). A run that reaches the end of the text ends the
// search. Returns 1 when all three were found, else 0 ("2023/05/12" -> 1; "2023/05" -> 0).
int SplitThreeNumbers(std::string_view text, std::string& first, std::string& second,
                      std::string& third);

}  // namespace zelvart
