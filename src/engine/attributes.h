// Element attributes: layer, colour, line type, font and kind.
#pragma once

#include <cstdint>

namespace zelvart::engine {

// A value object; GetAttributes hands out a copy.
class EngineAttributes {
 public:
  EngineAttributes() = default;
  EngineAttributes(int layer, int colour, int line_type, int font_index)
      : layer_(layer), colour_(colour), line_type_(line_type), font_index_(font_index) {}

  // Layer index (1-based); 0 in attributes passed to AddElement means the current layer, in
  // attributes passed to ReplaceElement "keep the element's layer".
  int Layer() const { return layer_; }
  // Colour number 1..16.
  int Colour() const { return colour_; }
  // Line type 1..8.
  int LineType() const { return line_type_; }
  int FontIndex() const { return font_index_; }
  // Element kind (0..7); filled in by the document.
  int Kind() const { return kind_; }

  void SetLayer(int v) { layer_ = v; }
  void SetColour(int v) { colour_ = v; }
  void SetLineType(int v) { line_type_ = v; }
  void SetFontIndex(int v) { font_index_ = v; }
  void SetKind(int v) { kind_ = v; }

  friend bool operator==(const EngineAttributes&, const EngineAttributes&) = default;

 private:
  int layer_ = 0;
  int colour_ = 1;
  int line_type_ = 1;
  int font_index_ = 1;
  int kind_ = 0;
};

// MakeAttributes(layer, colour, lineType, font, extra): note colour before line type. `extra`
// is ignored.
EngineAttributes MakeAttributes(int layer, int colour, int line_type, int font, int extra = 0);

}  // namespace zelvart::engine
