// The open groups and the interned group nestings of a drawing.
#include "engine/group_stacks.h"

#include <functional>

namespace zelvart::engine {

// Keeps the list of open group names and gives each distinct nesting of names one index into
// stacks_. OpenStack interns the open list and caches the result until Begin or End changes the
// list. Intern hands out an index whose counts are still 0, so the caller has to raise them with
// Count, which also frees the entry once its uses fall back to 0. Slot 0 is created here and stays
// empty, which lets index 0 mean both "no group" and "not found".
GroupStacks::GroupStacks() { stacks_.emplace_back(); }

void GroupStacks::Begin(std::string_view name) {
  open_.emplace_back(name);
  open_stack_ = -1;
}

void GroupStacks::End(std::string_view name) {
  // Searches from the innermost group outwards and removes just the match, so groups opened inside
  // it stay open: with A, B, C open, End("B") leaves A, C.
  for (std::size_t i = open_.size(); i-- > 0;) {
    if (open_[i] == name) {
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
      open_stack_ = -1;
      return;
    }
  }
}

std::int32_t GroupStacks::OpenStack() {
  if (open_stack_ < 0) open_stack_ = Intern(open_);
  return open_stack_;
}

std::size_t GroupStacks::Hash(const std::vector<std::string>& names) {
  std::size_t h = names.size();
  for (const std::string& name : names) {
    // Each step mixes in the hash so far, so the order of the names counts as well as their set.
    h ^= std::hash<std::string>()(name) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
  }
  return h;
}

std::int32_t GroupStacks::Find(const std::vector<std::string>& names, std::size_t hash) const {
  const auto [first, last] = index_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    // Different nestings can share a hash, so the names decide.
    if (stacks_[static_cast<std::size_t>(it->second)].names == names) return it->second;
  }
  // The empty nesting is never put into index_, so 0 cannot be mistaken for a match.
  return 0;
}

std::int32_t GroupStacks::Intern(const std::vector<std::string>& outermost_first) {
  if (outermost_first.empty()) return 0;
  const std::size_t hash = Hash(outermost_first);
  if (const std::int32_t found = Find(outermost_first, hash)) return found;
  std::int32_t id;
  if (free_.empty()) {
    id = static_cast<std::int32_t>(stacks_.size());
    stacks_.emplace_back();
  } else {
    id = free_.back();
    free_.pop_back();
  }
  // Taken only after emplace_back, which may move the elements of stacks_ and would leave an
  // earlier reference dangling.
  Stack& g = stacks_[static_cast<std::size_t>(id)];
  g.names = outermost_first;
  g.hash = hash;
  // The names, and the index's node and bucket for the nesting.
  g.bytes = sizeof(Stack) + 4 * sizeof(void*) + g.names.capacity() * sizeof(std::string);
  for (const std::string& name : g.names) {
    // A short name lives inside the string object, already counted above; only a longer one adds a
    // heap block, with one byte for the terminator.
    if (name.capacity() > std::string().capacity()) g.bytes += name.capacity() + 1;
  }
  index_.emplace(hash, id);
  return id;
}

void GroupStacks::Count(std::int32_t stack, int uses, int live) {
  if (stack == 0) return;
  Stack& g = stacks_[static_cast<std::size_t>(stack)];
  const bool held_before = g.uses > 0 && g.live == 0;
  // The sum is made in 64 bits so that a negative change subtracts from the unsigned count.
  g.uses = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.uses) + uses);
  g.live = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.live) + live);
  const bool held = g.uses > 0 && g.live == 0;
  // Only a change of state moves the totals. From uses 1, live 1, Count(s, 0, -1) adds the bytes;
  // Count(s, -1, 0) then takes them off again and frees the nesting. This must come before the
  // reset below, which clears g.bytes.
  if (held != held_before) {
    if (held) {
      held_bytes_ += g.bytes;
      ++held_count_;
    } else {
      held_bytes_ -= g.bytes;
      --held_count_;
    }
  }
  if (g.uses != 0) return;
  // Nothing names the nesting any more, so its index can be handed out again.
  const auto [first, last] = index_.equal_range(g.hash);
  for (auto it = first; it != last; ++it) {
    if (it->second == stack) {
      index_.erase(it);
      break;
    }
  }
  g = Stack();
  free_.push_back(stack);
  // The cached index could otherwise come to name a different nesting once it is reused.
  if (open_stack_ == stack) open_stack_ = -1;
}

std::string GroupStacks::Check(std::span<const std::uint32_t> uses,
                               std::span<const std::uint32_t> live) const {
  std::size_t interned = 0, held = 0, held_bytes = 0;
  // Both spans need an entry for each index below IndexEnd(). Run this only when counts are
  // settled: a nesting interned but not yet counted is reported as not freed.
  for (std::size_t i = 1; i < stacks_.size(); ++i) {
    const Stack& g = stacks_[i];
    if (g.uses != uses[i] || g.live != live[i]) return "a group nesting's count is off";
    if (g.uses == 0) {
      if (!g.names.empty()) return "a group nesting nothing names is not freed";
      continue;
    }
    ++interned;
    if (g.live == 0) {
      ++held;
      held_bytes += g.bytes;
    }
    // The first entry of its hash with these names is its own.
    if (g.names.empty() || g.hash != Hash(g.names) ||
        Find(g.names, g.hash) != static_cast<std::int32_t>(i)) {
      return "a group nesting is not interned";
    }
  }
  // The 1 is slot 0: three interned nestings and one free index make five slots.
  if (index_.size() != interned || free_.size() + interned + 1 != stacks_.size()) {
    return "the index of group nestings is off";
  }
  if (held != held_count_ || held_bytes != held_bytes_) return "the kept group nestings are off";
  if (open_stack_ >= 0 && (!Interned(open_stack_) || Names(open_stack_) != open_)) {
    return "the open group nesting is off";
  }
  return {};
}

}  // namespace zelvart::engine
