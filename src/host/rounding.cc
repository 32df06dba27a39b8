// Rounding to a number of decimals with the system's 0.5001 bias for positive values.
#include "host/rounding.h"

#include <cmath>
#include <iterator>

namespace zelvart {
namespace {

// Powers of ten up to 1e22 are exact doubles, so the table gives the same factors as std::pow.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

double PowerOfTen(int digits) {
  if (digits >= 0 && digits < static_cast<int>(std::size(kPowersOfTen))) {
    return kPowersOfTen[digits];
  }
  return std::pow(10.0, digits);
}

}  // namespace

double RoundTo(double value, int digits) {
  const double f = PowerOfTen(digits);
  const double scaled = value * f;
  if (!std::isfinite(scaled) || f == 0 || !std::isfinite(f)) return value;
  const double rounded = value > 0 ? std::floor(scaled + 0.5001) : std::trunc(scaled - 0.5);
  const double result = rounded / f;
  return std::isfinite(result) ? result : value;
}

}  // namespace zelvart
