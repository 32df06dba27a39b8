// The view of the open drawing: extents and zoom.
#include "host/drawing_view.h"

#include "engine/constants.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"

namespace zelvart {

// Measures the box around a drawing's elements and zooms the active view to it. FindDrawingExtents
// folds the corners of each element into a running box, and ZoomDrawing calls it for mode 2, while
// mode 1 goes straight to the view. The caller's box is written only when an element has extents,
// so a false result leaves it as it was.
bool FindDrawingExtents(const engine::EngineDocument& doc, DrawingExtents& extents) {
  const double huge = engine::ConstantsObject().HugeValue();
  DrawingExtents e{huge, huge, -huge, -huge};
  bool found = false;
  int group = doc.CurrentLayerGroup();
  for (std::int32_t id = doc.FirstElementId(0, 0); id != 0; id = doc.NextElementId(id, 0)) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    engine::EngineElement lo, hi;
    if (!el->GetExtents(lo, hi, group, true)) continue;
    found = true;
    if (lo.X() < e.min_x) e.min_x = lo.X();
    if (lo.Y() < e.min_y) e.min_y = lo.Y();
    if (hi.X() > e.max_x) e.max_x = hi.X();
    if (hi.Y() > e.max_y) e.max_y = hi.Y();
  }
  if (found) extents = e;
  return found;
}

void ZoomDrawing(int mode, double margin) {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return;
  engine::EngineViewControl& view = engine->ViewControl();
  if (mode == 1) {
    view.ZoomAll();
    return;
  }
  if (mode != 2 || view.Document() == nullptr) return;
  DrawingExtents e;
  if (!FindDrawingExtents(*view.Document(), e)) return;
  double w = e.max_x - e.min_x;
  double h = e.max_y - e.min_y;
  // A box from (0, 0) to (200, 100) with margin 0.1 gives the window (-20, -10) to (220, 110).
  view.ZoomWindow(e.min_x - w * margin, e.min_y - h * margin, e.max_x + w * margin,
                  e.max_y + h * margin);
}

}  // namespace zelvart
