// The group names of a drawing's elements: the open groups and the interned group nestings that
// slots and recorded undo states name by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvart::engine {

// Group nestings (the open groups of an element, outermost first) interned by a hash of their
// names. Each counts the slots in memory and the recorded states that name it (`uses`) and the
// live elements among those slots; a nesting nothing names any more is freed, and only then is
// its index handed out again. One only dead slots and recorded states name is kept by the undo
// history alone: those are counted apart (HeldBytes, HeldCount). Index 0 is no group.
class GroupStacks {
 public:
  GroupStacks();

  // ---- open groups ---------------------------------------------------------------------------
  // Opens a group: elements added until the matching End carry its name. Any bytes, any length.
  void Begin(std::string_view name);
  // Closes the innermost open group of that name; an unmatched name is ignored.
  void End(std::string_view name);
  const std::vector<std::string>& Open() const { return open_; }
  // The index of the open groups' nesting, interned when new (its counts then 0).
  std::int32_t OpenStack();

  // ---- nestings ------------------------------------------------------------------------------
  // The index of a nesting, interned when new (its counts then 0, for the caller to raise);
  // 0 for no group.
  std::int32_t Intern(const std::vector<std::string>& outermost_first);
  // The names of nesting `stack`, outermost first (none for 0).
  const std::vector<std::string>& Names(std::int32_t stack) const {
    return stacks_[static_cast<std::size_t>(stack)].names;
  }
  // Counts `uses` more slots or recorded states that name nesting `stack` (negative: fewer),
  // `live` more of them alive. A nesting nothing names any more is freed.
  void Count(std::int32_t stack, int uses, int live);
  // The nestings only dead slots and recorded states name, and what they keep in memory with
  // their names.
  std::size_t HeldBytes() const { return held_bytes_; }
  std::size_t HeldCount() const { return held_count_; }

  // ---- checks --------------------------------------------------------------------------------
  // One past the highest index handed out.
  std::size_t IndexEnd() const { return stacks_.size(); }
  // True for 0 and for the index of a nesting interned and not freed.
  bool Interned(std::int32_t stack) const {
    return stack == 0 || (stack > 0 && static_cast<std::size_t>(stack) < stacks_.size() &&
                          stacks_[static_cast<std::size_t>(stack)].uses > 0);
  }
  // The nestings' invariants, given per index the slots and states that name it and the live
  // elements among them, counted by walking the drawing and its history: "" when they hold,
  // else the first one broken.
  std::string Check(std::span<const std::uint32_t> uses, std::span<const std::uint32_t> live) const;

 private:
  friend struct EngineDocumentTestPeer;

  struct Stack {
    std::vector<std::string> names;  // outermost first
    std::size_t hash = 0;
    std::size_t bytes = 0;  // what it keeps in memory, its entry in the index included
    std::uint32_t uses = 0;
    std::uint32_t live = 0;
  };
  static std::size_t Hash(const std::vector<std::string>& names);
  // The index of an interned nesting of these names, 0 when none.
  std::int32_t Find(const std::vector<std::string>& names, std::size_t hash) const;

  std::vector<std::string> open_;  // outermost first
  std::int32_t open_stack_ = -1;   // interned index of open_, -1 = not yet
  std::vector<Stack> stacks_;      // [0] = no group
  std::unordered_multimap<std::size_t, std::int32_t> index_;  // by hash of the names
  std::vector<std::int32_t> free_;                            // freed indexes
  std::size_t held_bytes_ = 0;
  std::size_t held_count_ = 0;
};

}  // namespace zelvart::engine
