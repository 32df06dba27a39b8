// EMF pictures of a rectangular part of a drawing (the row pictures of order sheets).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/geom.h"

namespace zelvart::engine::io {

// One element to draw, already in paper millimetres, with its colour (1..16) and line type
// (1..8).
struct EmfItem {
  EngineElement element;
  int colour = 1;
  int line_type = 1;
};

// The picture: `region` in paper millimetres (corners in any order), `scale` logical units per
// millimetre (100 gives a logical unit of 0.01 mm). The picture's frame is the region; its
// logical origin is the region's top-left corner with y growing downward.
struct EmfPage {
  EngineRect region;
  double scale = 100.0;
};

// Builds the EMF bytes: lines, arcs, ellipses and free curves as polylines clipped to the
// region, full circles inside the region as ellipses, texts (and dimension texts) whole with
// their font, height and angle, clipped by the picture's clip rectangle. Points are not drawn.
// Items that do not meet the region are left out. nullopt with `error` set for a non-finite
// region or a scale that is not a positive finite number (or too large for the region).
std::optional<std::string> WriteEmf(std::span<const EmfItem> items, const EmfPage& page,
                                    std::string* error = nullptr);

// The same for a drawing: every live element is mapped to paper through the layer group of
// its layer (x_paper = x x ScaleX + OffsetX), `region` is in paper units as the current layer
// group gives them.
std::optional<std::string> WriteEmf(const EngineDocument& doc, const EngineRect& region,
                                    double scale, std::string* error = nullptr);

}  // namespace zelvart::engine::io
