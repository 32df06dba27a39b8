// Print pages of a print area.
#include "output/print_pages.h"

#include "host/drawing_layers.h"

namespace zelvart {

// Picks a layout's print factor and converts page origins from drawing units to paper units.
double PrintFactor(std::int32_t layout) { return layout == 7 || layout == 8 ? 0.67 : 0.95; }

PrintPage PrintPageOf(const engine::EngineDocument& doc, const PrintAreaPages& area,
                      std::size_t p) {
  const double s = DrawingScale(doc);
  const engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  // p must lie in 1 to origins.size(); 0 would wrap the index.
  const engine::Vec2& o = area.origins[p - 1];
  // At scale 50, o.x 1000 and group origin 200 give 20 - 4 = 16.
  return {o.x / s - group.OriginX() / s, o.y / s - group.OriginY() / s, area.width, area.height,
          p < area.origins.size()};
}

}  // namespace zelvart
