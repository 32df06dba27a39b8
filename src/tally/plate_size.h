// A plate's size: the smallest enclosing rectangle over candidate directions taken from its own
// straight edges, the net ratio, and the steel weight that follows from them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/geom.h"
#include "engine/lists.h"
#include "tally/plate_table.h"

namespace zelvart {

// Two extents or areas of a plate computed along different directions differ by the rounding of
// their sums and products even where they are equal: one counts as smaller than another only when
// it is smaller by more than this share of the other.
inline constexpr double kSizeRelativeTolerance = 1e-9;
// Whether `a` is smaller than `b` (both 0 or more, `b` may be infinite) by more than the
// rounding of their computation.
inline bool ClearlySmaller(double a, double b) { return a < b * (1 - kSizeRelativeTolerance); }

// The smallest rectangle found and the direction it lies along.
struct EnclosingRectangle {
  bool found = false;    // false only for a loop without lines or arcs
  double angle_deg = 0;  // candidate direction (degrees, 0 up to 180)
  double across = 0;     // extent at right angles to the direction (W1)
  double along = 0;      // extent along the direction (W2)
  double SizeA() const { return along >= across ? along : across; }  // the longer side
  double SizeB() const { return along >= across ? across : along; }  // the shorter side
  double Area() const { return across * along; }
  // Direction of side A in radians: the candidate direction, or the one at right angles to it
  // when the extent across is clearly the longer (equal extents give the candidate direction,
  // however their rounding fell).
  double SizeADirection() const;
};

// The candidate directions of a loop: each line's direction in degrees rounded to 3 decimals
// and folded into [0, 180), in loop order without repeats; a loop without lines gets the twelve
// directions 0, 15, ..., 165.
std::vector<double> CandidateAngles(const engine::EngineElementList& elements);

// The smallest-area rectangle enclosing the loop of lines and arcs `elements`, over the
// candidate directions in order (the earliest wins among equal areas: a later area must be
// clearly smaller, ClearlySmaller). The extents are measured from the axis lines through
// `centre` on both sides, from the lines' ends, the arcs' ends and each arc's two extreme points
// across the axis that lie within its sweep. Any size, however large, is found.
EnclosingRectangle SmallestEnclosingRectangle(const engine::EngineElementList& elements,
                                              engine::Vec2 centre);

// Writes the plate's SizeA, SizeB (longer and shorter side of its smallest enclosing rectangle
// about its centroid) and NetPercent (Area / (SizeA x SizeB) x 100; 0 when a side is 0), and
// returns the rectangle (for the direction a sketch is drawn in). A loop without lines or arcs
// changes nothing.
EnclosingRectangle ComputePlateSize(PlateRecord& plate);
// The same for record `index` of the table; an index out of range changes nothing (and returns
// a rectangle not found).
EnclosingRectangle ComputePlateSize(TallyResult& result, std::int32_t index);

// A plate is a rectangle when its area differs from SizeA x SizeB by less than this.
inline constexpr double kRectangleAreaTolerance = 0.2;
// Whether the plate fills its smallest enclosing rectangle (SizeA and SizeB computed): a plain
// rectangle rather than a cut shape.
inline bool IsRectangle(const PlateRecord& plate) {
  return std::fabs(plate.SizeA * plate.SizeB - std::fabs(plate.Area)) < kRectangleAreaTolerance;
}

// Steel density in kg per cubic metre.
inline constexpr double kSteelDensity = 7850;
// Weight in kg of `pieces` plates of SizeB x SizeA x Thickness (millimetres), rectangle not net
// area.
inline double PlateWeightKg(const PlateRecord& plate, double pieces = 1) {
  return plate.SizeB * plate.SizeA * plate.Thickness * kSteelDensity / 1e9 * pieces;
}

}  // namespace zelvart
