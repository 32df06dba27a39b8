// Numbers as text: the one formatter for doubles, numeric tests, a leading-number parse and
// the rounding helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvart::platform {

// Formats a double with at most 15 significant digits, no trailing zeros and no trailing ".";
// -0 prints "0"; magnitudes from 1e-5 up to below 1e15 never use an exponent; outside that range
// the form is "1.5E+20" / "1E-07". NaN prints "NaN", infinities "Inf" / "-Inf".
std::string FormatNumber(double value);
std::string FormatInt(std::int64_t value);

// True when the whole text (after trimming ASCII blanks) is a decimal number: optional sign,
// digits with an optional ".", optional exponent "E"/"e" with optional sign and digits.
// "", "+", ".", "1e", "1,5" and "0x10" are not numeric.
bool IsNumericText(std::string_view s);

// Leading-number parse: skips leading blanks, reads the longest numeric prefix (sign, digits,
// ".", exponent) and ignores the rest; "" or no digits gives 0. "12abc" -> 12, " -3.5e2x" -> -350.
// An exponent without digits is not part of the number ("1e" -> 1); a number out of the range of
// a double ("1e999", "1e-999") gives 0.
double Val(std::string_view s);

// The number `s` starts with, read as Val reads it; nullopt when it starts with none. A number
// beyond the range of a double is an infinity of its sign ("1e400" -> inf), one too small for it
// 0 ("1e-400"), so a value too large to hold is not taken for 0.
std::optional<double> LeadingNumber(std::string_view s);

// Parses the whole text (after trimming ASCII blanks) as a double; nullopt when it is not
// numeric (see IsNumericText) or out of range. Locale-independent.
std::optional<double> ParseDouble(std::string_view s);
// Parses the whole text (after trimming ASCII blanks) as a decimal integer with an optional sign;
// nullopt for anything else ("1.5", "1e3", "") or a value out of the 64-bit range.
std::optional<std::int64_t> ParseInt(std::string_view s);

// Rounds half to even to a whole number ("nearest whole").
double RoundHalfEven(double value);

}  // namespace zelvart::platform
