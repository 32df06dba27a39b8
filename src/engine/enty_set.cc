// Sorted id sets.
#include "engine/enty_set.h"

#include <algorithm>

namespace zelvart::engine {

// Keeps ids sorted and unique in a vector, which the binary searches in Contains and Add rely on;
// unique drops only neighbouring repeats, so the sort must come first.
EngineEntySet::EngineEntySet(std::vector<std::int32_t> ids) : ids_(std::move(ids)) {
  std::sort(ids_.begin(), ids_.end());
  ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

std::int32_t EngineEntySet::Item(std::int32_t i) const {
  if (i < 0 || i >= Count()) return 0;
  return ids_[static_cast<std::size_t>(i)];
}

bool EngineEntySet::Contains(std::int32_t id) const {
  return std::binary_search(ids_.begin(), ids_.end(), id);
}

void EngineEntySet::Add(std::int32_t id) {
  auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  // Inserting at the lower bound keeps the order.
  if (it == ids_.end() || *it != id) ids_.insert(it, id);
}

}  // namespace zelvart::engine
