// Splitting at a delimiter and the display-width tests of texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

// Splits at every occurrence of the delimiter. Two delimiters side by side give an empty piece
// between them and a leading delimiter an empty first piece; a trailing delimiter gives no last
// piece and an empty text gives no pieces: "a,,b" -> {"a", "", "b"}, ",a" -> {"", "a"},
// "a," -> {"a"}, "" -> {}. An empty delimiter gives the whole text as one piece.
std::vector<std::string> SplitToArray(std::string_view text, std::string_view delimiter);

// The sum over the characters of 2 for a double-width character (two bytes in CP932) and 1 for
// any other (ASCII, half-width katakana); a character without a CP932 form counts 2.
int DisplayWidth(std::string_view text);

// 0 when the text is empty or all its characters are single-width, 1 when all are double-width,
// 2 when both occur (same test per character as DisplayWidth).
int ClassifyCharWidth(std::string_view text);

}  // namespace zelvart
