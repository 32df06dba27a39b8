// The drawing: element table with ids that only grow, attributes, nested element groups, entity
// signs and area marking, layers and layer groups, the undo journal and the file identity.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/attributes.h"
#include "engine/document_display.h"
#include "engine/element.h"
#include "engine/enty_set.h"
#include "engine/geom.h"
#include "engine/layers.h"
#include "engine/lists.h"
#include "engine/text_attributes.h"
#include "platform/prefetch.h"

namespace zelvart::engine {

// Kind mask bits for SignEntysInArea: bit (kind - 1) selects a kind; kLiveOnlyBit is accepted
// (only live elements are ever marked).
inline constexpr std::int32_t kKindMaskAll = 0x7F;
inline constexpr std::int32_t kLiveOnlyBit = 0x40000000;

// Result of Undo / Redo: changed = the drawing changed; success 0 = nothing to undo / redo.
struct EngineUndoResult {
  bool changed = false;
  std::int16_t success = 0;
};

class EngineDocument {
 public:
  static constexpr int kMaxLayers = 255;
  static constexpr int kMaxLayerGroups = 255;

  // A new drawing: layer group 1 "0" (scale 1), layer 1 "0" in it, both current; no elements.
  EngineDocument();
  explicit EngineDocument(std::string file_path);

  EngineDocument(const EngineDocument&) = default;
  EngineDocument& operator=(const EngineDocument&) = default;
  EngineDocument(EngineDocument&&) = default;
  EngineDocument& operator=(EngineDocument&&) = default;

  // ---- identity ------------------------------------------------------------------------------
  // The path exactly as given when the drawing was opened or created; saving a copy elsewhere
  // does not change it.
  const std::string& FilePath() const { return file_path_; }
  void SetFilePath(std::string path) { file_path_ = std::move(path); }
  // What the reader could not take from the file when it was opened ("" when it read whole).
  const std::string& OpenWarning() const { return open_warning_; }
  void SetOpenWarning(std::string warning) { open_warning_ = std::move(warning); }
  // True after any change not yet saved. Edits, undo and redo set it; a native save clears it.
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // True after changes not yet painted; MarkRedrawn clears it.
  bool NeedsRedraw() const { return needs_redraw_; }
  void MarkRedrawn() { needs_redraw_ = false; }
  // Free-form document information (sheet size, comments of a new drawing ...), kept by files.
  const std::map<std::string, std::string>& Info() const { return info_; }
  void SetInfo(const std::string& key, std::string value) { info_[key] = std::move(value); }

  // ---- element table -------------------------------------------------------------------------
  // Highest id handed out. Ids run 1..ElementCount; a deleted id stays, not alive, and is never
  // handed out again.
  std::int32_t ElementCount() const { return static_cast<std::int32_t>(slots_.size()); }
  // A hint that element `id` is about to be read: starts fetching its slot from memory, so that a
  // pass over a large drawing in a known order need not wait for each element in turn. Ids
  // without a slot are ignored.
  void PrefetchElement(std::int32_t id) const {
    if (id < 1 || id > ElementCount()) return;
    const char* slot = reinterpret_cast<const char*>(slots_.Find(static_cast<std::size_t>(id) - 1));
    if (!slot) return;
    platform::PrefetchLine(slot);
    platform::PrefetchLine(slot + sizeof(Slot) - 1);
  }
  std::int32_t LiveElementCount() const { return live_count_; }
  bool IsElementAlive(std::int32_t id) const;
  // Walk over live ids in ascending order; 0 at the end.
  std::int32_t FirstElementId(int unused1 = 0, int unused2 = 0) const;
  std::int32_t NextElementId(std::int32_t id, int unused = 0) const;
  // A copy of the element; nullopt for an id without live element.
  std::optional<EngineElement> GetElement(std::int32_t id) const;
  // The stored element without copying; null for an id without live element. Valid until the
  // next change of the document.
  const EngineElement* PeekElement(std::int32_t id) const;
  std::optional<EngineAttributes> GetAttributes(std::int32_t id) const;
  // A copy of a text element's attributes; nullopt for id 0, dead ids and other kinds.
  std::optional<EngineTextAttributes> GetTextAttributes(std::int32_t id) const;

