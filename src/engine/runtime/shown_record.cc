// The engine's record of what is shown over the drawings.
#include "engine/runtime/shown_record.h"

#include <algorithm>
#include <bit>

namespace zelvart::engine {

std::size_t ShownRecord::HomeSlot(const EngineDocument* doc, std::int32_t id) const {
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(doc) ^
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 1);
  // A 64-bit finalizer: ids that follow each other land apart.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::size_t ShownRecord::SlotOf(const EngineDocument* doc, std::int32_t id) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = HomeSlot(doc, id);; s = (s + 1) & mask) {
    if (slots_[s] == kFree) return s;
    const ShownEntry& e = entries_[slots_[s]];
    if (e.doc == doc && e.id == id) return s;
  }
}

void ShownRecord::Index(std::size_t position) {
  if ((indexed_ + 1) * 2 > slots_.size()) {
    // Grown by rebuilding from the entries, the new one (already in entries_) with them.
    Reindex();
    return;
  }
  const ShownEntry& e = entries_[position];
  slots_[SlotOf(e.doc, e.id)] = static_cast<std::uint32_t>(position);
  ++indexed_;
}

void ShownRecord::Unindex(std::size_t slot) {
  // Backward shift: the entries probed past the freed slot move back, so that no search stops
  // at the hole before reaching them.
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slot;
  for (std::size_t s = (hole + 1) & mask; slots_[s] != kFree; s = (s + 1) & mask) {
    const ShownEntry& e = entries_[slots_[s]];
    const std::size_t home = HomeSlot(e.doc, e.id);
    // It stays when its home lies cyclically in (hole, s].
    const bool stays = hole <= s ? (hole < home && home <= s) : (hole < home || home <= s);
    if (stays) continue;
    slots_[hole] = slots_[s];
    hole = s;
  }
  slots_[hole] = kFree;
  --indexed_;
}

void ShownRecord::ShowElement(EngineDocument& doc, std::int32_t id, int style) {
  ++revision_;
  const std::size_t slot = slots_.empty() ? 0 : SlotOf(&doc, id);
  if (slots_.empty() || slots_[slot] == kFree) {
    // The normal style shows the element as the drawing does: nothing is over it.
    if (style == 1) return;
    ShownEntry entry;
    entry.doc = &doc;
    entry.id = id;
    entry.style = style;
    entries_.push_back(entry);
    Index(entries_.size() - 1);
    return;
  }
  const std::size_t i = slots_[slot];
  if (style != 1) {
    entries_[i].style = style;
    return;
  }
  // Taken out: the last entry takes its place.
  Unindex(slot);
  const std::size_t last = entries_.size() - 1;
  if (i != last) {
    const ShownEntry& moved = entries_[last];
    if (moved.kind == ShownEntry::Kind::kElement) {
      slots_[SlotOf(moved.doc, moved.id)] = static_cast<std::uint32_t>(i);
    }
    entries_[i] = moved;
  }
  entries_.pop_back();
}

void ShownRecord::ShowElements(EngineDocument& doc, std::span<const std::int32_t> ids, int style) {
  if (style != 1 && !ids.empty()) {
    // Room for all of them at once: no entry moves and the table is not rebuilt on the way.
    entries_.reserve(entries_.size() + ids.size());
    if ((indexed_ + ids.size()) * 2 > slots_.size()) Reindex(ids.size());
  }
  for (std::int32_t id : ids) ShowElement(doc, id, style);
}

void ShownRecord::ShowMarker(EngineDocument& doc, int kind, double x, double y, double angle) {
  ++revision_;
  ShownEntry entry;
  entry.kind = ShownEntry::Kind::kMarker;
  entry.doc = &doc;
  entry.marker_kind = kind;
  entry.x = x;
  entry.y = y;
  entry.angle = angle;
  entries_.push_back(entry);
}

void ShownRecord::Clear() {
  ++revision_;
  // Given back, not kept: one highlight of a whole big drawing should not stay with the session.
  std::vector<ShownEntry>().swap(entries_);
  std::vector<std::uint32_t>().swap(slots_);
  indexed_ = 0;
}

void ShownRecord::DropDrawing(const EngineDocument* doc) {
  ++revision_;
  std::erase_if(entries_, [&](const ShownEntry& e) { return e.doc == doc; });
  if (entries_.capacity() > 2 * entries_.size()) entries_.shrink_to_fit();
  Reindex();
}

const ShownEntry* ShownRecord::FindElement(const EngineDocument* doc, std::int32_t id) const {
  if (slots_.empty()) return nullptr;
  const std::uint32_t at = slots_[SlotOf(doc, id)];
  return at == kFree ? nullptr : &entries_[at];
}

void ShownRecord::Reindex(std::size_t room) {
  std::size_t count = 0;
  for (const ShownEntry& e : entries_) count += e.kind == ShownEntry::Kind::kElement ? 1 : 0;
  indexed_ = 0;
  if (count + room == 0) {
    std::vector<std::uint32_t>().swap(slots_);
    return;
  }
  slots_.assign(std::max<std::size_t>(16, std::bit_ceil((count + room) * 2)), kFree);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ShownEntry& e = entries_[i];
    if (e.kind != ShownEntry::Kind::kElement) continue;
    slots_[SlotOf(e.doc, e.id)] = static_cast<std::uint32_t>(i);
    ++indexed_;
  }
}

}  // namespace zelvart::engine
