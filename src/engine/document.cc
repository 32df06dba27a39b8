// The drawing: element table, groups, signs, area marking, layers and the undo journal.
#include "engine/document.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/area.h"
#include "engine/constants.h"

namespace zelvart::engine {

// Holds a drawing as a table of element slots and changes it under an undo journal. Adding,
// replacing and deleting first check their input, then call BeginEdit, tell the journal, change
// the slot and report the id to places_, which area marking later queries for candidates. Ids are
// slot index plus one, so they stay put when other elements go. Signs are bits in the slots with a
// list of ids per sign beside them; they, like the choice of current layer or group, are no edits.
// CommitEdit closes an undo step, and until then changes gather in the open one.
std::uint64_t DrawingSerial::Next() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: the numbers need only differ, and nothing else is published through
  // them. Counting starts at 1, so 0 is not a serial in use.
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Group 1 and layer 1 must exist from the start, because current_group_ and current_layer_ begin
// at 1 and are used as indices without a further check.
EngineDocument::EngineDocument() {
  groups_.emplace_back(1, "0");
  layers_.push_back({"0", 1});
}

EngineDocument::EngineDocument(std::string file_path) : EngineDocument() {
  file_path_ = std::move(file_path);
}

// ---- element table -----------------------------------------------------------------------

ElementSlot* EngineDocument::LiveSlot(std::int32_t id) {
  // The cast only takes off the const that as_const put on; the drawing is not const here, so
  // writing through the result is allowed.
  return const_cast<ElementSlot*>(std::as_const(*this).LiveSlot(id));
}

// The one gate from an id to its slot: id 1 is slot 0. An id out of range, a slot the table no
// longer has and a dead slot all give null, so callers need a single test.
const ElementSlot* EngineDocument::LiveSlot(std::int32_t id) const {
  if (id < 1 || id > ElementCount()) return nullptr;
  const ElementSlot* s = slots_.Find(static_cast<std::size_t>(id) - 1);
  return s && s->alive ? s : nullptr;
}

bool EngineDocument::IsElementAlive(std::int32_t id) const { return LiveSlot(id) != nullptr; }

std::int32_t EngineDocument::FirstElementId(int /*unused1*/, int /*unused2*/) const {
  return NextElementId(0);
}

// An id is also the index of the slot after its own: for id 5 (slot 4) the search starts at slot
// 5, which is id 6. The element just visited may therefore be deleted without upsetting the walk,
// and a negative id starts it from the beginning.
std::int32_t EngineDocument::NextElementId(std::int32_t id, int /*unused*/) const {
  ++walk_steps_;
  if (id < 0) id = 0;
  for (std::size_t i = slots_.NextInMemory(static_cast<std::size_t>(id)); i < slots_.size();
       i = slots_.NextInMemory(i + 1)) {
    // Deleted slots can still be in memory, so being there does not make an element alive.
    if (slots_[i].alive) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

std::optional<EngineElement> EngineDocument::GetElement(std::int32_t id) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s) return std::nullopt;
  return s->element;
}

const EngineElement* EngineDocument::PeekElement(std::int32_t id) const {
  const ElementSlot* s = LiveSlot(id);
  return s ? &s->element : nullptr;
}

std::optional<EngineAttributes> EngineDocument::GetAttributes(std::int32_t id) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s) return std::nullopt;
  return s->attrs;
}

std::optional<EngineTextAttributes> EngineDocument::GetTextAttributes(std::int32_t id) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s || s->element.Kind() != kKindText) return std::nullopt;
  return s->element.TextAttributes();
}

// Callers refuse bad input before coming here: once this has run, the redo steps are gone and the
// revision has moved, even if nothing were changed afterwards.
void EngineDocument::BeginEdit() {
  modified_ = true;
  ++revision_;
  needs_redraw_ = true;
  journal_.BeginEdit(Journaled());
}

void EngineDocument::ReserveEdits(std::size_t count) { journal_.ReserveEdits(count); }