  // Adds an element: the new id (ElementCount + 1), or 0 when refused (empty element, layer
  // index without layer). Attributes' layer 0 = the current layer; Kind is set from the
  // element. The element carries the names of the open groups.
  std::int32_t AddElement(const EngineElement& el, const EngineAttributes& attrs,
                          bool unused = true);
  // Room in the open undo step for `count` more changed elements, so that a caller about to
  // change many elements at once does not make the step grow by doublings. The room is taken at
  // the next change, once the redo that change drops is freed.
  void ReserveEdits(std::size_t count);
  // New geometry and attributes for a live element (same id, same groups, signs kept).
  // Attributes' layer 0 keeps the element's layer. False when id is dead or el is empty.
  bool ReplaceElement(std::int32_t id, const EngineElement& el, const EngineAttributes& attrs,
                      bool unused = true);
  // A text element takes the new text, height, width and spacing of `text_attrs`, keeping its
  // anchor, alignment, angle and font; attributes as above. False for dead ids, other kinds and
  // non-finite values.
  bool ReplaceElement(std::int32_t id, const EngineTextAttributes& text_attrs,
                      const EngineAttributes& attrs, bool unused = true);
  // New geometry only (EngineElement::ReplaceIn): false when id is dead or the kinds differ.
  bool ReplaceGeometry(std::int32_t id, const EngineElement& el);
  // The id stays, not alive; its signs are cleared. False when it was not alive.
  bool DeleteElement(std::int32_t id, bool unused = true);

  // ---- groups --------------------------------------------------------------------------------
  // Opens a group: elements added until the matching EndGroup carry the name (and the names of
  // the groups open around it). Names are kept byte for byte, any length.
  void BeginGroup(std::string_view name);
  // Closes the innermost open group of that name; an unmatched name is ignored.
  void EndGroup(std::string_view name);
  // Open group names, outermost first.
  const std::vector<std::string>& OpenGroups() const { return open_groups_; }
  // Group name of an element at `level` (0 innermost, 1 the enclosing one ...); "" for none, a
  // dead id or a level beyond the nesting.
  std::string GetElementGroupName(std::int32_t id, int level) const;
  // All group names of an element, innermost first (empty for none or a dead id).
  std::vector<std::string> GetElementGroupNames(std::int32_t id) const;
  // Replaces the group names of a live element (innermost first); false for a dead id. For
  // readers of files.
  bool SetElementGroupNames(std::int32_t id, const std::vector<std::string>& innermost_first);

  // ---- entity signs --------------------------------------------------------------------------
  // Signs 0..31 per element. They survive ReplaceElement and are cleared on delete.
  void AllClearEntySign(int sign);
  // False for a dead id or a sign outside 0..31.
  bool SetEntySign(std::int32_t id, int sign, bool on);
  bool GetEntySign(std::int32_t id, int sign) const;
  // Live ids carrying the sign, ascending.
  EngineEntySet GatherSignedEntys(int sign) const;
  // Marks elements by area. The points come from both lists: for count 1 or 2 (an edge) the
  // first two, for a larger count the first `count` (lists may hold older points beyond them),
  // for count <= 0 every item held. A last point equal to the first is dropped. Two points: a
  // fence - every live element of a kind in kind_mask (bit kind - 1) that meets the closed
  // segment. Three or more points: a polygon - every such element lying wholly inside or on
  // it. `on` sets the sign, false clears it. `mode` and the trailing arguments are accepted
  // and not used. Returns the number of elements whose sign was set (cleared); fewer than two
  // points (or a non-finite one) mark nothing.
  std::int32_t SignEntysInArea(int count, const EngineDoubleList& xs, const EngineDoubleList& ys,
                               int sign = 1, bool on = true, int mode = 1,
                               std::int32_t kind_mask = kKindMaskAll | kLiveOnlyBit,
                               const EngineAttributes* filter = nullptr, int unused1 = 0,
                               int unused2 = 0, int unused3 = 0);
  std::int32_t SignEntysInArea(std::span<const Vec2> points, int sign, bool on,
                               std::int32_t kind_mask);

