// ShownRecord: what the display calls show over the open drawings (elements in a display style,
// markers), kept by the engine for every front end. The window paints the entries of the drawing
// it shows from it; a view command's end shows again what a redraw dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zelvart::engine {

class EngineDocument;

// One thing shown over a drawing: an element in a display style (ShowElement: 2 highlighted,
// 0 the stretch command's style) or a marker (ShowMarker: 1001 point marker, 1004 point, 1007
// point with direction, at x, y and turned by angle).
struct ShownEntry {
  enum class Kind { kElement, kMarker };
  Kind kind = Kind::kElement;
  EngineDocument* doc = nullptr;
  std::int32_t id = 0;
  int style = 0;
  int marker_kind = 0;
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
// one by one costs each the same.
class ShownRecord {
 public:
  void ShowElement(EngineDocument& doc, std::int32_t id, int style);
  void ShowMarker(EngineDocument& doc, int kind, double x, double y, double angle);
  void Clear();
  void DropDrawing(const EngineDocument* doc);

  // In the order shown, but for the removals (see above).
  const std::vector<ShownEntry>& Entries() const { return entries_; }
  // The element's entry; null when it is not shown in a display style.
  const ShownEntry* FindElement(const EngineDocument* doc, std::int32_t id) const;

 private:
  struct Key {
    const EngineDocument* doc;
    std::int32_t id;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  void Reindex();

  std::vector<ShownEntry> entries_;
  // Where each element entry stands in entries_.
  std::unordered_map<Key, std::size_t, KeyHash> elements_;
};

}  // namespace zelvart::engine
