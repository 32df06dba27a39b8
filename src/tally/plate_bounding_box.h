// The exact axis-aligned box of a traced loop, arcs' bulges included.
#pragma once

#include "engine/lists.h"

namespace zelvart {

struct PlateBox {
  double MinX = 999999999999;
  double MaxX = -999999999999;
  double MinY = 999999999999;
  double MaxY = -999999999999;
};

// The box of the loop's lines and arcs: line ends, arc ends, and each of an arc's top, bottom,
// left and right points that the arc passes through. Other kinds are ignored; an empty loop
// returns the seeds (MinX greater than MaxX). No margin is added.
PlateBox PlateBoundingBox(const engine::EngineElementList& elements);

}  // namespace zelvart
