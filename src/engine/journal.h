// The undo journal of a drawing: steps that record the element states before each change, and
// the rules by which the element slots the steps name are kept and released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/attributes.h"
#include "engine/element.h"
#include "engine/element_places.h"
#include "engine/group_stacks.h"
#include "engine/layers.h"
#include "engine/slot_table.h"

namespace zelvart::engine {

// What the undo and redo history hold: the steps, their journal entries and the element states
// they recorded, the dead elements they can bring back, the group nestings only those name, and
// the bytes all that keeps alive (the entries, the states with their text and curve data, the
// slots of those dead elements with theirs, and those nestings with their names). A step records
// only the elements it changed (an added or deleted element by its id alone), never the drawing.
struct JournalSize {
  std::size_t steps = 0;
  std::size_t changes = 0;
  std::size_t states = 0;
  std::size_t revivable = 0;
  std::size_t group_stacks = 0;
  std::size_t bytes = 0;
};

// The journal of a drawing's element slots. A slot keeps its element while it is not alive, and
// nothing changes a slot that is not alive, so neither an added nor a deleted element is copied:
// undoing an addition kills the slot, undoing a deletion revives it as it was. Each slot counts
// the entries that name it, and a dead slot no step names any more is released. A step also
// keeps the layers added while it was open (they join the end of the drawing's list): its undo
// takes them out again when nothing alive lies on them, none is the current layer and no layer
// came after them, and its redo puts them back.
class UndoJournal {
 public:
  // The most bytes (JournalSize::bytes) the history keeps by default once a step is closed.
  static constexpr std::size_t kDefaultLimit = std::size_t{6} << 20;
  // Builds with assertions check the journal after every step on drawings of up to this many
  // elements (a walk over a larger one would cost more than the step).
  static constexpr std::int32_t kCheckedDrawing = 1 << 15;

  // The parts of the drawing the journal records and brings back: the slots (table[id - 1]),
  // their group nestings, the count of live elements and the layers (with the current one), and
  // the places of the elements, told of every element a step applied changes.
  struct Drawing {
    SlotTable& table;
    GroupStacks& stacks;
    std::int32_t& live_count;
    std::vector<EngineLayer>& layers;
    int current_layer;
    ElementPlaces& places;
  };

  // ---- recording an edit ---------------------------------------------------------------------
  // Starts an edit the drawing has checked: drops the redo steps, and takes the room ReserveEdits
  // asked for. Called before the edit looks anything up, since a slot or group nesting only the
  // redo names goes with it (and a freed nesting's index is handed out again).
  void BeginEdit(const Drawing& d);
  // Room in the open step for `count` more changed elements, taken at the next BeginEdit.
  void ReserveEdits(std::size_t count) { edits_to_reserve_ += count; }
  // Element `id` (the last slot, alive) was just added.
  void RecordAdded(const Drawing& d, std::int32_t id);
  // Live element `id` is about to change: its state now is recorded (with its group nesting).
  void RecordChanged(const Drawing& d, std::int32_t id);
  // Live element `id` is about to die: its slot is kept for the step that can bring it back.
  void RecordDeleted(const Drawing& d, std::int32_t id);

  // ---- steps ---------------------------------------------------------------------------------
  // Closes the open step (nothing when it is empty): an element the step both added and deleted
  // is released, then the oldest steps are dropped until the history fits its limit.
  void Commit(const Drawing& d);
  // Closes the open step, then undoes the newest step; false when there is none.
  bool Undo(const Drawing& d);
  // Redoes the newest undone step; false when there is none or a step is open.
  bool Redo(const Drawing& d);
  bool CanUndo() const { return !undo_steps_.empty() || !pending_.empty(); }
  bool CanRedo() const { return !redo_steps_.empty(); }
  // Forgets every step; the dead slots only they named are released.
  void Clear(const Drawing& d);

  // ---- size ----------------------------------------------------------------------------------
  JournalSize Size(const GroupStacks& stacks) const;
  std::size_t Limit() const { return limit_; }
  void SetLimit(std::size_t bytes) { limit_ = bytes; }

  // The journal's invariants, checked by walking the whole table and history: "" when they
  // hold, else the first one broken.
  std::string Check(const SlotTable& table, const GroupStacks& stacks, std::int32_t live_count,
                    std::size_t layer_count) const;

 private:
  friend struct EngineDocumentTestPeer;

