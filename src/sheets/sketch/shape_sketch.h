// The catalogue sketch of a plate: a 25 x 8 frame, not to scale, with its corner cuts in
// proportion, chamfer labels, the legs of unequal cuts as dimensions and the two overall sizes.
#pragma once

#include <array>
#include <string>

namespace zelvart {

// Draws the sketch centred on (centre_x, centre_y) in units of `scale` x `size_factor`, through
// the gated wrappers. `corner_codes` are top-left, bottom-left, bottom-right, top-right: "a,b"
// a cut with leg a along the top or bottom edge and b along the side edge; anything else, or a
// cut whose legs are both 0, a square corner. The longest leg is drawn 2 units long. An equal-leg
// cut is labelled "<leg>C" at its frame corner (every such corner, also when the label repeats);
// an unequal one gets two dimensions. `size_text` "A,B" writes A above the frame and B to its
// left, both rounded to whole numbers; a missing number writes nothing there. `layout_number`
// sizes the dimension labels.
void DrawShapeSketch(double centre_x, double centre_y, double scale,
                     const std::array<std::string, 4>& corner_codes, const std::string& size_text,
                     double size_factor, int layout_number);

}  // namespace zelvart
