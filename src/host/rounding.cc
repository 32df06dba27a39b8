// Rounding to a number of decimals with the system's 0.5001 bias for positive values.
#include "host/rounding.h"

#include <cmath>

namespace zelvart {

double RoundTo(double value, int digits) {
  const double f = std::pow(10.0, digits);
  const double scaled = value * f;
  if (!std::isfinite(scaled) || f == 0 || !std::isfinite(f)) return value;
  const double rounded = value > 0 ? std::floor(scaled + 0.5001) : std::trunc(scaled - 0.5);
  const double result = rounded / f;
  return std::isfinite(result) ? result : value;
}

}  // namespace zelvart
