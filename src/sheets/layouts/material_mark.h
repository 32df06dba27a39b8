// The steel-grade mark of a material-mark sheet row ("PL", a label, an outline) and the legend
// line that explains the marks used on a page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sheets/frame/template_parameters.h"

namespace zelvart {

namespace engine {
class EngineDocument;
}

// The material code of a text: the first grade, in code order 1 to 7, that the full-width text
// contains (1 SS400, 2 SM490A, 3 SN490B, 4 SN400B, 5 SN490C, 6 TMCP325B, 7 TMCP325C), else 0.
int MaterialCodeOf(const std::string& material);

// Draws the mark of `material` at (x, y), the row's point of column anchor 38, in that anchor's
// text style, and returns the material code.
int DrawMaterialMark(double x, double y, const std::string& material,
                     const std::array<ColumnAnchor, 100>& anchors, double scale);

// Draws one legend line from (x, y), the page's point of column anchor 39: each code of 1 to 7
// in list order, 3 units after the end of the text drawn before it; other codes draw nothing.
// When nothing could be drawn (the output target keeps texts out of the drawing) the line ends.
void DrawMaterialLegend(const engine::EngineDocument& doc, double x, double y,
                        const std::vector<int>& codes, const std::array<ColumnAnchor, 100>& anchors,
                        double scale);

}  // namespace zelvart
