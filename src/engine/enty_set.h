// A set of element ids (gathered signed elements), passed to drag and transform operations.
#pragma once

#include <cstdint>
#include <vector>

namespace zelvart::engine {

// Ids in ascending order, each once.
class EngineEntySet {
 public:
  EngineEntySet() = default;
  // Takes ids in any order; sorts them and drops repeats.
  explicit EngineEntySet(std::vector<std::int32_t> ids);

  std::int32_t Count() const { return static_cast<std::int32_t>(ids_.size()); }
  bool IsEmpty() const { return ids_.empty(); }
  // Id at position i (0-based); 0 outside.
  std::int32_t Item(std::int32_t i) const;
  bool Contains(std::int32_t id) const;
  void Add(std::int32_t id);
  const std::vector<std::int32_t>& Ids() const { return ids_; }

 private:
  std::vector<std::int32_t> ids_;
};

}  // namespace zelvart::engine
