// Whether a point lies inside, outside or on a closed loop of lines and arcs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/lists.h"

namespace zelvart {

// A loop made ready for many point-in-loop tests: for each line and arc what the test works out
// from the element alone (boxes, ends, directions, magnitudes), computed once by the code the
// test uses. It refers to the elements of the list it was made from, which must stay as they are
// (and where they are) while it is in use. Some parts are worked out on first need, during a
// test, so one prepared loop must not be tested from two threads at once.
class PreparedLoop {
 public:
  PreparedLoop();
  // The loop formed by the first `count` items of `elements`.
  PreparedLoop(const engine::EngineElementList& elements, std::int32_t count);
  PreparedLoop(PreparedLoop&&) noexcept;
  PreparedLoop& operator=(PreparedLoop&&) noexcept;
  ~PreparedLoop();

  struct Item;  // what the test keeps of one line or arc

 private:
  friend int PointInLoop(double orientation, const PreparedLoop& loop, double x, double y,
                         int on_boundary);

  std::vector<Item> items_;
};

// Tests (x, y) against the loop formed by the first `count` items of `elements` (lines and arcs
// in loop order, each directed along the loop; other kinds take no part).
//
// orientation > 0: the loop runs counter-clockwise (interior on the left of every element);
// orientation < 0: clockwise (interior on the right). Returns
//  - on_boundary when the point lies on an element (checked element by element, in list order),
//  - 1 when it is inside,
//  - 0 when it is outside, or when the test cannot decide: |orientation| < 0.001, or one of the
//    four axis directions from the point meets no element.
//
// In each of the four directions (right, left, up, down) along the axis lines through the point
// the nearest crossing with the loop is found, and the point is inside when every crossed
// element has it on its inner side (a point within about 0.005 of a crossed element's line
// counts as inner). Crossings within 0.01 of the nearest one (a vertex shared by two elements)
// keep the earlier element unless the later one has the point on its inner side there; for an
// arc that side is judged along the arc's own direction, from a chord of about 0.5 units or,
// when the arc is too short or too small for that chord, from its tangent.
int PointInLoop(double orientation, const engine::EngineElementList& elements, std::int32_t count,
                double x, double y, int on_boundary);

// The same test against a prepared loop: the same answer as on the elements it was made from.
int PointInLoop(double orientation, const PreparedLoop& loop, double x, double y, int on_boundary);

}  // namespace zelvart
