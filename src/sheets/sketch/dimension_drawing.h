// A dimension in a sketch cell: the dimension line, two extension lines, a small circle at each
// end and the label, drawn through the gated drawing wrappers.
#pragma once

#include <string>

namespace zelvart {

// Draws from P1 = (x1, y1) to P2 = (x2, y2), unless they lie less than 0.1 apart: the line, an
// extension line of `extension_length` at P1 then at P2 turned by `extension_angle` (radians)
// from the direction P1->P2, circles of radius 0.2 x `scale` at P1 then P2, and `label` at the
// midpoint moved `label_offset` to the left of the direction, at that direction's angle (never
// flipped); 2.5 high with width factor 0.68 on layout number 7, else 2.0 and 0.75, times
// `scale`. Line type 1, colour 7.
void DrawDimension(double x1, double y1, double x2, double y2, const std::string& label,
                   double extension_length, double label_offset, double extension_angle,
                   double scale, int layout_number);

}  // namespace zelvart
