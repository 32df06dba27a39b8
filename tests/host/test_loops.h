// Test fixtures: loops of lines and arcs built in code, and their reversal.
#pragma once

#include <numbers>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "engine/lists.h"

namespace zelvart::testing {

inline constexpr double kPi = std::numbers::pi;

inline engine::EngineElement LineEl(double x1, double y1, double x2, double y2) {
  engine::EngineElement e;
  e.Define(x1, y1, x2, y2);
  return e;
}

inline engine::EngineElement ArcEl(double cx, double cy, double r, double start, double sweep) {
  engine::EngineElement e;
  e.Define(cx, cy, r, start, sweep);
  return e;
}

inline engine::EngineElementList ListOf(std::vector<engine::EngineElement> items) {
  return engine::EngineElementList(std::move(items));
}

// The closed polygon through the vertices in the order given.
inline engine::EngineElementList Polygon(const std::vector<std::pair<double, double>>& v) {
  std::vector<engine::EngineElement> items;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    items.push_back(LineEl(a.first, a.second, b.first, b.second));
  }
  return ListOf(std::move(items));
}

// The same loop run the other way: items in reverse order, each element reversed.
inline engine::EngineElementList Reversed(const engine::EngineElementList& loop) {
  std::vector<engine::EngineElement> items;
  for (std::int32_t i = loop.Count() - 1; i >= 0; --i) {
    const engine::EngineElement& e = loop.Item(i);
    if (e.Kind() == engine::kKindArc) {
      items.push_back(
          ArcEl(e.X(), e.Y(), e.Radius(), e.StartAngle() + e.SweepAngle(), -e.SweepAngle()));
    } else {
      items.push_back(LineEl(e.EndX(), e.EndY(), e.StartX(), e.StartY()));
    }
  }
  return ListOf(std::move(items));
}

// Counter-clockwise rectangle (x0, y0)-(x1, y1) whose four corners are rounded with radius r.
inline engine::EngineElementList RoundedRectangle(double x0, double y0, double x1, double y1,
                                                  double r) {
  return ListOf({
      LineEl(x0 + r, y0, x1 - r, y0),
      ArcEl(x1 - r, y0 + r, r, -kPi / 2, kPi / 2),
      LineEl(x1, y0 + r, x1, y1 - r),
      ArcEl(x1 - r, y1 - r, r, 0, kPi / 2),
      LineEl(x1 - r, y1, x0 + r, y1),
      ArcEl(x0 + r, y1 - r, r, kPi / 2, kPi / 2),
      LineEl(x0, y1 - r, x0, y0 + r),
      ArcEl(x0 + r, y0 + r, r, kPi, kPi / 2),
  });
}

}  // namespace zelvart::testing
