// The drawing: element table, groups, signs, area marking, layers and the undo journal.
#include "engine/document.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/area.h"
#include "engine/constants.h"

namespace zelvart::engine {

EngineDocument::EngineDocument() {
  groups_.emplace_back(1, "0");
  layers_.push_back({"0", 1});
  group_stacks_.emplace_back();  // index 0: no group
}

EngineDocument::EngineDocument(std::string file_path) : EngineDocument() {
  file_path_ = std::move(file_path);
}

// ---- element table -----------------------------------------------------------------------

EngineDocument::Slot* EngineDocument::LiveSlot(std::int32_t id) {
  return const_cast<Slot*>(std::as_const(*this).LiveSlot(id));
}

const EngineDocument::Slot* EngineDocument::LiveSlot(std::int32_t id) const {
  if (id < 1 || id > ElementCount()) return nullptr;
  const Slot* s = slots_.Find(static_cast<std::size_t>(id) - 1);
  return s && s->alive ? s : nullptr;
}

bool EngineDocument::IsElementAlive(std::int32_t id) const { return LiveSlot(id) != nullptr; }

std::int32_t EngineDocument::FirstElementId(int /*unused1*/, int /*unused2*/) const {
  return NextElementId(0);
}

std::int32_t EngineDocument::NextElementId(std::int32_t id, int /*unused*/) const {
  if (id < 0) id = 0;
  for (std::size_t i = slots_.NextInMemory(static_cast<std::size_t>(id)); i < slots_.size();
       i = slots_.NextInMemory(i + 1)) {
    if (slots_[i].alive) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

std::optional<EngineElement> EngineDocument::GetElement(std::int32_t id) const {
  const Slot* s = LiveSlot(id);
  if (!s) return std::nullopt;
  return s->element;
}

const EngineElement* EngineDocument::PeekElement(std::int32_t id) const {
  const Slot* s = LiveSlot(id);
  return s ? &s->element : nullptr;
}

std::optional<EngineAttributes> EngineDocument::GetAttributes(std::int32_t id) const {
  const Slot* s = LiveSlot(id);
  if (!s) return std::nullopt;
  return s->attrs;
}

std::optional<EngineTextAttributes> EngineDocument::GetTextAttributes(std::int32_t id) const {
  const Slot* s = LiveSlot(id);
  if (!s || s->element.Kind() != kKindText) return std::nullopt;
  return s->element.TextAttributes();
}

void EngineDocument::BeginEdit() {
  modified_ = true;
  needs_redraw_ = true;
  DropRedo();
}

void EngineDocument::DropRedo() {
  // An edit drops what could be redone; an element only a redo could bring back goes with it.
  for (const Step& step : redo_steps_) DropStep(step);
  redo_steps_.clear();
  // Room asked for in the open step is taken now, after the redo is freed, so that the two are
  // never held at once.
  if (edits_to_reserve_ != 0) {
    pending_.changes.reserve(pending_.changes.size() + edits_to_reserve_);
    pending_.states.reserve(pending_.states.size() + edits_to_reserve_);
    edits_to_reserve_ = 0;
  }
}

void EngineDocument::Record(std::int32_t id) {
  Slot& s = slots_[static_cast<std::size_t>(id) - 1];
  ++s.refs;
  pending_.changes.push_back({id, AddState(pending_, s)});
}

std::int32_t EngineDocument::AddState(Step& step, const Slot& s) {
  step.states.push_back({s.element, s.attrs, s.group_stack, s.alive != 0});
  step.state_data += s.element.DataBytes();
  CountGroupStack(s.group_stack, 1, 0);
  return static_cast<std::int32_t>(step.states.size()) - 1;
}

void EngineDocument::ReserveEdits(std::size_t count) { edits_to_reserve_ += count; }

void EngineDocument::RecordInPlace(std::int32_t id, std::int32_t change) {
  ++slots_[static_cast<std::size_t>(id) - 1].refs;
  pending_.changes.push_back({id, change});
}

std::int32_t EngineDocument::AddElement(const EngineElement& el, const EngineAttributes& attrs,
                                        bool /*unused*/) {
  if (el.IsEmpty()) return 0;
  if (ElementCount() == INT32_MAX) return 0;
  EngineAttributes a = attrs;
  if (a.Layer() == 0) a.SetLayer(current_layer_);
  if (a.Layer() < 1 || a.Layer() > LayerCount()) return 0;
  a.SetKind(el.Kind());
  BeginEdit();
  Slot slot;
  slot.element = el;
  slot.attrs = a;
  slot.group_stack = CurrentGroupStack();
  slot.alive = true;
  CountGroupStack(slot.group_stack, 1, 1);
  slots_.push_back(std::move(slot));
  ++live_count_;
  const std::int32_t id = ElementCount();
  RecordInPlace(id, kKill);
  return id;
}

bool EngineDocument::ReplaceElement(std::int32_t id, const EngineElement& el,
                                    const EngineAttributes& attrs, bool /*unused*/) {
  Slot* s = LiveSlot(id);
  if (!s || el.IsEmpty()) return false;
  EngineAttributes a = attrs;
  if (a.Layer() == 0) a.SetLayer(s->attrs.Layer());
  if (a.Layer() < 1 || a.Layer() > LayerCount()) return false;
  a.SetKind(el.Kind());
  BeginEdit();
  Record(id);
  s->element = el;
  s->attrs = a;
  return true;
}

bool EngineDocument::ReplaceElement(std::int32_t id, const EngineTextAttributes& text_attrs,
                                    const EngineAttributes& attrs, bool /*unused*/) {
  Slot* s = LiveSlot(id);
  if (!s || s->element.Kind() != kKindText || !text_attrs.IsFinite() || text_attrs.Height() < 0) {
    return false;
  }
  EngineTextAttributes t = s->element.TextAttributes();
  t.SetText(text_attrs.Text());
  t.SetLength(text_attrs.Length());
  t.SetHeight(text_attrs.Height());
  t.SetWidth(text_attrs.Width());
  t.SetSpacing(text_attrs.Spacing());
  EngineElement el;
  el.Define(t, t.Text(), s->element.FontIndex());
  return ReplaceElement(id, el, attrs);
}

bool EngineDocument::ReplaceGeometry(std::int32_t id, const EngineElement& el) {
  Slot* s = LiveSlot(id);
  if (!s || el.IsEmpty() || el.Kind() != s->element.Kind()) return false;
  BeginEdit();
  Record(id);
  s->element = el;
  return true;
}

bool EngineDocument::DeleteElement(std::int32_t id, bool /*unused*/) {
  Slot* s = LiveSlot(id);
  if (!s) return false;
  BeginEdit();
  RecordInPlace(id, kRevive);
  s->alive = false;
  s->signs = 0;
  --live_count_;
  CountGroupStack(s->group_stack, 0, -1);
  held_bytes_ += SlotBytes(*s);
  ++held_count_;
  if (id >= pending_first_id_) ++pending_dead_born_;
  return true;
}

// ---- groups --------------------------------------------------------------------------------

void EngineDocument::BeginGroup(std::string_view name) {
  open_groups_.emplace_back(name);
  open_stack_id_ = -1;
}

void EngineDocument::EndGroup(std::string_view name) {
  for (std::size_t i = open_groups_.size(); i-- > 0;) {
    if (open_groups_[i] == name) {
      open_groups_.erase(open_groups_.begin() + static_cast<std::ptrdiff_t>(i));
      open_stack_id_ = -1;
      return;
    }
  }
}

std::size_t EngineDocument::HashGroupStack(const std::vector<std::string>& names) {
  std::size_t h = names.size();
  for (const std::string& name : names) {
    h ^= std::hash<std::string>()(name) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
  }
  return h;
}

std::int32_t EngineDocument::InternGroupStack(const std::vector<std::string>& outermost_first) {
  if (outermost_first.empty()) return 0;
  const std::size_t hash = HashGroupStack(outermost_first);
  const auto [first, last] = group_stack_ids_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (group_stacks_[static_cast<std::size_t>(it->second)].names == outermost_first) {
      return it->second;
    }
  }
  std::int32_t id;
  if (free_group_stacks_.empty()) {
    id = static_cast<std::int32_t>(group_stacks_.size());
    group_stacks_.emplace_back();
  } else {
    id = free_group_stacks_.back();
    free_group_stacks_.pop_back();
  }
  GroupStack& g = group_stacks_[static_cast<std::size_t>(id)];
  g.names = outermost_first;
  g.hash = hash;
  // The names, and the index's node and bucket for the nesting.
  g.bytes = sizeof(GroupStack) + 4 * sizeof(void*) + g.names.capacity() * sizeof(std::string);
  for (const std::string& name : g.names) {
    if (name.capacity() > std::string().capacity()) g.bytes += name.capacity() + 1;
  }
  group_stack_ids_.emplace(hash, id);
  return id;
}

void EngineDocument::CountGroupStack(std::int32_t stack, int uses, int live) {
  if (stack == 0) return;
  GroupStack& g = group_stacks_[static_cast<std::size_t>(stack)];
  const bool held_before = g.uses > 0 && g.live == 0;
  g.uses = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.uses) + uses);
  g.live = static_cast<std::uint32_t>(static_cast<std::int64_t>(g.live) + live);
  const bool held = g.uses > 0 && g.live == 0;
  if (held != held_before) {
    if (held) {
      held_stack_bytes_ += g.bytes;
      ++held_stack_count_;
    } else {
      held_stack_bytes_ -= g.bytes;
      --held_stack_count_;
    }
  }
  if (g.uses != 0) return;
  // Nothing names the nesting any more, so its index can be handed out again.
  const auto [first, last] = group_stack_ids_.equal_range(g.hash);
  for (auto it = first; it != last; ++it) {
    if (it->second == stack) {
      group_stack_ids_.erase(it);
      break;
    }
  }
  g = GroupStack();
  free_group_stacks_.push_back(stack);
  if (open_stack_id_ == stack) open_stack_id_ = -1;
}

