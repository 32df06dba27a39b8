// How 印刷 hands the pages of a print area to the engine: each page's rectangle in paper units of
// the drawing's current layer group, and the layout's print factor. The print dialog and the
// sheet export tool place pages through these, so that a page exported is a page printed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "sheets/frame/output_items.h"

namespace zelvart {

// One page to print: the rectangle on paper and whether a later page of its sheet follows.
struct PrintPage {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  bool more_of_sheet = false;
};

// The factor the sheets of a layout are printed at: 0.67 for layouts 7 and 8, else 0.95.
double PrintFactor(std::int32_t layout);

// Page p (from 1) of `area` as printed: its origin through the layer group's origin and scale,
// the sheet's width and height as stored.
PrintPage PrintPageOf(const engine::EngineDocument& doc, const PrintAreaPages& area, std::size_t p);

}  // namespace zelvart