std::int32_t EngineDocument::AddElement(const EngineElement& el, const EngineAttributes& attrs,
                                        bool /*unused*/) {
  if (el.IsEmpty()) return 0;
  // Ids are 32-bit and one more slot would need an id past INT32_MAX, so the add is refused.
  if (ElementCount() == INT32_MAX) return 0;
  EngineAttributes a = attrs;
  // Layer 0 is resolved before the range test, so what gets stored is a real layer, 1..LayerCount,
  // and not the placeholder.
  if (a.Layer() == 0) a.SetLayer(current_layer_);
  if (a.Layer() < 1 || a.Layer() > LayerCount()) return 0;
  // The kind in the attributes follows the element, whatever the caller had set there.
  a.SetKind(el.Kind());
  BeginEdit();
  ElementSlot slot;
  slot.element = el;
  slot.attrs = a;
  // Taken after BeginEdit, which may free nestings that only the redo held; an index fetched
  // earlier could be stale.
  slot.group_stack = group_stacks_.OpenStack();
  slot.alive = true;
  // A live element counts in both figures. DeleteElement lowers only the second, since the dead
  // slot goes on naming its nesting.
  group_stacks_.Count(slot.group_stack, 1, 1);
  slots_.push_back(std::move(slot));
  ++live_count_;
  const std::int32_t id = ElementCount();
  // An added element is recorded once its slot exists, whereas a change or deletion is recorded
  // before the slot is touched.
  journal_.RecordAdded(Journaled(), id);
  places_.Changed(id);
  return id;
}

bool EngineDocument::ReplaceElement(std::int32_t id, const EngineElement& el,
                                    const EngineAttributes& attrs, bool /*unused*/) {
  ElementSlot* s = LiveSlot(id);
  if (!s || el.IsEmpty()) return false;
  EngineAttributes a = attrs;
  if (a.Layer() == 0) a.SetLayer(s->attrs.Layer());
  if (a.Layer() < 1 || a.Layer() > LayerCount()) return false;
  a.SetKind(el.Kind());
  BeginEdit();
  // The journal must see the slot before it is overwritten, or undo would have no former state to
  // return to. Signs and nesting survive because only the element and its attributes are assigned.
  journal_.RecordChanged(Journaled(), id);
  s->element = el;
  s->attrs = a;
  places_.Changed(id);
  return true;
}

bool EngineDocument::ReplaceElement(std::int32_t id, const EngineTextAttributes& text_attrs,
                                    const EngineAttributes& attrs, bool /*unused*/) {
  ElementSlot* s = LiveSlot(id);
  if (!s || s->element.Kind() != kKindText || !text_attrs.IsFinite() || text_attrs.Height() < 0) {
    return false;
  }
  // Starts from the stored attributes, so whatever is not set below stays as it was. A height of 0
  // gets this far; a negative one does not.
  EngineTextAttributes t = s->element.TextAttributes();
  t.SetText(text_attrs.Text());
  t.SetLength(text_attrs.Length());
  t.SetHeight(text_attrs.Height());
  t.SetWidth(text_attrs.Width());
  t.SetSpacing(text_attrs.Spacing());
  // The new text is built aside and handed to the other overload. If that refuses it, say for a
  // layer that does not exist, the stored element is untouched.
  EngineElement el;
  el.Define(t, t.Text(), s->element.FontIndex());
  return ReplaceElement(id, el, attrs);
}

bool EngineDocument::ReplaceGeometry(std::int32_t id, const EngineElement& el) {
  ElementSlot* s = LiveSlot(id);
  // Equal kinds are required because the attributes stay as they are, and the kind noted in them
  // must go on matching the element.
  if (!s || el.IsEmpty() || el.Kind() != s->element.Kind()) return false;
  BeginEdit();
  journal_.RecordChanged(Journaled(), id);
  s->element = el;
  places_.Changed(id);
  return true;
}

