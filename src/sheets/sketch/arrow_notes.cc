// Notes tied to a plate by arrows.
#include "sheets/sketch/arrow_notes.h"

#include <cmath>
#include <string>

#include "engine/element.h"
#include "host/plane_geometry.h"
#include "platform/text.h"
#include "sheets/sketch/line_junctions.h"

namespace zelvart {

// Turns junctions of a plate's inner lines into notes that arrows point at. FindArrowNotes takes
// the junctions in order, keeps those whose pair meets at the arrow angle with clearly different
// lengths, and passes the junction point to FindNearestFreeText, which uses IsFreeText to pick its
// candidates. Nothing is stored between calls, so the plate's id list and the document decide the
// result.
bool IsFreeText(const engine::EngineElement& element) {
  if (element.Kind() != engine::kKindText) return false;
  const std::string t = platform::ToFullWidth(platform::Trim(element.TextString()));
  for (const char* mark : {"Ｐ：", "Ｔ：", "Ｑ：", "Ｍ："}) {
    if (t.find(mark) != std::string::npos) return false;
  }
  return t != "天";
}

std::int32_t FindNearestFreeText(const engine::EngineDocument& doc, const PlateRecord& plate,
                                 double x, double y) {
  std::int32_t best = 0;
  double best_distance = 99999999;
  for (std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || !IsFreeText(*el)) continue;
    for (int k = 0; k < 9; ++k) {
      const engine::EngineElement v = el->Vertex(k);
      const double d = Distance(x, y, v.X(), v.Y());
      if (d < best_distance) {
        best = id;
        best_distance = d;
      }
    }
  }
  return best;
}

std::vector<ArrowNote> FindArrowNotes(const engine::EngineDocument& doc, const PlateRecord& plate) {
  std::vector<ArrowNote> notes;
  for (const LineJunction& j : FindLineJunctions(doc, plate.InnerElementIds)) {
    const std::optional<ArrowPair> pair = PairAtJunction(j);
    // PairAngle has already rounded to one decimal, so the exact comparison still accepts a drawn
    // 29.96 and rejects 29.94, which becomes 29.9.
    if (!pair || PairAngle(j, *pair) != 30.0) continue;
    if (!(std::fabs(pair->first.length - pair->second.length) > 0.1)) continue;
    const std::int32_t n = FindNearestFreeText(doc, plate, j.point.x, j.point.y);
    if (n > 0) notes.push_back({n, pair->barbs});
  }
  return notes;
}

}  // namespace zelvart
