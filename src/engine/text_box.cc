// The text-metrics function and the nine box points of a text.
#include "engine/text_box.h"

#include <cmath>

#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine {

TextBoxSize MeasureTextBox(std::string_view text, double height, double width, double spacing,
                           bool vertical) {
  if (vertical) {
    const double n = static_cast<double>(platform::Len(text));
    return {height * width, n * height * spacing};
  }
  // A double-byte character (display width 2) advances Height x Width x Spacing, a single-byte
  // one half that.
  const double half_units = static_cast<double>(platform::DisplayWidth(text));
  return {half_units * 0.5 * height * width * spacing, height};
}

TextBoxSize MeasureTextBox(const EngineTextAttributes& attrs) {
  return MeasureTextBox(attrs.Text(), attrs.Height(), attrs.Width(), attrs.Spacing(),
                        TextFormatFlag(attrs.Format()));
}

std::array<Vec2, 9> TextBoxVertices(const EngineTextAttributes& attrs) {
  const TextBoxSize size = MeasureTextBox(attrs);
  int h = TextFormatHAlign(attrs.Format());
  int v = TextFormatVAlign(attrs.Format());
  if (h < 0 || h > 2 || v < 0 || v > 2) h = v = 0;
  // Box in the text's own frame, column c at c x length / 2, row r at r x height / 2, shifted
  // so that the anchor vertex sits at the origin.
  // A level text, the usual case, needs no trigonometry: cos(+-0) is exactly 1 and
  // sin(+-0) exactly +-0, the angle itself.
  const double angle = attrs.Angle();
  double c = 1.0;
  double s = angle;
  if (angle != 0) {
    c = std::cos(angle);
    s = std::sin(angle);
  }
  // The offsets of the three columns and the three rows, each worked out once.
  double col[3];
  double row[3];
  for (int k = 0; k < 3; ++k) {
    col[k] = (k - h) * size.length / 2;
    row[k] = (k - v) * size.height / 2;
  }
  const double x = attrs.X();
  const double y = attrs.Y();
  std::array<Vec2, 9> out;
  for (int k = 0; k < 9; ++k) {
    const double lx = col[k % 3];
    const double ly = row[k / 3];
    out[static_cast<std::size_t>(k)] = {x + lx * c - ly * s, y + lx * s + ly * c};
  }
  return out;
}

}  // namespace zelvart::engine
