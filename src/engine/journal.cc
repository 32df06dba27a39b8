// The undo journal: recording edits, closing, undoing, redoing and dropping steps, releasing the
// slots no step names, and the journal's checks.
#include "engine/journal.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <type_traits>

namespace zelvart::engine {

// ---- recording an edit ---------------------------------------------------------------------

void UndoJournal::BeginEdit(const Drawing& d) {
  // An edit drops what could be redone; an element only a redo could bring back goes with it.
  for (const Step& step : redo_steps_) DropStep(d, step);
  redo_steps_.clear();
  // Room asked for in the open step is taken now, after the redo is freed, so that the two are
  // never held at once.
  if (edits_to_reserve_ != 0) {
    pending_.changes.reserve(pending_.changes.size() + edits_to_reserve_);
    pending_.states.reserve(pending_.states.size() + edits_to_reserve_);
    edits_to_reserve_ = 0;
  }
}

std::int32_t UndoJournal::AddState(Step& step, const ElementSlot& s, GroupStacks& stacks) {
  step.states.push_back({s.element, s.attrs, s.group_stack, s.alive != 0});
  step.state_data += s.element.DataBytes();
  stacks.Count(s.group_stack, 1, 0);
  return static_cast<std::int32_t>(step.states.size()) - 1;
}

void UndoJournal::RecordInPlace(const Drawing& d, std::int32_t id, std::int32_t change) {
  ++d.table[static_cast<std::size_t>(id) - 1].refs;
  pending_.changes.push_back({id, change});
}

void UndoJournal::RecordAdded(const Drawing& d, std::int32_t id) { RecordInPlace(d, id, kKill); }

void UndoJournal::RecordChanged(const Drawing& d, std::int32_t id) {
  ElementSlot& s = d.table[static_cast<std::size_t>(id) - 1];
  ++s.refs;
  pending_.changes.push_back({id, AddState(pending_, s, d.stacks)});
}

void UndoJournal::RecordDeleted(const Drawing& d, std::int32_t id) {
  RecordInPlace(d, id, kRevive);
  held_bytes_ += SlotBytes(d.table[static_cast<std::size_t>(id) - 1]);
  ++held_count_;
  if (id >= pending_first_id_) ++pending_dead_born_;
}

// ---- steps ---------------------------------------------------------------------------------

void UndoJournal::Commit(const Drawing& d) {
  ReleaseDeadBorn(d);
  pending_first_id_ = static_cast<std::int32_t>(d.table.size()) + 1;
  edits_to_reserve_ = 0;
  // Layers added while no element changed belong to no step: they stay.
  const std::size_t layers_from = std::exchange(pending_layers_from_, d.layers.size());
  if (pending_.empty()) {
    pending_ = Step();
    return;
  }
  if (d.layers.size() > layers_from) {
    pending_.layers.assign(d.layers.begin() + static_cast<std::ptrdiff_t>(layers_from),
                           d.layers.end());
    pending_.layers_from = layers_from;
    pending_.layers_in_drawing = true;
  }
  // The step keeps no room for more recorded states (element copies). Its list of entries is
  // not copied to fit: that copy at every close cost more peak memory, in a session of sheets
  // drawn and undone, than the room (counted in the history's size) it saves.
  pending_.states.shrink_to_fit();
  if (pending_.states.empty()) pending_.live_changes = SumLiveChanges(pending_, d.table);
  steps_bytes_ += pending_.Bytes();
  undo_steps_.push_back(std::move(pending_));
  pending_ = Step();
  TrimHistory(d);
  assert(Holds(d));
}

void UndoJournal::ReleaseDeadBorn(const Drawing& d) {
  if (pending_dead_born_ == 0) return;
  pending_dead_born_ = 0;
  // An element added after the previous commit and dead now was not there before the step and
  // is not after it: all its entries leave the step, with their states, and its slot goes.
  std::vector<bool> dropped_state(pending_.states.size(), false);
  std::size_t kept = 0;
  for (const Change& c : pending_.changes) {
    if (c.id < pending_first_id_ || d.table[static_cast<std::size_t>(c.id) - 1].alive) {
      pending_.changes[kept++] = c;
      continue;
    }
    if (c.state >= 0) dropped_state[static_cast<std::size_t>(c.state)] = true;
    ElementSlot& s = d.table[static_cast<std::size_t>(c.id) - 1];
    if (--s.refs == 0) ReleaseSlot(d, c.id);
  }
  pending_.changes.resize(kept);
  std::vector<std::int32_t> new_index(pending_.states.size(), -1);
  kept = 0;
  for (std::size_t i = 0; i < pending_.states.size(); ++i) {
    SlotState& state = pending_.states[i];
    if (dropped_state[i]) {
      pending_.state_data -= state.element.DataBytes();
      d.stacks.Count(state.group_stack, -1, 0);
      continue;
    }
    new_index[i] = static_cast<std::int32_t>(kept);
    if (kept != i) pending_.states[kept] = std::move(state);
    ++kept;
  }
  pending_.states.resize(kept);
  for (Change& c : pending_.changes) {
    if (c.state >= 0) c.state = new_index[static_cast<std::size_t>(c.state)];
  }
}

std::vector<UndoJournal::LiveChange> UndoJournal::SumLiveChanges(const Step& step,
                                                                 const SlotTable& table) {
  // Runs of one nesting (a sheet's placement) first, then the runs of each nesting merged (far
  // fewer to sort than the entries).
  std::vector<LiveChange> sums;
  for (const Change& c : step.changes) {
    const std::int32_t stack = table[static_cast<std::size_t>(c.id) - 1].group_stack;
    if (stack == 0) continue;
    const std::int32_t live = c.state == kKill ? -1 : 1;
    if (sums.empty() || sums.back().stack != stack) {
      sums.push_back({stack, live});
    } else {
      sums.back().live += live;
    }
  }
  std::sort(sums.begin(), sums.end(),
            [](const LiveChange& a, const LiveChange& b) { return a.stack < b.stack; });
  std::size_t kept = 0;
  for (const LiveChange& run : sums) {
    if (kept != 0 && sums[kept - 1].stack == run.stack) {
      sums[kept - 1].live += run.live;
    } else {
      sums[kept++] = run;
    }
  }
  sums.resize(kept);
  std::erase_if(sums, [](const LiveChange& sum) { return sum.live == 0; });
  sums.shrink_to_fit();
  return sums;
}

UndoJournal::Step UndoJournal::ApplyStep(const Drawing& d, const Step& step, bool reverse) {
  // The state each id has before the step is applied (recorded once per id) makes the opposite
  // step. A slot that is not alive is killed again by it; a live slot the step first kills (an
  // undone addition or a redone deletion, the last change the step makes to the id) is revived
  // in place; any other is recorded. The opposite names each id the step names, once, so no
  // slot the step names is released.
  SlotTable& table = d.table;
  GroupStacks& stacks = d.stacks;
  const std::size_t count = step.changes.size();
  std::vector<bool> seen;  // ids already met, for a step that may name one twice
  if (!step.ids_once) seen.assign(table.size() + 1, false);
  Step opposite;
  opposite.ids_once = true;
  // At most one entry per entry of the step, written in place (no check of room per entry).
  opposite.changes.resize(count);
  Change* out = opposite.changes.data();
  // Slots that die (negative: come alive) and their data; every slot stays named, so the dead
  // ones the history keeps change by as much as the live ones change the other way.
  std::int64_t died = 0;
  std::int64_t died_data = 0;
  // A step without states brings its nestings' live counts along; another counts them per
  // element.
  const bool summed = step.states.empty();
  auto apply_all = [&](auto ids_once, auto summed) {
    // Counted in locals over the loop (kept in registers), added up at its end.
    std::int64_t dead = 0;
    std::int64_t dead_data = 0;
    Change* written = out;
    const Change* c = reverse ? step.changes.data() + count - 1 : step.changes.data();
    const std::ptrdiff_t stride = reverse ? -1 : 1;
    for (std::size_t k = 0; k < count; ++k, c += stride) {
      const auto id = static_cast<std::size_t>(c->id);
      ElementSlot& s = table[id - 1];
      const bool was_alive = s.alive;
      if (ids_once || !seen[id]) {
        // This entry's count passes to the opposite's.
        if (!ids_once) seen[id] = true;
        if (!was_alive) {
          *written++ = {c->id, kKill};
        } else if (c->state == kKill) {
          *written++ = {c->id, kRevive};
        } else {
          *written++ = {c->id, AddState(opposite, s, stacks)};
        }
      } else {
        --s.refs;
      }
      if (!was_alive) {
        --dead;
        dead_data -= static_cast<std::int64_t>(s.element.DataBytes());
      }
      bool alive = c->state != kKill;
      if (c->state >= 0) {
        const SlotState& state = step.states[static_cast<std::size_t>(c->state)];
        s.element = state.element;
        s.attrs = state.attrs;
        // The used-up state's count of its nesting passes to the slot; the slot's former
        // nesting loses one.
        const std::int32_t former = s.group_stack;
        s.group_stack = state.group_stack;
        alive = state.alive;
        stacks.Count(s.group_stack, 0, alive ? 1 : 0);
        stacks.Count(former, -1, was_alive ? -1 : 0);
      } else if (!summed && alive != was_alive) {
        stacks.Count(s.group_stack, 0, alive ? 1 : -1);
      }
      if (alive) {
        s.alive = true;
      } else {
        s.alive = false;
        s.signs = 0;
        ++dead;
        dead_data += static_cast<std::int64_t>(s.element.DataBytes());
      }
    }
    died += dead;
    died_data += dead_data;
    out = written;
  };
  // The loop is compiled once for each kind of step: one that names each id once skips `seen`,
  // one without states counts no nesting (what that earns: docs/architecture.md).
  if (summed) {
    if (step.ids_once) {
      apply_all(std::true_type(), std::true_type());
    } else {
      apply_all(std::false_type(), std::true_type());
    }
    // The opposite has no states either (each of its entries kills or revives a slot the step
    // revived or killed), and changes each nesting's live count back.
    opposite.live_changes.reserve(step.live_changes.size());
    for (const LiveChange& sum : step.live_changes) {
      stacks.Count(sum.stack, 0, sum.live);
      opposite.live_changes.push_back({sum.stack, -sum.live});
    }
  } else {
    if (step.ids_once) {
      apply_all(std::true_type(), std::false_type());
    } else {
      apply_all(std::false_type(), std::false_type());
    }
  }
  opposite.changes.resize(static_cast<std::size_t>(out - opposite.changes.data()));
  if (!summed && opposite.states.empty()) opposite.live_changes = SumLiveChanges(opposite, table);
  d.live_count -= static_cast<std::int32_t>(died);
  held_count_ = static_cast<std::size_t>(static_cast<std::int64_t>(held_count_) + died);
  held_bytes_ = static_cast<std::size_t>(static_cast<std::int64_t>(held_bytes_) + died_data +
                                         died * static_cast<std::int64_t>(sizeof(ElementSlot)));
  return opposite;
}

void UndoJournal::ApplyLayers(const Drawing& d, const Step& step, Step& opposite) {
  if (step.layers.empty()) return;
  const std::size_t from = step.layers_from;
  if (!step.layers_in_drawing) {
    // An edit drops the redo, and adding a layer is one: the list is as the undo left it.
    if (d.layers.size() != from) return;
    d.layers.insert(d.layers.end(), step.layers.begin(), step.layers.end());
    opposite.layers = step.layers;
    opposite.layers_from = from;
    opposite.layers_in_drawing = true;
    return;
  }
  // Kept when a layer came after them, one is current or something alive lies on one.
  if (d.layers.size() != from + step.layers.size()) return;
  if (d.current_layer > static_cast<int>(from)) return;
  bool used = false;
  d.table.ForEach([&used, from](std::size_t, const ElementSlot& s) {
    if (s.alive && s.attrs.Layer() > static_cast<int>(from)) used = true;
  });
  if (used) return;
  opposite.layers.assign(d.layers.begin() + static_cast<std::ptrdiff_t>(from), d.layers.end());
  opposite.layers_from = from;
  opposite.layers_in_drawing = false;
  d.layers.resize(from);
}

bool UndoJournal::Undo(const Drawing& d) {
  Commit(d);
  // The journal holds states before each change: applied newest first they restore the state
  // before the step. What they replace is the state after the step, i.e. the redo.
  const bool undone = ApplyNewest(d, undo_steps_, redo_steps_, /*reverse=*/true);
  pending_layers_from_ = d.layers.size();
  return undone;
}

bool UndoJournal::Redo(const Drawing& d) {
  if (!pending_.empty()) return false;
  const bool redone = ApplyNewest(d, redo_steps_, undo_steps_, /*reverse=*/false);
  pending_layers_from_ = d.layers.size();
  return redone;
}

bool UndoJournal::ApplyNewest(const Drawing& d, std::vector<Step>& from, std::vector<Step>& to,
                              bool reverse) {
  if (from.empty()) return false;
  const Step step = std::move(from.back());
  from.pop_back();
  Step opposite = ApplyStep(d, step, reverse);
  // The opposite names each id the step changed, once.
  for (const Change& c : opposite.changes) d.places.Changed(c.id);
  ApplyLayers(d, step, opposite);
  steps_bytes_ += opposite.Bytes();
  steps_bytes_ -= step.Bytes();
  to.push_back(std::move(opposite));
  assert(Holds(d));
  return true;
}

void UndoJournal::ReleaseSlot(const Drawing& d, std::int32_t id) {
  ElementSlot& s = d.table[static_cast<std::size_t>(id) - 1];
  held_bytes_ -= SlotBytes(s);
  --held_count_;
  d.stacks.Count(s.group_stack, -1, 0);
  d.table.Release(static_cast<std::size_t>(id) - 1);
}

void UndoJournal::DropStep(const Drawing& d, const Step& step) {
  if (&step != &pending_) steps_bytes_ -= step.Bytes();
  for (const SlotState& state : step.states) d.stacks.Count(state.group_stack, -1, 0);
  for (const Change& c : step.changes) {
    ElementSlot& s = d.table[static_cast<std::size_t>(c.id) - 1];
    if (--s.refs != 0 || s.alive) continue;
    ReleaseSlot(d, c.id);
  }
}

void UndoJournal::TrimHistory(const Drawing& d) {
  // Oldest first. The history's other parts (the newest step, the slots it names) stay.
  std::size_t dropped = 0;
  while (dropped + 1 < undo_steps_.size() && HistoryBytes(d.stacks) > limit_) {
    DropStep(d, undo_steps_[dropped++]);
  }
  undo_steps_.erase(undo_steps_.begin(),
                    undo_steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void UndoJournal::Clear(const Drawing& d) {
  DropStep(d, pending_);
  for (const Step& step : undo_steps_) DropStep(d, step);
  for (const Step& step : redo_steps_) DropStep(d, step);
  pending_ = Step();
  pending_first_id_ = static_cast<std::int32_t>(d.table.size()) + 1;
  pending_dead_born_ = 0;
  pending_layers_from_ = d.layers.size();
  edits_to_reserve_ = 0;
  undo_steps_.clear();
  redo_steps_.clear();
  assert(Holds(d));
}

// ---- size and checks -----------------------------------------------------------------------

JournalSize UndoJournal::Size(const GroupStacks& stacks) const {
  JournalSize size;
  auto add = [&size](const Step& step) {
    if (step.empty()) return;
    ++size.steps;
    size.changes += step.changes.size();
    size.states += step.states.size();
    size.bytes += step.Bytes();
  };
  add(pending_);
  for (const Step& step : undo_steps_) add(step);
  for (const Step& step : redo_steps_) add(step);
  size.revivable = held_count_;
  size.group_stacks = stacks.HeldCount();
  size.bytes += held_bytes_ + stacks.HeldBytes();
  return size;
}

std::string UndoJournal::Check(const SlotTable& table, const GroupStacks& stacks,
                               std::int32_t live_count, std::size_t layer_count) const {
  const std::size_t n = table.size();
  std::vector<std::uint32_t> refs(n + 1, 0);
  std::vector<std::uint8_t> revives(n + 1, 0);
  // Per id: the last step (numbered from 1) that names it.
  std::vector<std::size_t> last_step(n + 1, 0);
  std::size_t step_number = 0;
  // Per nesting, the slots and states naming it and the live elements among them.
  std::vector<std::uint32_t> stack_uses(stacks.IndexEnd(), 0);
  std::vector<std::uint32_t> stack_live(stacks.IndexEnd(), 0);
  auto check_step = [&](const Step& step, const char* which) -> std::string {
    const std::string where = std::string(" (") + which + ")";
    std::vector<std::uint8_t> named(step.states.size(), 0);
    std::size_t data = 0;
    ++step_number;
    for (const Change& c : step.changes) {
      if (c.id < 1 || static_cast<std::size_t>(c.id) > n) return "an entry names no slot" + where;
      ++refs[static_cast<std::size_t>(c.id)];
      if (step.ids_once &&
          std::exchange(last_step[static_cast<std::size_t>(c.id)], step_number) == step_number) {
        return "a step that names each element once names one twice" + where;
      }
      if (c.state == kRevive && ++revives[static_cast<std::size_t>(c.id)] > 1) {
        return "an element is brought back twice" + where;
      }
      if (c.state >= 0) {
        if (static_cast<std::size_t>(c.state) >= step.states.size()) {
          return "an entry names no state" + where;
        }
        if (named[static_cast<std::size_t>(c.state)]++) return "a state is named twice" + where;
      } else if (c.state != kKill && c.state != kRevive) {
        return "an entry of no kind" + where;
      }
    }
    for (const SlotState& state : step.states) {
      if (!state.alive) return "a recorded state is not alive" + where;
      if (!stacks.Interned(state.group_stack)) {
        return "a recorded state names no group nesting" + where;
      }
      ++stack_uses[static_cast<std::size_t>(state.group_stack)];
      data += state.element.DataBytes();
    }
    if (std::count(named.begin(), named.end(), 0) != 0) return "a state no entry names" + where;
    // The sums of a step without states name the nestings its slots have when it is applied:
    // those they have now for the next undo or redo step (with a step open, that step is undone
    // first).
    for (const LiveChange& sum : step.live_changes) {
      if (!step.states.empty() || sum.stack == 0 || !stacks.Interned(sum.stack) || sum.live == 0) {
        return "a step's live counts by group nesting are off" + where;
      }
    }
    const bool next = (pending_.empty() && !undo_steps_.empty() && &step == &undo_steps_.back()) ||
                      (!redo_steps_.empty() && &step == &redo_steps_.back());
    if (next && step.states.empty() && step.live_changes != SumLiveChanges(step, table)) {
      return "a step's live counts by group nesting are off" + where;
    }
    if (data != step.state_data) return "a step's data bytes are off" + where;
    // The next undo finds its layers at the end of the list (or kept, others after them); the
    // next redo finds the list as the undo left it.
    if (next && !step.layers.empty() &&
        (step.layers_in_drawing ? layer_count < step.layers_from + step.layers.size()
                                : layer_count != step.layers_from)) {
      return "a step's layers are not where it puts or takes them" + where;
    }
    return {};
  };
  std::size_t steps_bytes = 0;
  std::string broken = check_step(pending_, "open step");
  for (const Step& step : undo_steps_) {
    if (broken.empty() && step.empty()) broken = "an empty undo step";
    if (broken.empty()) broken = check_step(step, "undo");
    steps_bytes += step.Bytes();
  }
  for (const Step& step : redo_steps_) {
    if (broken.empty() && step.empty()) broken = "an empty redo step";
    if (broken.empty()) broken = check_step(step, "redo");
    steps_bytes += step.Bytes();
  }
  if (!broken.empty()) return broken;
  if (!pending_.empty() && !redo_steps_.empty()) return "an open step beside redo steps";
  if (steps_bytes != steps_bytes_) return "the steps' bytes are off";

  std::int32_t live = 0;
  std::size_t held = 0, held_bytes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ElementSlot* s = table.Find(i);
    if (!s) {
      if (refs[i + 1] != 0) return "a step names a freed slot";
      continue;
    }
    if (s->alive && revives[i + 1]) return "a live element is to be brought back";
    if (s->refs != refs[i + 1]) return "a slot's count of entries is off";
    if (!stacks.Interned(s->group_stack)) return "a slot names no group nesting";
    ++stack_uses[static_cast<std::size_t>(s->group_stack)];
    if (s->alive) ++stack_live[static_cast<std::size_t>(s->group_stack)];
    if (s->alive) {
      ++live;
    } else if (s->refs > 0) {
      ++held;
      held_bytes += SlotBytes(*s);
    } else if (!s->element.IsEmpty() || s->signs != 0) {
      return "a dead slot no step names is not released";
    }
  }
  if (live != live_count) return "the live count is off";
  if (held != held_count_ || held_bytes != held_bytes_) return "the kept dead elements are off";
  return stacks.Check(stack_uses, stack_live);
}

bool UndoJournal::Holds(const Drawing& d) const {
  if (d.table.size() > static_cast<std::size_t>(kCheckedDrawing)) return true;
  std::string broken = Check(d.table, d.stacks, d.live_count, d.layers.size());
  if (broken.empty()) broken = d.places.Check(d.table);
  if (!broken.empty()) std::fprintf(stderr, "undo journal: %s\n", broken.c_str());
  return broken.empty();
}

}  // namespace zelvart::engine
