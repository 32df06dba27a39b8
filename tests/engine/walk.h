// The live ids of a drawing in the order a walk over it gives them, for the engine's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"

namespace zelvart::engine {

inline std::vector<std::int32_t> Walk(const EngineDocument& doc) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(0, 0); id != 0; id = doc.NextElementId(id, 0)) {
    ids.push_back(id);
  }
  return ids;
}

}  // namespace zelvart::engine
