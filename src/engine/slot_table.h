// The element slots of a drawing, in fixed-size blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/attributes.h"
#include "engine/element.h"

namespace zelvart::engine {

// An element's slot. Ids are slot numbers and are never handed out twice. A slot that is not
// alive keeps its element for the undo steps that can bring it back; once no step of the history
// names its id (`refs` counts their entries), nothing can, and the slot is released: it is
// emptied, and the block of slots it lies in is freed when all of them are released. A released
// id stays dead for good.
struct ElementSlot {
  EngineElement element;
  EngineAttributes attrs;
  std::int32_t group_stack = 0;  // index of its group nesting (GroupStacks); 0 = no group
  std::uint32_t signs = 0;
  std::uint32_t refs : 31 = 0;
  std::uint32_t alive : 1 = 0;
};

// What a slot keeps in memory: itself and its element's data.
inline std::size_t SlotBytes(const ElementSlot& s) {
  return sizeof(ElementSlot) + s.element.DataBytes();
}

// Element slots in fixed-size blocks: growth never moves stored elements, a million additions
// cost a few hundred allocations, and a block whose slots are all released is freed (its ids
// read as dead).
class SlotTable {
 public:
  static constexpr std::size_t kBlock = 4096;

  SlotTable() = default;
  SlotTable(const SlotTable& other) : held_(other.held_), size_(other.size_) {
    blocks_.reserve(other.blocks_.size());
    for (const auto& block : other.blocks_) {
      if (!block) {
        blocks_.emplace_back();
        continue;
      }
      blocks_.push_back(std::make_unique<ElementSlot[]>(kBlock));
      std::copy(block.get(), block.get() + kBlock, blocks_.back().get());
    }
  }
  SlotTable& operator=(const SlotTable& other) {
    if (this != &other) *this = SlotTable(other);
    return *this;
  }
  SlotTable(SlotTable&&) noexcept = default;
  SlotTable& operator=(SlotTable&&) noexcept = default;

  std::size_t size() const { return size_; }
  // A slot of a block in memory (any slot a step names, any alive).
  ElementSlot& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const ElementSlot& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  // Slot i, or null when its block was freed.
  const ElementSlot* Find(std::size_t i) const {
    const ElementSlot* block = blocks_[i / kBlock].get();
    return block ? block + i % kBlock : nullptr;
  }
  // The first slot index at or after i in a block in memory; size() when none.
  std::size_t NextInMemory(std::size_t i) const {
    while (i < size_ && !blocks_[i / kBlock]) i = (i / kBlock + 1) * kBlock;
    return std::min(i, size_);
  }
  // Calls f(index, slot) for every slot in memory, in order.
  template <class F>
  void ForEach(F&& f) {
    ForEachIn(*this, f);
  }
  template <class F>
  void ForEach(F&& f) const {
    ForEachIn(*this, f);
  }
  void push_back(ElementSlot slot) {
    if (size_ == blocks_.size() * kBlock) {
      blocks_.push_back(std::make_unique<ElementSlot[]>(kBlock));
      held_.push_back(0);
    }
    ++held_[size_ / kBlock];
    (*this)[size_++] = std::move(slot);
  }
  // Empties slot i for good; frees its block once every slot of a full block is released.
  void Release(std::size_t i) {
    (*this)[i] = ElementSlot();
    const std::size_t b = i / kBlock;
    if (--held_[b] == 0 && (b + 1) * kBlock <= size_) blocks_[b].reset();
  }
  std::size_t BlocksInMemory() const {
    return static_cast<std::size_t>(
        std::count_if(blocks_.begin(), blocks_.end(), [](const auto& b) { return b != nullptr; }));
  }

 private:
  template <class Table, class F>
  static void ForEachIn(Table& table, F& f) {
    for (std::size_t b = 0; b < table.blocks_.size(); ++b) {
      if (!table.blocks_[b]) continue;
      const std::size_t end = std::min(kBlock, table.size_ - b * kBlock);
      for (std::size_t j = 0; j < end; ++j) f(b * kBlock + j, table[b * kBlock + j]);
    }
  }

  std::vector<std::unique_ptr<ElementSlot[]>> blocks_;
  std::vector<std::uint32_t> held_;  // per block: slots not released
  std::size_t size_ = 0;
};

}  // namespace zelvart::engine
