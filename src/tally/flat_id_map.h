// A map from element ids to small numbers (an index into the caller's own table) in one flat
// open-addressing array, sized by the elements a run takes in: a drawing hands out ids for good,
// so a table indexed by id would grow with every id ever given out, not with the run's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelvart::tally_internal {

class FlatIdMap {
 public:
  explicit FlatIdMap(std::size_t expected = 0) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
  }

  // The value of `id`; -1 when it has none.
  std::int32_t Find(std::int32_t id) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.id == id) return slot.value;
      if (slot.id == kFree) return -1;
    }
  }
  // Gives `id` the value `value` unless it has one; the value it has afterwards.
  std::int32_t Insert(std::int32_t id, std::int32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.id == id) return slot.value;
      if (slot.id == kFree) {
        slot = Slot{id, value};
        ++size_;
        return value;
      }
    }
  }
  std::size_t size() const { return size_; }

 private:
  // No element has this id.
  static constexpr std::int32_t kFree = std::numeric_limits<std::int32_t>::min();
  struct Slot {
    std::int32_t id = kFree;
    std::int32_t value = -1;
  };
  // Fibonacci hashing: ids handed out in a row spread over the table.
  static std::size_t Hash(std::int32_t id) {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ULL) >> 32);
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id == kFree) continue;
      std::size_t i = Hash(s.id) & mask;
      while (slots_[i].id != kFree) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace zelvart::tally_internal