bool EngineDocument::DeleteElement(std::int32_t id, bool /*unused*/) {
  ElementSlot* s = LiveSlot(id);
  if (!s) return false;
  BeginEdit();
  journal_.RecordDeleted(Journaled(), id);
  s->alive = false;
  // Signs are cleared in the slot only. The id may linger in the signed_ lists until the sign is
  // next gathered or cleared, which is why those passes go through LiveSlot.
  s->signs = 0;
  --live_count_;
  group_stacks_.Count(s->group_stack, 0, -1);
  places_.Changed(id);
  return true;
}

// ---- groups --------------------------------------------------------------------------------

void EngineDocument::BeginGroup(std::string_view name) { group_stacks_.Begin(name); }

void EngineDocument::EndGroup(std::string_view name) { group_stacks_.End(name); }

std::string EngineDocument::GetElementGroupName(std::int32_t id, int level) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s || level < 0) return {};
  const auto& stack = group_stacks_.Names(s->group_stack);
  if (static_cast<std::size_t>(level) >= stack.size()) return {};
  // Names are stored outermost first, so levels count from the back: with {"A", "B"}, level 0
  // gives "B", level 1 gives "A" and level 2 was turned away above.
  return stack[stack.size() - 1 - static_cast<std::size_t>(level)];
}

std::vector<std::string> EngineDocument::GetElementGroupNames(std::int32_t id) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s) return {};
  const auto& stack = group_stacks_.Names(s->group_stack);
  return {stack.rbegin(), stack.rend()};
}

bool EngineDocument::SetElementGroupNames(std::int32_t id,
                                          const std::vector<std::string>& innermost_first) {
  ElementSlot* s = LiveSlot(id);
  if (!s) return false;
  // Turned round into the stored order, outermost first, so that it can be compared and interned.
  const std::vector<std::string> outer(innermost_first.rbegin(), innermost_first.rend());
  // Names already in place count as success without an edit: the redo steps and the revision stay
  // as they are.
  if (group_stacks_.Names(s->group_stack) == outer) return true;
  // The redo goes first: a nesting only a redo step names is freed with it, and looked up
  // before, its index could be handed out again.
  BeginEdit();
  const std::int32_t stack = group_stacks_.Intern(outer);
  journal_.RecordChanged(Journaled(), id);  // its state names the former nesting
  // The element is alive, so it moves from the old nesting to the new one in both counts.
  group_stacks_.Count(stack, 1, 1);
  group_stacks_.Count(s->group_stack, -1, -1);
  s->group_stack = stack;
  return true;
}

// ---- signs ---------------------------------------------------------------------------------

void EngineDocument::Sign(std::int32_t id, ElementSlot& s, int sign, bool on) {
  // Callers have checked that sign is 0..31. The shifted 1 is unsigned so that sign 31 is well
  // defined too.
  const std::uint32_t bit = std::uint32_t{1} << sign;
  if (!on) {
    // The id stays in the list, since looking for it would cost a search on each clearing;
    // gathering drops it later.
    s.signs &= ~bit;
    return;
  }
  // A sign already set is not listed again, so marking the same elements repeatedly does not make
  // the list grow.
  if (s.signs & bit) return;
  // The bit goes on before the list may be sorted out below, because gathering throws away ids
  // whose bit is not set.
  s.signs |= bit;
  std::vector<std::int32_t>& ids = signed_[static_cast<std::size_t>(sign)];
  ids.push_back(id);
  // Set, cleared and set again many times without a gathering, or set on elements since
  // deleted or undone: the list is sorted out, so that it follows the live elements.
  if (ids.size() > 2 * std::max<std::size_t>(static_cast<std::size_t>(live_count_), 1024)) {
    // With 100 live elements the limit is 2 * 1024 = 2048 ids, so the 2049th entry sets this off.
    // The result is not needed, only the tidied list.
    GatherSignedEntys(sign);
  }
}

