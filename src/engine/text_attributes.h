// Text attributes: anchor, size, spacing, angle, text and format of one text element.
#pragma once

#include <string>

namespace zelvart::engine {

// A value object. Setting fields changes only this object; a text element takes them through
// EngineElement::Define(attrs, text, font) or EngineDocument::ReplaceElement.
class EngineTextAttributes {
 public:
  double X() const { return x_; }
  double Y() const { return y_; }
  // Character height in drawing units.
  double Height() const { return height_; }
  // Width factor: a full-width character is Height x Width wide.
  double Width() const { return width_; }
  // Character spacing factor: 1.0 normal.
  double Spacing() const { return spacing_; }
  double Slant() const { return slant_; }
  // Angle of the base line, radians counter-clockwise.
  double Angle() const { return angle_; }
  const std::string& Text() const { return text_; }
  // Number of characters (code points) as the caller set it.
  int Length() const { return length_; }
  // Format code (text_format.h).
  int Format() const { return format_; }

  void SetX(double v) { x_ = v; }
  void SetY(double v) { y_ = v; }
  void SetHeight(double v) { height_ = v; }
  void SetWidth(double v) { width_ = v; }
  void SetSpacing(double v) { spacing_ = v; }
  void SetSlant(double v) { slant_ = v; }
  void SetAngle(double v) { angle_ = v; }
  void SetText(std::string v) { text_ = std::move(v); }
  void SetLength(int v) { length_ = v; }
  void SetFormat(int v) { format_ = v; }

  // True when every number is finite.
  bool IsFinite() const;

  friend bool operator==(const EngineTextAttributes&, const EngineTextAttributes&) = default;

 private:
  double x_ = 0.0;
  double y_ = 0.0;
  double height_ = 0.0;
  double width_ = 1.0;
  double spacing_ = 1.0;
  double slant_ = 0.0;
  double angle_ = 0.0;
  std::string text_;
  int length_ = 0;
  int format_ = 0;
};

}  // namespace zelvart::engine