  // ---- undo journal --------------------------------------------------------------------------
  // Closes one undo step: everything changed since the previous commit. Uncommitted changes are
  // folded into the next step; Undo commits them first, and the engine when a command ends.
  // An element the step both added and deleted is released (neither undo nor redo of the step
  // shows it). Closing a step trims the history to its limit.
  void CommitEdit(int unused1 = 0, const void* unused2 = nullptr);
  EngineUndoResult Undo();
  EngineUndoResult Redo();
  bool CanUndo() const { return !undo_steps_.empty() || !pending_.empty(); }
  bool CanRedo() const { return !redo_steps_.empty(); }
  // Forgets every step (after loading a file).
  void ClearUndoHistory();
  // What the undo and redo history hold: the steps, their journal entries and the element states
  // they recorded, the dead elements they can bring back, the group nestings only those name,
  // and the bytes all that keeps alive (the entries, the states with their text and curve data,
  // the slots of those dead elements with theirs, and those nestings with their names). A step
  // records only the elements it changed (an added or deleted element by its id alone), never
  // the drawing.
  struct HistorySize {
    std::size_t steps = 0;
    std::size_t changes = 0;
    std::size_t states = 0;
    std::size_t revivable = 0;
    std::size_t group_stacks = 0;
    std::size_t bytes = 0;
  };
  HistorySize UndoHistorySize() const;
  // The most bytes (UndoHistorySize().bytes) the history keeps once a step is closed: the oldest
  // steps are dropped until it fits, though the newest step always stays. See
  // docs/architecture.md for the default.
  static const std::size_t kDefaultUndoHistoryLimit;
  std::size_t UndoHistoryLimit() const { return history_limit_; }
  void SetUndoHistoryLimit(std::size_t bytes) { history_limit_ = bytes; }
  // Bytes of the element table: its slot blocks in memory (a block whose slots are all released
  // is freed) and the data of the elements in them.
  std::size_t ElementTableBytes() const;
  // The journal's invariants, checked by walking the whole table and history: "" when they
  // hold, else the first one broken. Builds with assertions check them after every step on
  // drawings of up to kCheckedDrawing elements.
  std::string CheckJournal() const;
  static constexpr std::int32_t kCheckedDrawing = 1 << 15;

  // ---- layers --------------------------------------------------------------------------------
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // Name of layer `index` (1-based); "" for an index without layer.
  std::string GetLayerName(int index, int unused = 0) const;
  // Appends a layer in the current layer group; its index, or 0 when refused (empty name,
  // 255 layers already).
  int AddLayer(std::string_view name);
  // First layer with exactly this name, 0 when none.
  int FindLayer(std::string_view name) const;
  int CurrentLayer() const { return current_layer_; }
  bool SetCurrentLayer(int index);
  // Layer group of a layer (0 for an index without layer).
  int LayerGroupOf(int layer) const;
  bool SetLayerGroupOf(int layer, int group);

  // ---- layer groups --------------------------------------------------------------------------
  int LayerGroupCount() const { return static_cast<int>(groups_.size()); }
  // Name of layer group `index`; 0 = the current group; "" for an index without group.
  std::string GetLayerGroupName(int index) const;
  // First group with exactly this name (1-based), 0 when none.
  int FindLayerGroup(std::string_view name) const;
  // Appends a group (scale 1); its index, or 0 when refused (255 groups already).
  int AddLayerGroup(std::string_view name);
  bool SelectLayerGroup(int index, int unused = 0);
  int CurrentLayerGroup() const { return current_group_; }
  // A copy of group `index` (0 = current); an index without group gives the current group.
  EngineLayerGroup GetLayerGroup(int index = 0) const;
  // Writes a changed copy back to the group it came from; false when that index has no group
  // or a scale is not finite or is 0.
  bool UpdateLayerGroup(const EngineLayerGroup& group, int flags = 0x40000, int unused = 0);

  // ---- display -------------------------------------------------------------------------------
  // The front end's display for this document (not owned; null detaches).
  void SetDisplay(EngineDocumentDisplay* display) { display_ = display; }
  EngineDocumentDisplay* Display() const { return display_; }
  void Redraw();
  void RefreshView(int unused1 = 0, const void* unused2 = nullptr, int unused3 = 1, int unused4 = 0,
                   int unused5 = 0, int unused6 = 0);
  void ShowElement(std::int32_t id, int style);
  void ShowMarker(int kind, const EngineMarker& marker);
  // Draws one temporary element into a rubber band's drawing environment.
  void DrawTemp(EngineDrawEnv& env, const EngineAttributes& attrs, const EngineElement& el,
                int unused = 0);

 private:
  // Lets the journal's tests break an invariant on purpose.
  friend struct EngineDocumentTestPeer;

