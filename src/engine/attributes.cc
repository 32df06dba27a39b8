// The attribute factory of the app object.
#include "engine/attributes.h"

namespace zelvart::engine {

EngineAttributes MakeAttributes(int layer, int colour, int line_type, int font, int /*extra*/) {
  return EngineAttributes(layer, colour, line_type, font);
}

}  // namespace zelvart::engine
