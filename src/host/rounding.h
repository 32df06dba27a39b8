// Rounding to a number of decimals with the system's 0.5001 bias for positive values.
#pragma once

#include <cmath>
#include <iterator>

namespace zelvart {

namespace rounding_detail {
// Powers of ten up to 1e22 are exact doubles, so the table gives the same factors as std::pow.
inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

inline double PowerOfTen(int digits) {
  constexpr int kTableSize = static_cast<int>(std::size(kPowersOfTen));
  return digits >= 0 && digits < kTableSize ? kPowersOfTen[digits] : std::pow(10.0, digits);
}
}  // namespace rounding_detail

// Rounds to `digits` decimals (negative digits round to tens, hundreds, ...), with f = 10^digits:
// - value > 0:  floor(value * f + 0.5001) / f, so a fraction of 0.4999 and above rounds up
//   (RoundTo(2.4999, 0) == 3, RoundTo(2.4998, 0) == 2);
// - value <= 0: the scaled value minus 0.5, truncated toward zero, divided by f
//   (RoundTo(-2.5, 0) == -3, RoundTo(-2.4, 0) == -2).
// A value whose scaled form is not finite (overflow, NaN, infinity) is returned unchanged.
// Inline: the tally rounds every end point it compares.
inline double RoundTo(double value, int digits) {
  const double f = rounding_detail::PowerOfTen(digits);
  const double scaled = value * f;
  if (!std::isfinite(scaled) || f == 0 || !std::isfinite(f)) return value;
  const double rounded = value > 0 ? std::floor(scaled + 0.5001) : std::trunc(scaled - 0.5);
  const double result = rounded / f;
  return std::isfinite(result) ? result : value;
}

}  // namespace zelvart