  // An element's slot. Ids are slot numbers and are never handed out twice. A slot that is not
  // alive keeps its element for the steps that can bring it back; once no step of the history
  // names its id (`refs` counts their entries), nothing can, and the slot is released: it is
  // emptied, and the block of slots it lies in is freed when all of them are released. A
  // released id stays dead for good.
  struct Slot {
    EngineElement element;
    EngineAttributes attrs;
    std::int32_t group_stack = 0;  // index into group_stacks_; 0 = no group
    std::uint32_t signs = 0;
    std::uint32_t refs : 31 = 0;
    std::uint32_t alive : 1 = 0;
  };
  struct SlotState {
    EngineElement element;
    EngineAttributes attrs;
    std::int32_t group_stack = 0;
    bool alive = false;
  };
  // One journal entry: element `id` and the index of its recorded state in the step's
  // `states`, or kKill / kRevive. A slot keeps its element while it is not alive, and nothing
  // changes a slot that is not alive, so neither an added nor a deleted element is copied:
  // undoing an addition kills the slot, undoing a deletion revives it as it was.
  static constexpr std::int32_t kKill = -1;    // the element is not alive (its slot keeps it)
  static constexpr std::int32_t kRevive = -2;  // the element is alive again as its slot kept it
  struct Change {
    std::int32_t id;  // no member defaults: room for entries is made without writing it
    std::int32_t state;
  };
  // Makes room for entries without writing it: ApplyStep writes each entry it keeps in place.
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
    bool empty() const { return changes.empty(); }
    std::size_t Bytes() const {
      return sizeof(Step) + changes.capacity() * sizeof(Change) +
             states.capacity() * sizeof(SlotState) + live_changes.capacity() * sizeof(LiveChange) +
             state_data;
    }
  };
  static std::size_t SlotBytes(const Slot& s) { return sizeof(Slot) + s.element.DataBytes(); }

  Slot* LiveSlot(std::int32_t id);
  const Slot* LiveSlot(std::int32_t id) const;
  // A journal entry with the slot's state before the change (BeginEdit has run).
  void Record(std::int32_t id);
  // Keeps the slot's state as it is now in `step` (counting its group nesting); its index in
  // the step's `states`.
  std::int32_t AddState(Step& step, const Slot& s);
  // A journal entry without a recorded state (kKill, kRevive).
  void RecordInPlace(std::int32_t id, std::int32_t change);
  // Starts a change the caller has checked: marks the drawing changed and drops the redo
  // steps, before the change looks anything up (a group nesting, a slot) that the redo alone
  // keeps.
  void BeginEdit();
  // Drops the redo steps (an edit is made) and takes the room ReserveEdits asked for.
  void DropRedo();
  std::int32_t CurrentGroupStack();
  // The index of a group nesting, interned when new (its counts then 0, for the caller to raise).
  std::int32_t InternGroupStack(const std::vector<std::string>& outermost_first);
  // Counts `uses` more slots or recorded states that name nesting `stack` (negative: fewer),
  // `live` more of them alive. A nesting nothing names any more is freed.
  void CountGroupStack(std::int32_t stack, int uses, int live);
  // The live_changes of a step without recorded states, from its entries: such a step moves no
  // slot to another nesting, and each entry kills a live element (kKill) or brings back a dead
  // one (kRevive). One per nesting, by index; none for no group.
  std::vector<LiveChange> SumLiveChanges(const Step& step) const;
  // Applies a step's states and uses the step up: its recorded states' group nestings pass to
  // the slots, so the caller discards it. Returns the states found before (the opposite step).
  Step ApplyStep(const Step& step, bool reverse);
  // Empties a dead slot no step names any more, for good.
  void ReleaseSlot(std::int32_t id);
  // Forgets a step of the history: the slots it alone named and that are dead are released.
  void DropStep(const Step& step);
  // Takes out of the open step the elements it added and deleted, and releases their slots.
  void ReleaseDeadBorn();
  // What the history keeps alive (UndoHistorySize().bytes).
  std::size_t HistoryBytes() const { return steps_bytes_ + held_bytes_ + held_stack_bytes_; }
  // Drops the oldest steps until the history fits its limit (the newest step stays).
  void TrimHistory();
  // Under assertions: CheckJournal on a drawing of up to kCheckedDrawing elements (a walk over
  // a larger one would cost more than the step), reporting what broke.
  bool JournalHolds() const;

  std::string file_path_;
  std::string open_warning_;
  bool modified_ = false;
  bool needs_redraw_ = false;
  std::map<std::string, std::string> info_;

