// The section diagram of a plate bent at 90 degrees: an L profile of fixed proportions with a
// dimension under its horizontal leg and beside its vertical leg, the base leg marked "(基準)",
// a quarter-circle angle mark and "90°".
#pragma once

namespace zelvart {

// Draws the diagram through the gated wrappers, in units of `scale` x `size_factor`, its outer
// bottom-left corner at (x - 7, y - drop) units. The horizontal leg shows `leg_length2` when it
// lies within 1 of `base_length`, else `leg_length1`; the vertical leg the other. A label within
// 1 of `base_length` carries "(基準)". `layout_number` sizes the dimension labels.
void DrawBendDiagram(double x, double y, double drop, double leg_length1, double leg_length2,
                     double base_length, double scale, double size_factor, int layout_number);

}  // namespace zelvart
