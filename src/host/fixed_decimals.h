// Numbers as text with a fixed count of decimals, cut (never rounded) after the last one.
#pragma once

#include <string>

namespace zelvart {

// The value's plain text form (at most 15 significant digits, "." as the decimal point, never
// an exponent) with exactly `decimals` digits after the point: further digits are cut off and
// missing ones filled with "0" (up to 30 decimals). Decimals 0 (or negative) gives the whole
// part without a point.
// FormatFixed(12.96, 1) == "12.9", FormatFixed(3, 2) == "3.00", FormatFixed(-0.75, 1) == "-0.7".
// NaN and infinities give "NaN", "Inf" and "-Inf".
std::string FormatFixed(double value, int decimals);

}  // namespace zelvart