  // Element slots in fixed-size blocks: growth never moves stored elements, a million additions
  // cost a few hundred allocations, and a block whose slots are all released is freed (its ids
  // read as dead).
  class SlotTable {
   public:
    SlotTable() = default;
    SlotTable(const SlotTable& other) : held_(other.held_), size_(other.size_) {
      chunks_.reserve(other.chunks_.size());
      for (const auto& chunk : other.chunks_) {
        if (!chunk) {
          chunks_.emplace_back();
          continue;
        }
        chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        std::copy(chunk.get(), chunk.get() + kChunk, chunks_.back().get());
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
    Slot& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Slot& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    // Slot i, or null when its block was freed.
    const Slot* Find(std::size_t i) const {
      const Slot* chunk = chunks_[i / kChunk].get();
      return chunk ? chunk + i % kChunk : nullptr;
    }
    // The first slot index at or after i in a block in memory; size() when none.
    std::size_t NextInMemory(std::size_t i) const {
      while (i < size_ && !chunks_[i / kChunk]) i = (i / kChunk + 1) * kChunk;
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
    void push_back(Slot slot) {
      if (size_ == chunks_.size() * kChunk) {
        chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        held_.push_back(0);
      }
      ++held_[size_ / kChunk];
      (*this)[size_++] = std::move(slot);
    }
    // Empties slot i for good; frees its block once every slot of a full block is released.
    void Release(std::size_t i) {
      (*this)[i] = Slot();
      const std::size_t c = i / kChunk;
      if (--held_[c] == 0 && (c + 1) * kChunk <= size_) chunks_[c].reset();
    }
    std::size_t BlocksInMemory() const {
      return static_cast<std::size_t>(std::count_if(chunks_.begin(), chunks_.end(),
                                                    [](const auto& c) { return c != nullptr; }));
    }
    static constexpr std::size_t kChunk = 4096;

   private:
    template <class Table, class F>
    static void ForEachIn(Table& table, F& f) {
      for (std::size_t c = 0; c < table.chunks_.size(); ++c) {
        if (!table.chunks_[c]) continue;
        const std::size_t end = std::min(kChunk, table.size_ - c * kChunk);
        for (std::size_t j = 0; j < end; ++j) f(c * kChunk + j, table[c * kChunk + j]);
      }
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<std::uint32_t> held_;  // per block: slots not released
    std::size_t size_ = 0;
  };

  SlotTable slots_;  // slots_[id - 1]
  std::int32_t live_count_ = 0;

  // An interned group nesting. `uses` counts the slots in memory and the recorded states that
  // name it, `live` the live elements among those slots. A nesting nothing names is freed, and
  // only then may its index be handed out again; one only dead slots and recorded states name
  // is kept by the history and counted in its size.
  struct GroupStack {
    std::vector<std::string> names;  // outermost first
    std::size_t hash = 0;
    std::size_t bytes = 0;  // what it keeps in memory, its entry in the index included
    std::uint32_t uses = 0;
    std::uint32_t live = 0;
  };
  static std::size_t HashGroupStack(const std::vector<std::string>& names);

  std::vector<std::string> open_groups_;  // outermost first
  std::int32_t open_stack_id_ = -1;       // interned id of open_groups_, -1 = not yet
  std::vector<GroupStack> group_stacks_;  // [0] = none
  std::unordered_multimap<std::size_t, std::int32_t> group_stack_ids_;  // by hash of the names
  std::vector<std::int32_t> free_group_stacks_;                         // freed indexes
  std::size_t held_stack_bytes_ = 0;  // bytes of the nestings the history alone keeps
  std::size_t held_stack_count_ = 0;  // those nestings

  Step pending_;
  std::int32_t pending_first_id_ = 1;  // ids from here on were added by the open step
  std::size_t pending_dead_born_ = 0;  // elements the open step added and deleted
  std::size_t edits_to_reserve_ = 0;   // room ReserveEdits asked for, taken at the next change
  std::vector<Step> undo_steps_;
  std::vector<Step> redo_steps_;
  std::size_t steps_bytes_ = 0;  // Bytes of the undo and redo steps
  std::size_t held_bytes_ = 0;   // SlotBytes of the dead slots that steps name
  std::size_t held_count_ = 0;   // those slots
  std::size_t history_limit_ = kDefaultUndoHistoryLimit;

  std::vector<EngineLayer> layers_;
  int current_layer_ = 1;
  std::vector<EngineLayerGroup> groups_;
  int current_group_ = 1;

  EngineDocumentDisplay* display_ = nullptr;
};

// TransformElements(doc, set, matrix, 0, 0, 0, 0, keep, destDoc, null): keep -2 moves the
// elements of the set (same ids; into `dest` when it is another drawing: deleted here and added
// there), keep -1 adds transformed copies (to `dest`, or to doc when dest is null) and leaves the
// sources. Copies and moved elements keep their attributes and group names; the open groups are
// not added. Dead ids and elements whose image is empty are skipped. Other keep values do
// nothing. Returns the ids of the transformed elements in their drawing, in set order.
std::vector<std::int32_t> TransformElements(EngineDocument& doc, const EngineEntySet& set,
                                            const EngineMatrix& matrix, int keep,
                                            EngineDocument* dest = nullptr);

}  // namespace zelvart::engine
