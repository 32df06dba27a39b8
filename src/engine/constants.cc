// The shared constants object.
#include "engine/constants.h"

#include "engine/text_format.h"

namespace zelvart::engine {

// Hands out one constants object, built on first use, and forwards its format test to
// TextFormatFlag.
bool EngineConstants::FormatFlag(int format) const { return TextFormatFlag(format); }

const EngineConstants& ConstantsObject() {
  static const EngineConstants kConstants;
  return kConstants;
}

}  // namespace zelvart::engine
