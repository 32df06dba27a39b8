// Colour numbers and line types on screen and paper.
#include "render/colours.h"

#include <algorithm>

namespace zelvart::render {

ColourTable DefaultColourTable() { return engine::PackedEngineColours(); }

QColor DisplayColour(const ColourTable& table, int number, bool on_white) {
  if (number < 1 || number > 16) number = 1;
  const std::uint32_t packed = table[static_cast<std::size_t>(number)];
  int r = static_cast<int>(packed & 0xFF);
  int g = static_cast<int>((packed >> 8) & 0xFF);
  int b = static_cast<int>((packed >> 16) & 0xFF);
  if (on_white) {
    const double luminance = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
    if (luminance > 0.95) return QColor(0, 0, 0);  // white paper shows "white" as black
    constexpr double kMaxLuminance = 0.55;
    if (luminance > kMaxLuminance) {
      const double f = kMaxLuminance / luminance;
      r = std::clamp(static_cast<int>(r * f + 0.5), 0, 255);
      g = std::clamp(static_cast<int>(g * f + 0.5), 0, 255);
      b = std::clamp(static_cast<int>(b * f + 0.5), 0, 255);
    }
  }
  return QColor(r, g, b);
}

QVector<qreal> LineTypePattern(int line_type) {
  // The engine's line types (the names the line-type dialog shows): 2 dotted, 3 to 5 the small
  // dash, chain and double chain, 6 to 8 the large ones. Lengths in pen widths.
  switch (line_type) {
    case 2:  // dotted
      return {1, 2};
    case 3:  // small dash
      return {4, 2};
    case 4:  // small chain: dash, dot
      return {6, 2, 1, 2};
    case 5:  // small double chain: dash, dot, dot
      return {6, 2, 1, 2, 1, 2};
    case 6:  // large dash
      return {10, 3};
    case 7:  // large chain
      return {16, 3, 1, 3};
    case 8:  // large double chain
      return {16, 3, 1, 3, 1, 3};
    default:
      return {};
  }
}

}  // namespace zelvart::render
