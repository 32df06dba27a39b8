// Bounding box of a traced loop.
#include "tally/plate_bounding_box.h"

#include "host/element_geometry.h"

namespace zelvart {

PlateBox PlateBoundingBox(const engine::EngineElementList& elements) {
  PlateBox box;
  // Arcs add their ends and the top, bottom, left and right points they pass through; every
  // comparison is strict.
  LoopExtents(box.MinX, box.MinY, box.MaxX, box.MaxY, elements, elements.Count());
  return box;
}

}  // namespace zelvart
