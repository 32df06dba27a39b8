// Plate shape classification as far as page counting needs it.
#include "sheets/sketch/shape_classification.h"

#include <cmath>
#include <vector>

#include "engine/element.h"
#include "platform/text.h"

namespace zelvart {
namespace {

struct Dir {
  double x, y, len;
};

}  // namespace

PlateShape ClassifyPlateShape(const engine::EngineDocument& doc, const PlateRecord& plate,
                              int layout_number) {
  PlateShape shape;
  if (plate.IsCircle()) {
    shape.kind = PlateShapeKind::kDisc;
    return shape;
  }
  std::vector<Dir> lines;
  bool has_arc = false;
  for (const engine::EngineElement& el : plate.Elements.Items()) {
    if (el.Kind() == engine::kKindLine) {
      const double dx = el.EndX() - el.StartX();
      const double dy = el.EndY() - el.StartY();
      const double len = std::hypot(dx, dy);
      if (len > 0) lines.push_back({dx / len, dy / len, len});
    } else if (el.Kind() == engine::kKindArc) {
      has_arc = true;
    }
  }
  const int n = static_cast<int>(lines.size());
  const int gate_low = layout_number == 7 ? 4 : 5;
  if (n >= gate_low && n <= 8) {
    for (std::int32_t id : plate.InnerElementIds) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      if (el->TextString().find("曲") == std::string::npos) continue;
      shape.bend_kind =
          platform::ToFullWidth(el->TextString()).find("９０°") != std::string::npos ? 2 : 1;
    }
  }
  if (has_arc || plate.ElementCount() > 8 || n < 4) return shape;
  std::size_t base = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].len > lines[base].len) base = i;
  }
  constexpr double kTol = 1e-6;
  int along = 0;
  int across = 0;
  for (const Dir& d : lines) {
    const double cross = std::fabs(d.x * lines[base].y - d.y * lines[base].x);
    const double dot = std::fabs(d.x * lines[base].x + d.y * lines[base].y);
    if (cross < kTol) ++along;
    if (dot < kTol) ++across;
  }
  if (n == 4 && along == 2 && across == 2) {
    shape.kind = PlateShapeKind::kRectangle;
  } else if (n >= 5 && along == 2 && across == 2) {
    shape.kind = PlateShapeKind::kCatalogue;
  }
  return shape;
}

}  // namespace zelvart
