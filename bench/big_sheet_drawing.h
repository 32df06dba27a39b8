// A sheet of many pages over a whole generated drawing, as layout 3's order sheet of its plates
// lies over its own rows: one print area item whose pages are a grid over the drawing's extents.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "render/exports.h"
#include "sheets/frame/output_items.h"

namespace zelvart::bench {

struct SheetGrid {
  double x0 = 0, y0 = 0;               // the first page's origin
  double width = 1000, height = 1000;  // a page, drawing units
  int columns = 1;
};

// Writes print area item `block` ("A-" and the block as its label) of `pages` pages in a grid
// over `doc`'s extents; returns the grid.
inline SheetGrid AddSheetOverAll(engine::EngineDocument& doc, int pages, int block = 1) {
  SheetGrid grid;
  const std::optional<render::PaperRect> extents = render::DrawingPaperExtents(doc);
  grid.columns = static_cast<int>(std::ceil(std::sqrt(pages)));
  const int rows = (pages + grid.columns - 1) / grid.columns;
  if (extents) {
    grid.width = extents->width / grid.columns;
    grid.height = extents->height / rows;
    grid.x0 = extents->x;
    grid.y0 = extents->y;
  }
  std::vector<engine::Vec2> origins;
  for (int p = 0; p < pages; ++p) {
    origins.push_back(
        {grid.x0 + p % grid.columns * grid.width, grid.y0 + p / grid.columns * grid.height});
  }
  const std::string name =
      PrintAreaName(block, "A-" + std::to_string(block), grid.width, grid.height, origins, 1);
  engine::EngineElement marker;
  marker.Define(grid.x0, grid.y0);
  doc.BeginGroup(name);
  doc.AddElement(marker, {});
  doc.EndGroup(name);
  return grid;
}

}  // namespace zelvart::bench
