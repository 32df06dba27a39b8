// ShownRecord: what the display calls show over the open drawings (elements in a display style,
// markers), kept by the engine for every front end. The window paints the entries of the drawing
// it shows from it; a view command's end shows again what a redraw dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelvart::engine {

class EngineDocument;

// One thing shown over a drawing: an element in a display style (ShowElement: 2 highlighted,
// 0 the stretch command's style) or a marker (ShowMarker: 1001 point marker, 1004 point, 1007
// point with direction, at x, y and turned by angle).
struct ShownEntry {
  enum class Kind : std::uint8_t { kElement, kMarker };
  EngineDocument* doc = nullptr;
  std::int32_t id = 0;
  int style = 0;
  int marker_kind = 0;
  Kind kind = Kind::kElement;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  bool operator==(const ShownEntry&) const = default;
};

// The rules, one set for every front end:
// - it holds the entries of every open drawing; a front end shows those of its drawing;
// - an element is in it once: shown again in another display style it keeps its place and
//   takes the new style; shown in style 1 (normal, as the drawing shows it) it is taken out,
//   and the last entry takes its place;
// - a marker is added each time it is shown;
// - a redraw, refresh or repaint drops it all (Clear), as it does on the screen; a drawing that
//   closes takes its entries with it (DropDrawing).
// An element is found through an index by drawing and id, so showing many thousands of elements
// one by one costs each the same. The index is a table of positions in the entries (four bytes a
// slot, at most half full), so an element shown costs its entry and about eight bytes more; what
// a Clear or a DropDrawing takes out is given back.
class ShownRecord {
 public:
  void ShowElement(EngineDocument& doc, std::int32_t id, int style);
  // ShowElement for each id in turn, with room made once for all of them.
  void ShowElements(EngineDocument& doc, std::span<const std::int32_t> ids, int style);
  void ShowMarker(EngineDocument& doc, int kind, double x, double y, double angle);
  void Clear();
  void DropDrawing(const EngineDocument* doc);

  // In the order shown, but for the removals (see above).
  const std::vector<ShownEntry>& Entries() const { return entries_; }
  // The element's entry; null when it is not shown in a display style.
  const ShownEntry* FindElement(const EngineDocument* doc, std::int32_t id) const;
  // Counts the changes: what was painted from the record at one count is still what it shows.
  std::uint64_t Revision() const { return revision_; }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  // The slot of the table where the element's position is, or where it would go.
  std::size_t SlotOf(const EngineDocument* doc, std::int32_t id) const;
  std::size_t HomeSlot(const EngineDocument* doc, std::int32_t id) const;
  void Index(std::size_t position);
  void Unindex(std::size_t slot);
  // Builds the table anew for the element entries, with room for `room` more.
  void Reindex(std::size_t room = 0);

  std::vector<ShownEntry> entries_;
  // Open addressing, linear probing: each slot holds the position in entries_ of an element
  // entry or kFree; its size is a power of two (or none while no element is shown).
  std::vector<std::uint32_t> slots_;
  std::size_t indexed_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace zelvart::engine
