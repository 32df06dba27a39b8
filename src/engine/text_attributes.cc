// Checks on text attributes.
#include "engine/text_attributes.h"

#include <cmath>

namespace zelvart::engine {

// Tests the seven floating-point fields and fails at the first NaN or infinity; text, length and
// format are not looked at.
bool EngineTextAttributes::IsFinite() const {
  return std::isfinite(x_) && std::isfinite(y_) && std::isfinite(height_) &&
         std::isfinite(width_) && std::isfinite(spacing_) && std::isfinite(slant_) &&
         std::isfinite(angle_);
}

}  // namespace zelvart::engine
