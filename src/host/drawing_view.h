// The view of the open drawing: the extents of its live elements and the zoom to them.
#pragma once

#include "engine/document.h"

namespace zelvart {

// Lower-left and upper-right corner of the extents of every live element of the drawing.
struct DrawingExtents {
  double min_x, min_y, max_x, max_y;
};
// false when no live element has extents (an empty drawing).
bool FindDrawingExtents(const engine::EngineDocument& doc, DrawingExtents& extents);

// Mode 1: the view's zoom-all. Mode 2: zoom to the extents of the drawing in the active view,
// widened by `margin` × width and × height on each side (callers pass 0.1); with no open drawing
// or no element the view stays. Other modes do nothing.
void ZoomDrawing(int mode, double margin);

}  // namespace zelvart
