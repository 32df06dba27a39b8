// The engine's record of what is shown over the drawings.
#include "engine/runtime/shown_record.h"

#include <algorithm>
#include <functional>

namespace zelvart::engine {

std::size_t ShownRecord::KeyHash::operator()(const Key& k) const {
  const std::size_t d = std::hash<const EngineDocument*>{}(k.doc);
  return d ^ (std::hash<std::int32_t>{}(k.id) + 0x9e3779b97f4a7c15ULL + (d << 6) + (d >> 2));
}

void ShownRecord::ShowElement(EngineDocument& doc, std::int32_t id, int style) {
  const auto at = elements_.find({&doc, id});
  if (at == elements_.end()) {
    // The normal style shows the element as the drawing does: nothing is over it.
    if (style == 1) return;
    elements_.emplace(Key{&doc, id}, entries_.size());
    ShownEntry entry;
    entry.doc = &doc;
    entry.id = id;
    entry.style = style;
    entries_.push_back(entry);
    return;
  }
  const std::size_t i = at->second;
  if (style != 1) {
    entries_[i].style = style;
    return;
  }
  // Taken out: the last entry takes its place.
  elements_.erase(at);
  if (i + 1 != entries_.size()) {
    entries_[i] = entries_.back();
    const ShownEntry& moved = entries_[i];
    if (moved.kind == ShownEntry::Kind::kElement) elements_[{moved.doc, moved.id}] = i;
  }
  entries_.pop_back();
}

void ShownRecord::ShowMarker(EngineDocument& doc, int kind, double x, double y, double angle) {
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
  entries_.clear();
  elements_.clear();
}

void ShownRecord::DropDrawing(const EngineDocument* doc) {
  std::erase_if(entries_, [&](const ShownEntry& e) { return e.doc == doc; });
  Reindex();
}

const ShownEntry* ShownRecord::FindElement(const EngineDocument* doc, std::int32_t id) const {
  const auto at = elements_.find({doc, id});
  return at == elements_.end() ? nullptr : &entries_[at->second];
}

void ShownRecord::Reindex() {
  elements_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ShownEntry& e = entries_[i];
    if (e.kind == ShownEntry::Kind::kElement) elements_.emplace(Key{e.doc, e.id}, i);
  }
}

}  // namespace zelvart::engine