std::int32_t EngineDocument::CurrentGroupStack() {
  if (open_stack_id_ < 0) open_stack_id_ = InternGroupStack(open_groups_);
  return open_stack_id_;
}

std::string EngineDocument::GetElementGroupName(std::int32_t id, int level) const {
  const Slot* s = LiveSlot(id);
  if (!s || level < 0) return {};
  const auto& stack = group_stacks_[static_cast<std::size_t>(s->group_stack)].names;
  if (static_cast<std::size_t>(level) >= stack.size()) return {};
  return stack[stack.size() - 1 - static_cast<std::size_t>(level)];
}

std::vector<std::string> EngineDocument::GetElementGroupNames(std::int32_t id) const {
  const Slot* s = LiveSlot(id);
  if (!s) return {};
  const auto& stack = group_stacks_[static_cast<std::size_t>(s->group_stack)].names;
  return {stack.rbegin(), stack.rend()};
}

bool EngineDocument::SetElementGroupNames(std::int32_t id,
                                          const std::vector<std::string>& innermost_first) {
  Slot* s = LiveSlot(id);
  if (!s) return false;
  const std::vector<std::string> outer(innermost_first.rbegin(), innermost_first.rend());
  if (group_stacks_[static_cast<std::size_t>(s->group_stack)].names == outer) return true;
  // The redo goes first: a nesting only a redo step names is freed with it, and looked up
  // before, its index could be handed out again.
  BeginEdit();
  const std::int32_t stack = InternGroupStack(outer);
  Record(id);  // its state names the former nesting
  CountGroupStack(stack, 1, 1);
  CountGroupStack(s->group_stack, -1, -1);
  s->group_stack = stack;
  return true;
}

