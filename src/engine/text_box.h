// Text metrics and the text box: the one place that decides how long a text is drawn and where
// its nine reference points lie.
#pragma once

#include <array>
#include <string_view>

#include "engine/geom.h"
#include "engine/text_attributes.h"

namespace zelvart::engine {

// Size of a text's box in its own (rotated) frame: `length` along the frame's x axis (the base
// line), `height` along its y axis.
struct TextBoxSize {
  double length = 0.0;
  double height = 0.0;
};

// The text-metrics function. Horizontal writing: height = Height; length = sum of advances,
// a double-byte character advancing Height x Width x Spacing and a single-byte character
// (ASCII, half-width katakana) half that. Vertical writing (format flag): characters stack
// downward, so length = Height x Width (one character across) and height = n x Height x
// Spacing for n characters.
TextBoxSize MeasureTextBox(std::string_view text, double height, double width, double spacing,
                           bool vertical);
TextBoxSize MeasureTextBox(const EngineTextAttributes& attrs);

// The nine reference points of a text's box: vertex k lies in column k mod 3 (left, centre,
// right) and row k div 3 (bottom, middle, top) of the box in the text's rotated frame. The
// anchor (X, Y) is vertex h + 3 v of the format's alignment (out-of-range alignments count as
// 0). Vertex 0 -> 2 is the base line, Distance(vertex 0, vertex 6) the box height.
std::array<Vec2, 9> TextBoxVertices(const EngineTextAttributes& attrs);

}  // namespace zelvart::engine