void EngineDocument::AllClearEntySign(int sign) {
  if (sign < 0 || sign > 31) return;
  const std::uint32_t mask = ~(std::uint32_t{1} << sign);
  std::vector<std::int32_t>& ids = signed_[static_cast<std::size_t>(sign)];
  // The list may hold ids of deleted elements and repeats; both do no harm here, as dead ids are
  // passed over and clearing a bit twice changes nothing.
  for (std::int32_t id : ids) {
    if (ElementSlot* s = LiveSlot(id)) s->signs &= mask;
  }
  ids.clear();
}

bool EngineDocument::SetEntySign(std::int32_t id, int sign, bool on) {
  ElementSlot* s = LiveSlot(id);
  if (!s || sign < 0 || sign > 31) return false;
  Sign(id, *s, sign, on);
  return true;
}

bool EngineDocument::GetEntySign(std::int32_t id, int sign) const {
  const ElementSlot* s = LiveSlot(id);
  if (!s || sign < 0 || sign > 31) return false;
  return (s->signs >> sign) & 1u;
}

EngineEntySet EngineDocument::GatherSignedEntys(int sign) const {
  if (sign < 0 || sign > 31) return EngineEntySet();
  // Only a slot alive carries a sign (a dead one has its signs cleared), and only the listed
  // ids can carry this one; the list keeps those that do.
  std::vector<std::int32_t>& ids = signed_[static_cast<std::size_t>(sign)];
  // Sorting comes first because unique drops only neighbouring repeats, and it also gives the
  // ascending order promised to callers.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::erase_if(ids, [this, sign](std::int32_t id) {
    const ElementSlot* s = LiveSlot(id);
    return !s || !((s->signs >> sign) & 1u);
  });
  // Room left by many ids since deleted, undone or cleared is given back.
  if (ids.capacity() > 2 * ids.size() + 1024) ids.shrink_to_fit();
  return EngineEntySet(ids);
}

std::int32_t EngineDocument::SignEntysInArea(int count, const EngineDoubleList& xs,
                                             const EngineDoubleList& ys, int sign, bool on,
                                             int /*mode*/, std::int32_t kind_mask,
                                             const EngineAttributes* /*filter*/, int, int, int) {
  // Callers pass 1 or 2 for an edge and the corner count for a window; lists that were used
  // before may still hold older points beyond those, so the count decides how many are read.
  std::int32_t n = std::min(xs.Count(), ys.Count());
  // Count 1 reads two points, count 4 with ten items held reads four, and count 0 reads all ten.
  // Fewer items than asked for limit it as well.
  if (count > 0) n = std::min<std::int32_t>(n, count <= 2 ? 2 : count);
  std::vector<Vec2> pts;
  // A negative n cast to size_t would ask for an enormous reservation, hence the floor of 0.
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
  // A closed outline A B C A becomes the triangle A B C. A window shrunk to A B A becomes a fence
  // along A B, and A A leaves one point, which marks nothing.
  if (pts.size() >= 2 && pts.back() == pts.front()) pts.pop_back();
  if (pts.size() < 2) return 0;
  EngineBox area = EngineBox::Around(pts[0]);
  double magnitude = 0.0;
  for (Vec2 p : pts) {
    area.Add(p);
    magnitude = std::max(magnitude, Magnitude(p));
  }
  // The exact bounds are kept before the slack widens area: the quick acceptance below must not
  // let in an element that lies slightly outside.
  const EngineBox window = area;
  const double slack = OnElementTolerance(magnitude);
  area.min = area.min - Vec2{slack, slack};
  area.max = area.max + Vec2{slack, slack};
  const bool fence = pts.size() == 2;
  // A window whose sides run along the axes holds every element whose extents it holds: an
  // element lies within its extents. Only the elements near its sides are tested whole.
  const bool axis_window = pts.size() == 4 && ((pts[0].y == pts[1].y && pts[1].x == pts[2].x &&
                                                pts[2].y == pts[3].y && pts[3].x == pts[0].x) ||
                                               (pts[0].x == pts[1].x && pts[1].y == pts[2].y &&
                                                pts[2].x == pts[3].x && pts[3].y == pts[0].y));
  std::int32_t count = 0;
  std::vector<std::int32_t> near;
  // Asked with the widened box, so that elements touching the outline within the tolerance are
  // among the candidates.
  ElementsNear(area, near);
  for (std::int32_t id : near) {
    // Candidates are live ids, so the slot is taken directly. Marking adds no slots, and the
    // reference holds for the whole pass.
    ElementSlot& s = slots_[static_cast<std::size_t>(id) - 1];
    const int kind = s.element.Kind();
    // Kind 3 is tested against bit 2. The range check comes first to keep the shift within the
    // seven kind bits; kLiveOnlyBit lies far above them and has no effect.
    if (kind < 1 || kind > 7 || !((kind_mask >> (kind - 1)) & 1)) continue;
    // Candidates include elements without finite extents; those cannot be placed against the area
    // and are not marked.
    const auto box = s.element.Extents();
    if (!box) continue;
    bool hit;
    if (fence) {
      hit = box->Overlaps(area) && ElementMeetsSegment(s.element, pts[0], pts[1]);
    } else {
      // Extents outside the widened area rule an element out cheaply. For a window 0..10 both
      // ways, extents 2..8 are accepted at once, while extents passing 10 by less than the slack
      // need the polygon test. Dimensions take that test in any case.
      hit = box->min.x >= area.min.x && box->min.y >= area.min.y && box->max.x <= area.max.x &&
            box->max.y <= area.max.y &&
            ((axis_window && kind != kKindDimension && box->min.x >= window.min.x &&
              box->min.y >= window.min.y && box->max.x <= window.max.x &&
              box->max.y <= window.max.y) ||
             ElementInsidePolygon(s.element, pts));
    }
    if (!hit) continue;
    Sign(id, s, sign, on);
    // Each hit counts, also one whose sign already was as asked.
    ++count;
  }
  return count;
}

