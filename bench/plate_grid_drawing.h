// The benchmarks' drawing of 200 000 elements: lines, arcs, circles and texts of many small
// plates on a grid.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/document.h"

namespace zelvart::bench_drawing {

inline constexpr int kElements = 200000;
inline constexpr int kPerPlate = 8;  // four sides, two holes, a fillet arc and a text
inline constexpr int kColumns = 160;

// Plates of 80 x 40 on a 100 x 60 grid; every tenth plate lies in the group "PArea,1".
inline std::unique_ptr<engine::EngineDocument> PlateGrid() {
  auto doc = std::make_unique<engine::EngineDocument>();
  engine::EngineAttributes attrs;
  for (int p = 0; p < kElements / kPerPlate; ++p) {
    double x = (p % kColumns) * 100.0;
    double y = (p / kColumns) * 60.0;
    bool grouped = p % 10 == 0;
    if (grouped) doc->BeginGroup("PArea,1");
    engine::EngineElement el;
    el.Define(x, y, x + 80, y);
    doc->AddElement(el, attrs);
    el.Define(x + 80, y, x + 80, y + 30);
    doc->AddElement(el, attrs);
    el.Define(x + 70, y + 30, 10, 0, M_PI / 2);
    doc->AddElement(el, attrs);
    el.Define(x + 70, y + 40, x, y + 40);
    doc->AddElement(el, attrs);
    el.Define(x, y + 40, x, y);
    doc->AddElement(el, attrs);
    el.Define(x + 15, y + 20, 5, 0, 2 * M_PI);
    doc->AddElement(el, attrs);
    el.Define(x + 65, y + 20, 5, 0, 2 * M_PI);
    doc->AddElement(el, attrs);
    engine::EngineTextAttributes ta;
    ta.SetX(x + 30);
    ta.SetY(y + 15);
    ta.SetHeight(5);
    el.Define(ta, "PL-12 SS400 " + std::to_string(p), 1);
    doc->AddElement(el, attrs);
    if (grouped) doc->EndGroup("PArea,1");
  }
  return doc;
}

}  // namespace zelvart::bench_drawing