// ---- signs ---------------------------------------------------------------------------------

void EngineDocument::AllClearEntySign(int sign) {
  if (sign < 0 || sign > 31) return;
  const std::uint32_t mask = ~(std::uint32_t{1} << sign);
  slots_.ForEach([mask](std::size_t, Slot& s) { s.signs &= mask; });
}

bool EngineDocument::SetEntySign(std::int32_t id, int sign, bool on) {
  Slot* s = LiveSlot(id);
  if (!s || sign < 0 || sign > 31) return false;
  const std::uint32_t bit = std::uint32_t{1} << sign;
  s->signs = on ? (s->signs | bit) : (s->signs & ~bit);
  return true;
}

bool EngineDocument::GetEntySign(std::int32_t id, int sign) const {
  const Slot* s = LiveSlot(id);
  if (!s || sign < 0 || sign > 31) return false;
  return (s->signs >> sign) & 1u;
}

EngineEntySet EngineDocument::GatherSignedEntys(int sign) const {
  std::vector<std::int32_t> ids;
  if (sign < 0 || sign > 31) return EngineEntySet();
  slots_.ForEach([&ids, sign](std::size_t i, const Slot& s) {
    if (s.alive && ((s.signs >> sign) & 1u)) ids.push_back(static_cast<std::int32_t>(i) + 1);
  });
  return EngineEntySet(std::move(ids));
}

