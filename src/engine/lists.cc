// Index checks of the list objects.
#include "engine/lists.h"

#include <string>

namespace zelvart::engine::lists_internal {

void ThrowBadIndex(std::int32_t index) {
  throw std::out_of_range("ﾘｽﾄの番号が範囲外です (" + std::to_string(index) + ")");
}

}  // namespace zelvart::engine::lists_internal
