// The engine's list objects: element, point and number lists indexed from 0 that hand out any
// slot on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/element.h"
#include "engine/geom.h"

namespace zelvart::engine {

// Highest slot a list hands out; an index beyond it is a caller's fault (std::out_of_range).
inline constexpr std::int32_t kMaxListIndex = 16 * 1024 * 1024;

// The most elements a drawing read from a file may hold. Every list built over a drawing's
// elements (the tally's among them) holds this many with room to spare, and a drawing this large
// still opens in a few hundred MB.
inline constexpr std::int64_t kMaxDrawingElements = 1'000'000;
static_assert(kMaxDrawingElements * 4 < kMaxListIndex);

namespace lists_internal {
[[noreturn]] void ThrowBadIndex(std::int32_t index);
}  // namespace lists_internal

// Items by index. Item(i) grows the list to hold slot i and returns it by reference (so
// redefining the returned object changes the list); Count() = number of slots held. A negative
// or absurd index throws std::out_of_range.
template <typename T>
class EngineSlotList {
 public:
  EngineSlotList() = default;
  explicit EngineSlotList(std::vector<T> items) : items_(std::move(items)) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  T& Item(std::int32_t i) {
    if (i < 0 || i > kMaxListIndex) lists_internal::ThrowBadIndex(i);
    if (static_cast<std::size_t>(i) >= items_.size())
      items_.resize(static_cast<std::size_t>(i) + 1);
    return items_[static_cast<std::size_t>(i)];
  }
  // Read-only access: a slot not held reads as a default value.
  const T& Item(std::int32_t i) const {
    static const T kEmpty{};
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return kEmpty;
    return items_[static_cast<std::size_t>(i)];
  }
  void SetItem(std::int32_t i, const T& value) { Item(i) = value; }
  void Add(T value) { items_.push_back(std::move(value)); }
  void Clear() { items_.clear(); }
  const std::vector<T>& Items() const { return items_; }
  std::vector<T>& Items() { return items_; }

 private:
  std::vector<T> items_;
};

using EngineElementList = EngineSlotList<EngineElement>;
using EnginePointList = EngineSlotList<EnginePoint>;
// Number lists: SetItem(i, v), Item(i) (0 for a slot never set).
using EngineLongList = EngineSlotList<std::int32_t>;
using EngineDoubleList = EngineSlotList<double>;
using EngineIntList = EngineSlotList<std::int32_t>;

}  // namespace zelvart::engine