std::int32_t EngineDocument::SignEntysInArea(int count, const EngineDoubleList& xs,
                                             const EngineDoubleList& ys, int sign, bool on,
                                             int /*mode*/, std::int32_t kind_mask,
                                             const EngineAttributes* /*filter*/, int, int, int) {
  // Callers pass 1 or 2 for an edge and the corner count for a window; lists that were used
  // before may still hold older points beyond those, so the count decides how many are read.
  std::int32_t n = std::min(xs.Count(), ys.Count());
  if (count > 0) n = std::min<std::int32_t>(n, count <= 2 ? 2 : count);
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (std::int32_t i = 0; i < n; ++i) pts.push_back({xs.Item(i), ys.Item(i)});
  return SignEntysInArea(pts, sign, on, kind_mask);
}

std::int32_t EngineDocument::SignEntysInArea(std::span<const Vec2> points, int sign, bool on,
                                             std::int32_t kind_mask) {
  if (sign < 0 || sign > 31) return 0;
  std::vector<Vec2> pts(points.begin(), points.end());
  for (Vec2 p : pts) {
    if (!IsFinite(p)) return 0;
  }
  if (pts.size() >= 2 && pts.back() == pts.front()) pts.pop_back();
  if (pts.size() < 2) return 0;
  EngineBox area = EngineBox::Around(pts[0]);
  double magnitude = 0.0;
  for (Vec2 p : pts) {
    area.Add(p);
    magnitude = std::max(magnitude, Magnitude(p));
  }
  const double slack = OnElementTolerance(magnitude);
  area.min = area.min - Vec2{slack, slack};
  area.max = area.max + Vec2{slack, slack};
  const bool fence = pts.size() == 2;
  const std::uint32_t bit = std::uint32_t{1} << sign;
  std::int32_t count = 0;
  slots_.ForEach([&](std::size_t, Slot& s) {
    if (!s.alive) return;
    const int kind = s.element.Kind();
    if (kind < 1 || kind > 7 || !((kind_mask >> (kind - 1)) & 1)) return;
    const auto box = s.element.Extents();
    if (!box) return;
    bool hit;
    if (fence) {
      hit = box->Overlaps(area) && ElementMeetsSegment(s.element, pts[0], pts[1]);
    } else {
      hit = box->min.x >= area.min.x && box->min.y >= area.min.y && box->max.x <= area.max.x &&
            box->max.y <= area.max.y && ElementInsidePolygon(s.element, pts);
    }
    if (!hit) return;
    s.signs = on ? (s.signs | bit) : (s.signs & ~bit);
    ++count;
  });
  return count;
}

// ---- undo journal ------------------------------------------------------------------------

const std::size_t EngineDocument::kDefaultUndoHistoryLimit = std::size_t{6} << 20;

void EngineDocument::CommitEdit(int /*unused1*/, const void* /*unused2*/) {
  ReleaseDeadBorn();
  pending_first_id_ = ElementCount() + 1;
  edits_to_reserve_ = 0;
  if (pending_.empty()) {
    pending_ = Step();
    return;
  }
  // The step keeps no room for more recorded states (element copies). Its list of entries is
  // not copied to fit: that copy at every close cost more peak memory, in a session of sheets
  // drawn and undone, than the room (counted in the history's size) it saves.
  pending_.states.shrink_to_fit();
  if (pending_.states.empty()) pending_.live_changes = SumLiveChanges(pending_);
  steps_bytes_ += pending_.Bytes();
  undo_steps_.push_back(std::move(pending_));
  pending_ = Step();
  TrimHistory();
  assert(JournalHolds());
}

