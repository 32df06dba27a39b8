// Elements of each kind, built in one call, for the engine's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "engine/text_attributes.h"
#include "engine/text_format.h"

namespace zelvart::engine::shapes {

inline EngineElement Pt(double x, double y) {
  EngineElement e;
  e.Define(x, y);
  return e;
}
inline EngineElement Line(double x1, double y1, double x2, double y2) {
  EngineElement e;
  e.Define(x1, y1, x2, y2);
  return e;
}
inline EngineElement Arc(double cx, double cy, double r, double a0, double sw) {
  EngineElement e;
  e.Define(cx, cy, r, a0, sw);
  return e;
}
inline EngineElement Ellipse(double cx, double cy, double a, double b, double rot, double a0,
                             double sw) {
  EngineElement e;
  e.Define(cx, cy, a, b, rot, a0, sw);
  return e;
}
// A free curve of degree 1 through the points.
inline EngineElement Polyline(std::vector<Vec2> pts) {
  EngineSplineData s;
  s.degree = 1;
  s.control_points = std::move(pts);
  EngineElement e;
  e.DefineSpline(std::move(s));
  return e;
}

// A text of height h at (x, y), left-aligned on its base line, in font 1.
inline EngineElement Text(const std::string& s, double x, double y, double h) {
  EngineTextAttributes a;
  a.SetX(x);
  a.SetY(y);
  a.SetHeight(h);
  a.SetFormat(MakeTextFormat(0, 0, 0));
  EngineElement e;
  e.Define(a, s, 1);
  return e;
}

}  // namespace zelvart::engine::shapes