  // One journal entry: element `id` and the index of its recorded state in the step's
  // `states`, or kKill / kRevive.
  static constexpr std::int32_t kKill = -1;    // the element is not alive (its slot keeps it)
  static constexpr std::int32_t kRevive = -2;  // the element is alive again as its slot kept it
  struct Change {
    std::int32_t id;  // no member defaults: room for entries is made without writing it
    std::int32_t state;
  };
  // Makes room for entries without writing it: ApplyStep writes each entry it keeps in place
  // (what that earns: docs/architecture.md, the undo journal).
  template <class T>
  struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  struct SlotState {
    EngineElement element;
    EngineAttributes attrs;
    std::int32_t group_stack = 0;
    bool alive = false;
  };
  // How much applying a step changes the count of live elements naming group nesting `stack`.
  struct LiveChange {
    std::int32_t stack = 0;
    std::int32_t live = 0;
    bool operator==(const LiveChange&) const = default;
  };
  // Journal: states before each change; redo: states after the step. Each state is named by
  // exactly one entry; an id has at most one kRevive in the whole history (an element is born
  // once and dies once on the history's line).
  struct Step {
    std::vector<Change, UnfilledAllocator<Change>> changes;
    std::vector<SlotState> states;
    std::size_t state_data = 0;  // DataBytes of the states' elements
    // Every id is named by one entry at most (so is every step ApplyStep returns); applying
    // such a step needs no record of the ids already seen.
    bool ids_once = false;
    // A closed step without recorded states (it adds and deletes elements only): the change it
    // makes to each group nesting's live count, summed once when the step is made, so that undo
    // and redo count no nesting per element.
    std::vector<LiveChange> live_changes;
    // The layers the step added, which follow the first `layers_from` layers of the drawing:
    // applying the step takes them out when `layers_in_drawing` (an undo), else puts them back.
    std::vector<EngineLayer> layers;
    std::size_t layers_from = 0;
    bool layers_in_drawing = false;
    bool empty() const { return changes.empty(); }
    std::size_t Bytes() const {
      std::size_t names = 0;
      for (const EngineLayer& layer : layers) names += layer.name.size();
      return sizeof(Step) + changes.capacity() * sizeof(Change) +
             states.capacity() * sizeof(SlotState) + live_changes.capacity() * sizeof(LiveChange) +
             layers.capacity() * sizeof(EngineLayer) + names + state_data;
    }
  };

  // Keeps the slot's state as it is now in `step` (counting its group nesting); its index in
  // the step's `states`.
  static std::int32_t AddState(Step& step, const ElementSlot& s, GroupStacks& stacks);
  // A journal entry of the open step without a recorded state (kKill, kRevive).
  void RecordInPlace(const Drawing& d, std::int32_t id, std::int32_t change);
  // The live_changes of a step without recorded states, from its entries: such a step moves no
  // slot to another nesting, and each entry kills a live element (kKill) or brings back a dead
  // one (kRevive). One per nesting, by index; none for no group.
  static std::vector<LiveChange> SumLiveChanges(const Step& step, const SlotTable& table);
  // Applies a step's states and uses the step up: its recorded states' group nestings pass to
  // the slots, so the caller discards it. Returns the states found before (the opposite step).
  Step ApplyStep(const Drawing& d, const Step& step, bool reverse);
  // Takes out or puts back the layers of a step just applied, and notes in its opposite what
  // it did (nothing when an undo keeps them).
  static void ApplyLayers(const Drawing& d, const Step& step, Step& opposite);
  // Applies the newest step of `from` and puts its opposite on `to`; false when `from` is empty.
  bool ApplyNewest(const Drawing& d, std::vector<Step>& from, std::vector<Step>& to, bool reverse);
  // Empties a dead slot no step names any more, for good.
  void ReleaseSlot(const Drawing& d, std::int32_t id);
  // Forgets a step of the history: the slots it alone named and that are dead are released.
  void DropStep(const Drawing& d, const Step& step);
  // Takes out of the open step the elements it added and deleted, and releases their slots.
  void ReleaseDeadBorn(const Drawing& d);
  // What the history keeps alive (JournalSize::bytes).
  std::size_t HistoryBytes(const GroupStacks& stacks) const {
    return steps_bytes_ + held_bytes_ + stacks.HeldBytes();
  }
  // Drops the oldest steps until the history fits its limit (the newest step stays).
  void TrimHistory(const Drawing& d);
  // Under assertions: Check on a drawing of up to kCheckedDrawing elements, reporting what broke.
  bool Holds(const Drawing& d) const;

  Step pending_;
  std::int32_t pending_first_id_ = 1;    // ids from here on were added by the open step
  std::size_t pending_dead_born_ = 0;    // elements the open step added and deleted
  std::size_t pending_layers_from_ = 1;  // layers from here on were added by the open step
  std::size_t edits_to_reserve_ = 0;     // room ReserveEdits asked for, taken at the next edit
  std::vector<Step> undo_steps_;
  std::vector<Step> redo_steps_;
  std::size_t steps_bytes_ = 0;  // Bytes of the undo and redo steps
  std::size_t held_bytes_ = 0;   // SlotBytes of the dead slots that steps name
  std::size_t held_count_ = 0;   // those slots
  std::size_t limit_ = kDefaultLimit;
};

}  // namespace zelvart::engine