void EngineDocument::ReleaseDeadBorn() {
  if (pending_dead_born_ == 0) return;
  pending_dead_born_ = 0;
  // An element added after the previous commit and dead now was not there before the step and
  // is not after it: all its entries leave the step, with their states, and its slot goes.
  std::vector<bool> dropped_state(pending_.states.size(), false);
  std::size_t kept = 0;
  for (const Change& c : pending_.changes) {
    if (c.id < pending_first_id_ || slots_[static_cast<std::size_t>(c.id) - 1].alive) {
      pending_.changes[kept++] = c;
      continue;
    }
    if (c.state >= 0) dropped_state[static_cast<std::size_t>(c.state)] = true;
    Slot& s = slots_[static_cast<std::size_t>(c.id) - 1];
    if (--s.refs == 0) ReleaseSlot(c.id);
  }
  pending_.changes.resize(kept);
  std::vector<std::int32_t> new_index(pending_.states.size(), -1);
  kept = 0;
  for (std::size_t i = 0; i < pending_.states.size(); ++i) {
    SlotState& state = pending_.states[i];
    if (dropped_state[i]) {
      pending_.state_data -= state.element.DataBytes();
      CountGroupStack(state.group_stack, -1, 0);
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

std::vector<EngineDocument::LiveChange> EngineDocument::SumLiveChanges(const Step& step) const {
  // Runs of one nesting (a sheet's placement) first, then the runs of each nesting merged.
  std::vector<LiveChange> sums;
  for (const Change& c : step.changes) {
    const std::int32_t stack = slots_[static_cast<std::size_t>(c.id) - 1].group_stack;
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

EngineDocument::Step EngineDocument::ApplyStep(const Step& step, bool reverse) {
  // The state each id has before the step is applied (recorded once per id) makes the opposite
  // step. A slot that is not alive is killed again by it; a live slot the step first kills (an
  // undone addition or a redone deletion, the last change the step makes to the id) is revived
  // in place; any other is recorded. The opposite names each id the step names, once, so no
  // slot the step names is released.
  const std::size_t count = step.changes.size();
  std::vector<bool> seen;  // ids already met, for a step that may name one twice
  if (!step.ids_once) seen.assign(slots_.size() + 1, false);
  Step opposite;
  opposite.ids_once = true;
  // At most one entry per entry of the step, written in place (no check of room per entry).
  opposite.changes.resize(count);
  Change* out = opposite.changes.data();
  // Slots that die (negative: come alive) and their data; every slot stays named, so the dead
  // ones the history keeps change by as much as the live ones change the other way.
  std::int64_t died = 0;
  std::int64_t died_data = 0;
  // A step without states brings its nestings' live counts along. In another, elements that
  // die or come alive one after another mostly share a group nesting (a sheet's placement): the
  // change of its live count is summed over the run and counted once.
  const bool summed = step.states.empty();
  std::int32_t run_stack = 0;
  int run_live = 0;
  auto end_run = [&] {
    CountGroupStack(run_stack, 0, run_live);
    run_live = 0;
  };
  auto apply_all = [&](auto ids_once, auto summed) {
    // Counted in locals over the loop (kept in registers), added up at its end.
    std::int64_t dead = 0;
    std::int64_t dead_data = 0;
    Change* written = out;
    const Change* c = reverse ? step.changes.data() + count - 1 : step.changes.data();
    const std::ptrdiff_t stride = reverse ? -1 : 1;
    for (std::size_t k = 0; k < count; ++k, c += stride) {
      const auto id = static_cast<std::size_t>(c->id);
      Slot& s = slots_[id - 1];
      const bool was_alive = s.alive;
      if (ids_once || !seen[id]) {
        // This entry's count passes to the opposite's.
        if (!ids_once) seen[id] = true;
        if (!was_alive) {
          *written++ = {c->id, kKill};
        } else if (c->state == kKill) {
          *written++ = {c->id, kRevive};
        } else {
          *written++ = {c->id, AddState(opposite, s)};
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
        end_run();  // a nesting the state's slot leaves may be freed
        const SlotState& state = step.states[static_cast<std::size_t>(c->state)];
        s.element = state.element;
        s.attrs = state.attrs;
        // The used-up state's count of its nesting passes to the slot; the slot's former
        // nesting loses one.
        const std::int32_t former = s.group_stack;
        s.group_stack = state.group_stack;
        alive = state.alive;
        CountGroupStack(s.group_stack, 0, alive ? 1 : 0);
        CountGroupStack(former, -1, was_alive ? -1 : 0);
      } else if (!summed) {
        if (s.group_stack != run_stack) {
          end_run();
          run_stack = s.group_stack;
        }
        run_live += static_cast<int>(alive) - static_cast<int>(was_alive);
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
  // one without states counts no nesting.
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
      CountGroupStack(sum.stack, 0, sum.live);
      opposite.live_changes.push_back({sum.stack, -sum.live});
    }
  } else {
    if (step.ids_once) {
      apply_all(std::true_type(), std::false_type());
    } else {
      apply_all(std::false_type(), std::false_type());
    }
    end_run();
  }
  opposite.changes.resize(static_cast<std::size_t>(out - opposite.changes.data()));
  if (!summed && opposite.states.empty()) opposite.live_changes = SumLiveChanges(opposite);
  live_count_ -= static_cast<std::int32_t>(died);
  held_count_ = static_cast<std::size_t>(static_cast<std::int64_t>(held_count_) + died);
  held_bytes_ = static_cast<std::size_t>(static_cast<std::int64_t>(held_bytes_) + died_data +
                                         died * static_cast<std::int64_t>(sizeof(Slot)));
  modified_ = true;
  needs_redraw_ = true;
  return opposite;
}

EngineUndoResult EngineDocument::Undo() {
  CommitEdit();
  if (undo_steps_.empty()) return {false, 0};
  const Step step = std::move(undo_steps_.back());
  undo_steps_.pop_back();
  // The journal holds states before each change: applied newest first they restore the state
  // before the step. What they replace is the state after the step, i.e. the redo.
  Step redo = ApplyStep(step, /*reverse=*/true);
  steps_bytes_ += redo.Bytes();
  steps_bytes_ -= step.Bytes();
  redo_steps_.push_back(std::move(redo));
  assert(JournalHolds());
  return {true, 1};
}

EngineUndoResult EngineDocument::Redo() {
  if (!pending_.empty() || redo_steps_.empty()) return {false, 0};
  const Step step = std::move(redo_steps_.back());
  redo_steps_.pop_back();
  Step undo = ApplyStep(step, /*reverse=*/false);
  steps_bytes_ += undo.Bytes();
  steps_bytes_ -= step.Bytes();
  undo_steps_.push_back(std::move(undo));
  assert(JournalHolds());
  return {true, 1};
}

void EngineDocument::ReleaseSlot(std::int32_t id) {
  Slot& s = slots_[static_cast<std::size_t>(id) - 1];
  held_bytes_ -= SlotBytes(s);
  --held_count_;
  CountGroupStack(s.group_stack, -1, 0);
  slots_.Release(static_cast<std::size_t>(id) - 1);
}

void EngineDocument::DropStep(const Step& step) {
  if (&step != &pending_) steps_bytes_ -= step.Bytes();
  for (const SlotState& state : step.states) CountGroupStack(state.group_stack, -1, 0);
  for (const Change& c : step.changes) {
    Slot& s = slots_[static_cast<std::size_t>(c.id) - 1];
    if (--s.refs != 0 || s.alive) continue;
    ReleaseSlot(c.id);
  }
}

void EngineDocument::TrimHistory() {
  // Oldest first. The history's other parts (the newest step, the slots it names) stay.
  std::size_t dropped = 0;
  while (dropped + 1 < undo_steps_.size() && HistoryBytes() > history_limit_) {
    DropStep(undo_steps_[dropped++]);
  }
  undo_steps_.erase(undo_steps_.begin(),
                    undo_steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void EngineDocument::ClearUndoHistory() {
  DropStep(pending_);
  for (const Step& step : undo_steps_) DropStep(step);
  for (const Step& step : redo_steps_) DropStep(step);
  pending_ = Step();
  pending_first_id_ = ElementCount() + 1;
  pending_dead_born_ = 0;
  edits_to_reserve_ = 0;
  undo_steps_.clear();
  redo_steps_.clear();
  assert(JournalHolds());
}

EngineDocument::HistorySize EngineDocument::UndoHistorySize() const {
  HistorySize size;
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
  size.group_stacks = held_stack_count_;
  size.bytes += held_bytes_ + held_stack_bytes_;
  return size;
}

std::size_t EngineDocument::ElementTableBytes() const {
  std::size_t bytes = slots_.BlocksInMemory() * SlotTable::kChunk * sizeof(Slot);
  slots_.ForEach([&bytes](std::size_t, const Slot& s) { bytes += s.element.DataBytes(); });
  return bytes;
}

std::string EngineDocument::CheckJournal() const {
  const auto n = static_cast<std::size_t>(ElementCount());
  std::vector<std::uint32_t> refs(n + 1, 0);
  std::vector<std::uint8_t> revives(n + 1, 0);
  // Per id: the last step (numbered from 1) that names it.
  std::vector<std::size_t> last_step(n + 1, 0);
  std::size_t step_number = 0;
  // A nesting that is interned and not freed; per nesting, the slots and states naming it and
  // the live elements among them.
  auto stack_ok = [this](std::int32_t stack) {
    return stack == 0 || (stack > 0 && static_cast<std::size_t>(stack) < group_stacks_.size() &&
                          group_stacks_[static_cast<std::size_t>(stack)].uses > 0);
  };
  std::vector<std::uint32_t> stack_uses(group_stacks_.size(), 0);
  std::vector<std::uint32_t> stack_live(group_stacks_.size(), 0);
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
      if (!stack_ok(state.group_stack)) return "a recorded state names no group nesting" + where;
      ++stack_uses[static_cast<std::size_t>(state.group_stack)];
      data += state.element.DataBytes();
    }
    if (std::count(named.begin(), named.end(), 0) != 0) return "a state no entry names" + where;
    // The sums of a step without states name the nestings its slots have when it is applied:
    // those they have now for the next undo or redo step (with a step open, that step is undone
    // first).
    for (const LiveChange& sum : step.live_changes) {
      if (!step.states.empty() || sum.stack == 0 || !stack_ok(sum.stack) || sum.live == 0) {
        return "a step's live counts by group nesting are off" + where;
      }
    }
    const bool next = (pending_.empty() && !undo_steps_.empty() && &step == &undo_steps_.back()) ||
                      (!redo_steps_.empty() && &step == &redo_steps_.back());
    if (next && step.states.empty() && step.live_changes != SumLiveChanges(step)) {
      return "a step's live counts by group nesting are off" + where;
    }
    if (data != step.state_data) return "a step's data bytes are off" + where;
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
    const Slot* s = slots_.Find(i);
    if (!s) {
      if (refs[i + 1] != 0) return "a step names a freed slot";
      continue;
    }
    if (s->alive && revives[i + 1]) return "a live element is to be brought back";
    if (s->refs != refs[i + 1]) return "a slot's count of entries is off";
    if (!stack_ok(s->group_stack)) return "a slot names no group nesting";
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
  if (live != live_count_) return "the live count is off";
  if (held != held_count_ || held_bytes != held_bytes_) return "the kept dead elements are off";
  std::size_t interned = 0, held_stacks = 0, held_stack_bytes = 0;
  for (std::size_t i = 1; i < group_stacks_.size(); ++i) {
    const GroupStack& g = group_stacks_[i];
    if (g.uses != stack_uses[i] || g.live != stack_live[i]) {
      return "a group nesting's count is off";
    }
    if (g.uses == 0) {
      if (!g.names.empty()) return "a group nesting nothing names is not freed";
      continue;
    }
    ++interned;
    if (g.live == 0) {
      ++held_stacks;
      held_stack_bytes += g.bytes;
    }
    // The first entry of its hash with these names is its own.
    std::int32_t found = 0;
    const auto [first, last] = group_stack_ids_.equal_range(HashGroupStack(g.names));
    for (auto it = first; it != last && found == 0; ++it) {
      if (group_stacks_[static_cast<std::size_t>(it->second)].names == g.names) found = it->second;
    }
    if (g.names.empty() || g.hash != HashGroupStack(g.names) ||
        found != static_cast<std::int32_t>(i)) {
      return "a group nesting is not interned";
    }
  }
  if (group_stack_ids_.size() != interned ||
      free_group_stacks_.size() + interned + 1 != group_stacks_.size()) {
    return "the index of group nestings is off";
  }
  if (held_stacks != held_stack_count_ || held_stack_bytes != held_stack_bytes_) {
    return "the kept group nestings are off";
  }
  if (open_stack_id_ >= 0 &&
      (!stack_ok(open_stack_id_) ||
       group_stacks_[static_cast<std::size_t>(open_stack_id_)].names != open_groups_)) {
    return "the open group nesting is off";
  }
  return {};
}

bool EngineDocument::JournalHolds() const {
  if (ElementCount() > kCheckedDrawing) return true;
  const std::string broken = CheckJournal();
  if (!broken.empty()) std::fprintf(stderr, "undo journal: %s\n", broken.c_str());
  return broken.empty();
}

// ---- layers --------------------------------------------------------------------------------

std::string EngineDocument::GetLayerName(int index, int /*unused*/) const {
  if (index < 1 || index > LayerCount()) return {};
  return layers_[static_cast<std::size_t>(index) - 1].name;
}

int EngineDocument::AddLayer(std::string_view name) {
  if (name.empty() || LayerCount() >= kMaxLayers) return 0;
  layers_.push_back({std::string(name), current_group_});
  modified_ = true;
  return LayerCount();
}

int EngineDocument::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool EngineDocument::SetCurrentLayer(int index) {
  if (index < 1 || index > LayerCount()) return false;
  current_layer_ = index;
  return true;
}

int EngineDocument::LayerGroupOf(int layer) const {
  if (layer < 1 || layer > LayerCount()) return 0;
  return layers_[static_cast<std::size_t>(layer) - 1].group;
}

bool EngineDocument::SetLayerGroupOf(int layer, int group) {
  if (layer < 1 || layer > LayerCount() || group < 1 || group > LayerGroupCount()) return false;
  layers_[static_cast<std::size_t>(layer) - 1].group = group;
  modified_ = true;
  return true;
}

// ---- layer groups --------------------------------------------------------------------------

std::string EngineDocument::GetLayerGroupName(int index) const {
  if (index == 0) index = current_group_;
  if (index < 1 || index > LayerGroupCount()) return {};
  return groups_[static_cast<std::size_t>(index) - 1].Name();
}

int EngineDocument::FindLayerGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].Name() == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

int EngineDocument::AddLayerGroup(std::string_view name) {
  if (LayerGroupCount() >= kMaxLayerGroups) return 0;
  groups_.emplace_back(LayerGroupCount() + 1, std::string(name));
  modified_ = true;
  return LayerGroupCount();
}

bool EngineDocument::SelectLayerGroup(int index, int /*unused*/) {
  if (index < 1 || index > LayerGroupCount()) return false;
  current_group_ = index;
  return true;
}

EngineLayerGroup EngineDocument::GetLayerGroup(int index) const {
  if (index < 1 || index > LayerGroupCount()) index = current_group_;
  return groups_[static_cast<std::size_t>(index) - 1];
}

bool EngineDocument::UpdateLayerGroup(const EngineLayerGroup& group, int /*flags*/,
                                      int /*unused*/) {
  const int index = group.Index();
  if (index < 1 || index > LayerGroupCount()) return false;
  for (double v : {group.ScaleX(), group.ScaleY()}) {
    if (!std::isfinite(v) || v == 0) return false;
  }
  if (!std::isfinite(group.OriginX()) || !std::isfinite(group.OriginY())) return false;
  groups_[static_cast<std::size_t>(index) - 1] = group;
  modified_ = true;
  needs_redraw_ = true;
  return true;
}

// ---- display -------------------------------------------------------------------------------

void EngineDocument::Redraw() {
  needs_redraw_ = false;
  if (display_) display_->Redraw(*this);
}

void EngineDocument::RefreshView(int, const void*, int, int, int, int) {
  needs_redraw_ = false;
  if (display_) display_->RefreshView(*this);
}

void EngineDocument::ShowElement(std::int32_t id, int style) {
  if (display_ && IsElementAlive(id)) display_->ShowElement(*this, id, style);
}

void EngineDocument::ShowMarker(int kind, const EngineMarker& marker) {
  if (display_) display_->ShowMarker(*this, kind, marker);
}

void EngineDocument::DrawTemp(EngineDrawEnv& env, const EngineAttributes& attrs,
                              const EngineElement& el, int /*unused*/) {
  if (!el.IsEmpty()) env.DrawTemp(attrs, el);
}

// ---- transforms ----------------------------------------------------------------------------

std::vector<std::int32_t> TransformElements(EngineDocument& doc, const EngineEntySet& set,
                                            const EngineMatrix& matrix, int keep,
                                            EngineDocument* dest) {
  std::vector<std::int32_t> out;
  if (keep != -1 && keep != -2) return out;
  EngineDocument& target = dest ? *dest : doc;
  const bool same = &target == &doc;
  for (std::int32_t id : set.Ids()) {
    const EngineElement* el = doc.PeekElement(id);
    if (!el) continue;
    EngineElement image = el->Transformed(matrix);
    if (image.IsEmpty()) continue;
    EngineAttributes attrs = *doc.GetAttributes(id);
    if (keep == -2 && same) {
      if (doc.ReplaceElement(id, image, attrs)) out.push_back(id);
      continue;
    }
    const std::vector<std::string> groups = doc.GetElementGroupNames(id);
    if (!same && attrs.Layer() > target.LayerCount()) attrs.SetLayer(0);
    const std::int32_t new_id = target.AddElement(image, attrs);
    if (new_id == 0) continue;
    target.SetElementGroupNames(new_id, groups);
    out.push_back(new_id);
    if (keep == -2) doc.DeleteElement(id);
  }
  return out;
}

// ---- element shortcuts ----------------------------------------------------------------------

bool EngineElement::Define(const EngineDocument& doc, std::int32_t id) {
  const EngineElement* el = doc.PeekElement(id);
  if (!el) {
    Clear();
    return false;
  }
  *this = *el;
  return true;
}

std::int32_t EngineElement::AddTo(EngineDocument& doc, const EngineAttributes& attrs,
                                  bool /*unused*/) const {
  return doc.AddElement(*this, attrs);
}

int EngineElement::ReplaceIn(EngineDocument& doc, std::int32_t id, bool /*unused*/) const {
  return doc.ReplaceGeometry(id, *this) ? 1 : 0;
}

}  // namespace zelvart::engine
