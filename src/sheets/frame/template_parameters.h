// The sheet geometry an order sheet takes from its loaded template: the layout parameters
// ("$縦幅=", "$行数=" ...) and the column anchors ("$3" ...).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "panel/template_loader.h"

namespace zelvart {

// Where a column's texts are written, from the template text "$n".
struct ColumnAnchor {
  double X = 0;
  double Y = 0;
  double Height = 0;
  double Width = 0;
  int HAlign = 0;
  int VAlign = 0;
  int Colour = 0;  // kept only when asked for (layout 3)
};

struct TemplateParameters {
  double SheetHeight = 0;  // template units
  double SheetWidth = 0;
  double RowHeight = 0;
  std::int32_t RowsPerPage = 0;
  double FigureCellWidth = 0;  // drawing units (times the drawing scale)
  double FigureCellHeight = 0;
  std::array<ColumnAnchor, 100> Anchors{};
};

// The anchor point of a template text by its alignment (h + 3 v) between its two corners.
void TemplateTextAnchor(const TemplateEntity& text, double& x, double& y);

// Reads every text of `table` holding "$": the six layout parameters (the number after the
// text's first "="; "$行数=" to the nearest whole, half to even; the figure cell sizes times
// `scale`) and the column anchors (a "$" and a number 0..99). A later text wins. Texts whose
// value is no number and anchor numbers outside 0..99 are ignored.
TemplateParameters ReadTemplateParameters(const std::vector<TemplateEntity>& table, double scale,
                                          bool keep_colour);

}  // namespace zelvart