// ---- undo journal ------------------------------------------------------------------------

void EngineDocument::CommitEdit(int /*unused1*/, const void* /*unused2*/) {
  journal_.Commit(Journaled());
}

EngineUndoResult EngineDocument::Undo() {
  if (!journal_.Undo(Journaled())) return {false, 0};
  modified_ = true;
  // The revision goes up on undo as well, never back to its earlier value, so data taken before
  // the undone change is not mistaken for current.
  ++revision_;
  needs_redraw_ = true;
  return {true, 1};
}

EngineUndoResult EngineDocument::Redo() {
  if (!journal_.Redo(Journaled())) return {false, 0};
  modified_ = true;
  ++revision_;
  needs_redraw_ = true;
  return {true, 1};
}

void EngineDocument::ClearUndoHistory() { journal_.Clear(Journaled()); }

std::size_t EngineDocument::ElementTableBytes() const {
  // Counts whole blocks, with their dead and unfilled slots, since that is the memory really held;
  // the elements' own data comes on top.
  std::size_t bytes = slots_.BlocksInMemory() * SlotTable::kBlock * sizeof(ElementSlot);
  slots_.ForEach([&bytes](std::size_t, const ElementSlot& s) { bytes += s.element.DataBytes(); });
  return bytes;
}

// ---- layers --------------------------------------------------------------------------------

std::string EngineDocument::GetLayerName(int index, int /*unused*/) const {
  if (index < 1 || index > LayerCount()) return {};
  return layers_[static_cast<std::size_t>(index) - 1].name;
}

