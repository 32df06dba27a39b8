// Rounding to a number of decimals with the system's 0.5001 bias for positive values.
#pragma once

namespace zelvart {

// Rounds to `digits` decimals (negative digits round to tens, hundreds, ...), with f = 10^digits:
// - value > 0:  floor(value * f + 0.5001) / f, so a fraction of 0.4999 and above rounds up
//   (RoundTo(2.4999, 0) == 3, RoundTo(2.4998, 0) == 2);
// - value <= 0: the scaled value minus 0.5, truncated toward zero, divided by f
//   (RoundTo(-2.5, 0) == -3, RoundTo(-2.4, 0) == -2).
// A value whose scaled form is not finite (overflow, NaN, infinity) is returned unchanged.
double RoundTo(double value, int digits);

}  // namespace zelvart
