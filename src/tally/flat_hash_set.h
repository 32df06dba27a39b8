// A set of small values in two flat arrays (the values in insertion order and an open-addressing
// table of their positions, each beside a few bits of its hash), so that adding a value rarely
// allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/prefetch.h"

namespace zelvart::tally_internal {

template <typename Key, typename Hash>
class FlatHashSet {
 public:
  explicit FlatHashSet(std::size_t expected = 0) {
    keys_.reserve(expected);
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    table_.assign(capacity, Slot{});
  }

  // Adds the key; true when it was not in the set before.
  bool Insert(const Key& key) { return Insert(key, Hash{}(key)); }
  // The same with the key's hash (HashOf) known.
  bool Insert(const Key& key, std::size_t h) {
    if ((keys_.size() + 1) * 2 > table_.size()) Grow();
    const std::uint32_t tag = Tag(h);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& slot = table_[i];
      if (slot.at < 0) {
        slot = Slot{static_cast<std::int32_t>(keys_.size()), tag};
        keys_.push_back(key);
        return true;
      }
      // The stored tag spares reading the key (a cache miss in a large set) on most mismatches.
      if (slot.tag == tag && keys_[static_cast<std::size_t>(slot.at)] == key) return false;
    }
  }

  std::size_t size() const { return keys_.size(); }

  std::size_t HashOf(const Key& key) const { return Hash{}(key); }
  // A hint that a key of hash h is about to be added: starts fetching its first table slot (in a
  // large set, a cache miss that can overlap other work).
  void Prefetch(std::size_t h) const { platform::PrefetchLine(&table_[h & (table_.size() - 1)]); }

 private:
  struct Slot {
    std::int32_t at = -1;   // position in keys_, -1 = free
    std::uint32_t tag = 0;  // high bits of the key's hash
  };
  static std::uint32_t Tag(std::size_t h) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> 32);
  }

  void Grow() {
    table_.assign(table_.size() * 2, Slot{});
    const std::size_t mask = table_.size() - 1;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      const std::size_t h = Hash{}(keys_[k]);
      std::size_t i = h & mask;
      while (table_[i].at >= 0) i = (i + 1) & mask;
      table_[i] = Slot{static_cast<std::int32_t>(k), Tag(h)};
    }
  }

  std::vector<Key> keys_;
  std::vector<Slot> table_;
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
