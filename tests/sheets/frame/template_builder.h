// Sheet template entities built in code, for the frame's tests and benchmarks: a text with its
// corners, alignment, colour and height, and a line.
#pragma once

#include <cstdint>
#include <string>

#include "panel/template_loader.h"

namespace zelvart {

// A text 10 wide and `height` high from (x, y), aligned h (0..2) and v (0..2).
inline TemplateEntity TemplateText(const std::string& text, double x, double y, int h = 0,
                                   int v = 0, int colour = 7, double height = 3) {
  TemplateEntity e;
  e.Kind = 6;
  e.Text = text;
  e.X1 = x;
  e.Y1 = y;
  e.X2 = x + 10;
  e.Y2 = y + height;
  e.HAlign = static_cast<std::int16_t>(h);
  e.VAlign = static_cast<std::int16_t>(v);
  e.TextHeight = height;
  e.TextWidth = 1;
  e.Colour = static_cast<std::int16_t>(colour);
  return e;
}

inline TemplateEntity TemplateLine(double x1, double y1, double x2, double y2, int colour = 7) {
  TemplateEntity e;
  e.Kind = 2;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  e.LineType = 1;
  e.Colour = static_cast<std::int16_t>(colour);
  return e;
}

}  // namespace zelvart
