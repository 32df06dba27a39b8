// A set of small values in two flat arrays (the values in insertion order and an open-addressing
// table of their positions), so that adding a value rarely allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvart::tally_internal {

template <typename Key, typename Hash>
class FlatHashSet {
 public:
  explicit FlatHashSet(std::size_t expected = 0) {
    keys_.reserve(expected);
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    table_.assign(capacity, -1);
  }

  // Adds the key; true when it was not in the set before.
  bool Insert(const Key& key) {
    if ((keys_.size() + 1) * 2 > table_.size()) Grow();
    const std::size_t h = Hash{}(key);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const std::int32_t at = table_[i];
      if (at < 0) {
        table_[i] = static_cast<std::int32_t>(keys_.size());
        keys_.push_back(key);
        return true;
      }
      if (keys_[static_cast<std::size_t>(at)] == key) return false;
    }
  }

  std::size_t size() const { return keys_.size(); }

 private:
  void Grow() {
    table_.assign(table_.size() * 2, -1);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      std::size_t i = Hash{}(keys_[k]) & mask;
      while (table_[i] >= 0) i = (i + 1) & mask;
      table_[i] = static_cast<std::int32_t>(k);
    }
  }

  std::vector<Key> keys_;
  std::vector<std::int32_t> table_;  // positions in keys_, -1 = free
};

// A 64-bit mix for integer keys.
struct Mix64 {
  std::size_t operator()(std::uint64_t x) const {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(x ^ (x >> 33));
  }
};

}  // namespace zelvart::tally_internal