int EngineDocument::AddLayer(std::string_view name) {
  // Only an empty name is refused. A name already in use is accepted, and FindLayer then gives the
  // layer with the lower index.
  if (name.empty() || LayerCount() >= kMaxLayers) return 0;
  BeginEdit();
  layers_.push_back({std::string(name), current_group_});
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

// Works without BeginEdit or the journal: the change is no undo step of its own and leaves the
// redo steps standing, though the revision moves.
bool EngineDocument::SetLayerGroupOf(int layer, int group) {
  if (layer < 1 || layer > LayerCount() || group < 1 || group > LayerGroupCount()) return false;
  layers_[static_cast<std::size_t>(layer) - 1].group = group;
  modified_ = true;
  ++revision_;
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
  // A group carries its own one-based index, which must match its place in groups_, because
  // UpdateLayerGroup finds the place to write by it.
  groups_.emplace_back(LayerGroupCount() + 1, std::string(name));
  modified_ = true;
  ++revision_;
  return LayerGroupCount();
}

bool EngineDocument::SelectLayerGroup(int index, int /*unused*/) {
  if (index < 1 || index > LayerGroupCount()) return false;
  current_group_ = index;
  return true;
}

EngineLayerGroup EngineDocument::GetLayerGroup(int index) const {
  // Falling back on current_group_ is sound because SelectLayerGroup accepts only existing groups
  // and groups are not removed one by one.
  if (index < 1 || index > LayerGroupCount()) index = current_group_;
  return groups_[static_cast<std::size_t>(index) - 1];
}

bool EngineDocument::UpdateLayerGroup(const EngineLayerGroup& group, int /*flags*/,
                                      int /*unused*/) {
  const int index = group.Index();
  if (index < 1 || index > LayerGroupCount()) return false;
  // A scale of 0 could not be divided by, and a NaN would slip past the comparison with 0, so both
  // are tested. Negative scales pass.
  for (double v : {group.ScaleX(), group.ScaleY()}) {
    if (!std::isfinite(v) || v == 0) return false;
  }
  if (!std::isfinite(group.OriginX()) || !std::isfinite(group.OriginY())) return false;
  groups_[static_cast<std::size_t>(index) - 1] = group;
  modified_ = true;
  ++revision_;
  needs_redraw_ = true;
  return true;
}

// ---- display -------------------------------------------------------------------------------

void EngineDocument::Redraw() {
  // Cleared before the display is called, so that a change made during painting sets the flag
  // again instead of being lost. It is cleared without a display too.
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

void EngineDocument::ShowElements(std::span<const std::int32_t> ids, int style) {
  if (!display_) return;
  const auto dead = [this](std::int32_t id) { return !IsElementAlive(id); };
  // With no dead id, the usual case, the caller's span is passed on uncopied. Otherwise a filtered
  // copy is shown, which may turn out empty.
  if (std::none_of(ids.begin(), ids.end(), dead)) {
    display_->ShowElements(*this, ids, style);
    return;
  }
  std::vector<std::int32_t> alive(ids.begin(), ids.end());
  std::erase_if(alive, dead);
  display_->ShowElements(*this, alive, style);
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
    // The image is a value of its own, made before any edit: el points into the table and may not
    // outlive the next change.
    EngineElement image = el->Transformed(matrix);
    if (image.IsEmpty()) continue;
    EngineAttributes attrs = *doc.GetAttributes(id);
    if (keep == -2 && same) {
      if (doc.ReplaceElement(id, image, attrs)) out.push_back(id);
      continue;
    }
    // Read before the source can be deleted, as a dead id has no group names to give.
    const std::vector<std::string> groups = doc.GetElementGroupNames(id);
    // Layers carry over by number, not by name. Layer 5 going to a drawing with 3 layers becomes
    // 0, which AddElement turns into that drawing's current layer.
    if (!same && attrs.Layer() > target.LayerCount()) attrs.SetLayer(0);
    const std::int32_t new_id = target.AddElement(image, attrs);
    if (new_id == 0) continue;
    // AddElement has just given the copy the target's open groups; the source's names replace
    // them.
    target.SetElementGroupNames(new_id, groups);
    out.push_back(new_id);
    // The source goes only after the add succeeded, so an element the target refused stays where
    // it was. Neither drawing is committed here; that is left to the caller.
    if (keep == -2) doc.DeleteElement(id);
  }
  return out;
}

// ---- element shortcuts ----------------------------------------------------------------------

bool EngineElement::Define(const EngineDocument& doc, std::int32_t id) {
  const EngineElement* el = doc.PeekElement(id);
  if (!el) {
    // Emptied on failure, so that a caller who ignores the result does not go on with the previous
    // shape.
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
