// The drawing: element table with ids that only grow, attributes, nested element groups, entity
// signs and area marking, layers and layer groups, the undo journal and the file identity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attributes.h"
#include "engine/document_display.h"
#include "engine/element.h"
#include "engine/element_places.h"
#include "engine/enty_set.h"
#include "engine/geom.h"
#include "engine/group_stacks.h"
#include "engine/journal.h"
#include "engine/layers.h"
#include "engine/lists.h"
#include "engine/slot_table.h"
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

// A number no other drawing object of the run has had. A copy, a drawing moved into and a
// drawing assigned over take a new one: they hold another drawing.
class DrawingSerial {
 public:
  DrawingSerial() : value_(Next()) {}
  DrawingSerial(const DrawingSerial&) : value_(Next()) {}
  DrawingSerial& operator=(const DrawingSerial&) {
    value_ = Next();
    return *this;
  }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t Next();
  std::uint64_t value_;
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
  // Tells this drawing from every other of the run, closed ones included (a pointer may be
  // handed out again once its drawing is closed): what a dialog took from a drawing is known to
  // be of the drawing shown.
  std::uint64_t Serial() const { return serial_.value(); }
  // Moves with every change of the drawing, undo and redo included, and with nothing else (a
  // query, a sign, a commit): what a dialog took from the drawing is known to be current while
  // serial and revision are both as they were.
  std::uint64_t Revision() const { return revision_; }
  // What the reader could not take from the file when it was opened ("" when it read whole).
  const std::string& OpenWarning() const { return open_warning_; }
  void SetOpenWarning(std::string warning) { open_warning_ = std::move(warning); }
  // What the drawing's file holds that the reader left out, one line a kind with its count
  // ("HATCH 2 件"); "" when nothing. Writing the drawing over that file loses it.
  const std::string& ReadLoss() const { return read_loss_; }
  void SetReadLoss(std::string loss) { read_loss_ = std::move(loss); }
  // True after any change not yet saved. Edits, undo and redo set it; a write of the drawing to
  // its own file clears it (a copy elsewhere does not).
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
    platform::PrefetchLine(slot + sizeof(ElementSlot) - 1);
  }
  std::int32_t LiveElementCount() const { return live_count_; }
  bool IsElementAlive(std::int32_t id) const;
  // Walk over live ids in ascending order; 0 at the end.
  std::int32_t FirstElementId(int unused1 = 0, int unused2 = 0) const;
  std::int32_t NextElementId(std::int32_t id, int unused = 0) const;
  // The steps taken by those walks so far (one a call), for the tests and benches of what a
  // pass over the drawing costs.
  std::uint64_t WalkSteps() const { return walk_steps_; }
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
  const std::vector<std::string>& OpenGroups() const { return group_stacks_.Open(); }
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

  // ---- places --------------------------------------------------------------------------------
  // Live ids, ascending, among which lies every live element whose extents meet `box`: those
  // whose extents meet it (their boxes rounded outward to float), and those without finite
  // extents. A candidate list: callers test each element themselves. The places follow every
  // change of the drawing (edits, undo, redo), caught up at the next query.
  void ElementsNear(const EngineBox& box, std::vector<std::int32_t>& ids) const {
    places_.Query(slots_, box, ids);
  }
  // Bytes the places keep.
  std::size_t ElementPlacesBytes() const { return places_.Bytes(); }
  // Bytes the per-sign lists of ids keep.
  std::size_t SignListsBytes() const {
    std::size_t bytes = 0;
    for (const auto& ids : signed_) bytes += ids.capacity() * sizeof(std::int32_t);
    return bytes;
  }
  // "" when the places hold every live element where its extents put it, else the first fault.
  // Builds with assertions check them with the journal.
  std::string CheckElementPlaces() const { return places_.Check(slots_); }

  // ---- undo journal --------------------------------------------------------------------------
  // Closes one undo step: everything changed since the previous commit. Uncommitted changes are
  // folded into the next step; Undo commits them first, and the engine when a command ends.
  // An element the step both added and deleted is released (neither undo nor redo of the step
  // shows it). Closing a step trims the history to its limit.
  void CommitEdit(int unused1 = 0, const void* unused2 = nullptr);
  EngineUndoResult Undo();
  EngineUndoResult Redo();
  bool CanUndo() const { return journal_.CanUndo(); }
  bool CanRedo() const { return journal_.CanRedo(); }
  // Forgets every step (after loading a file).
  void ClearUndoHistory();
  // What the undo and redo history hold (see JournalSize).
  using HistorySize = JournalSize;
  HistorySize UndoHistorySize() const { return journal_.Size(group_stacks_); }
  // The most bytes (UndoHistorySize().bytes) the history keeps once a step is closed: the oldest
  // steps are dropped until it fits, though the newest step always stays. See
  // docs/architecture.md for the default.
  static constexpr std::size_t kDefaultUndoHistoryLimit = UndoJournal::kDefaultLimit;
  std::size_t UndoHistoryLimit() const { return journal_.Limit(); }
  void SetUndoHistoryLimit(std::size_t bytes) { journal_.SetLimit(bytes); }
  // Bytes of the element table: its slot blocks in memory (a block whose slots are all released
  // is freed) and the data of the elements in them.
  std::size_t ElementTableBytes() const;
  // The journal's invariants, checked by walking the whole table and history: "" when they
  // hold, else the first one broken. Builds with assertions check them after every step on
  // drawings of up to kCheckedDrawing elements.
  std::string CheckJournal() const {
    return journal_.Check(slots_, group_stacks_, live_count_, layers_.size());
  }
  static constexpr std::int32_t kCheckedDrawing = UndoJournal::kCheckedDrawing;

  // ---- layers --------------------------------------------------------------------------------
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // Name of layer `index` (1-based); "" for an index without layer.
  std::string GetLayerName(int index, int unused = 0) const;
  // Appends a layer in the current layer group; its index, or 0 when refused (empty name,
  // 255 layers already). It belongs to the open undo step: undoing that step takes it out again
  // when nothing lies on it. An added layer drops the redo, as an edit does.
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
  // ShowElement for each id, in one call to the display (the ids of dead elements are passed
  // over): what a window selection of many thousands of elements shows.
  void ShowElements(std::span<const std::int32_t> ids, int style);
  void ShowMarker(int kind, const EngineMarker& marker);
  // Draws one temporary element into a rubber band's drawing environment.
  void DrawTemp(EngineDrawEnv& env, const EngineAttributes& attrs, const EngineElement& el,
                int unused = 0);

 private:
  // Lets the journal's tests break an invariant on purpose.
  friend struct EngineDocumentTestPeer;

  ElementSlot* LiveSlot(std::int32_t id);
  const ElementSlot* LiveSlot(std::int32_t id) const;
  // Starts a change the caller has checked: marks the drawing changed and drops the redo
  // steps, before the change looks anything up (a group nesting, a slot) that the redo alone
  // keeps.
  void BeginEdit();
  // Sets or clears a sign of a live slot, noting the id where the sign is set.
  void Sign(std::int32_t id, ElementSlot& s, int sign, bool on);
  // The parts of the drawing the journal records.
  UndoJournal::Drawing Journaled() {
    return {slots_, group_stacks_, live_count_, layers_, current_layer_, places_};
  }

  std::string file_path_;
  DrawingSerial serial_;
  std::uint64_t revision_ = 0;
  std::string open_warning_;
  std::string read_loss_;
  bool modified_ = false;
  bool needs_redraw_ = false;
  std::map<std::string, std::string> info_;

  SlotTable slots_;  // slots_[id - 1]
  std::int32_t live_count_ = 0;
  mutable std::uint64_t walk_steps_ = 0;
  GroupStacks group_stacks_;
  UndoJournal journal_;
  // Caught up with the changes at a query, which may come through a const drawing.
  mutable ElementPlaces places_;
  // Per sign: every id that may carry it (ids met more than once, or cleared since, are sorted
  // out when the sign is gathered), so clearing and gathering a sign visit only those.
  mutable std::array<std::vector<std::int32_t>, 32> signed_;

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
