// Plain property types shared by forms and controls: twips, packed colours, fonts, window refs.
#pragma once

#include <cstdint>
#include <string>

namespace zelvart::ui {

class Form;

// Positions and sizes are kept exactly as set, in twips (1440 per inch).
using Twips = std::int32_t;

// Packed RGB with red in the low byte. Values with the top bit set name a system colour.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr Color kSystemButtonFace = 0x8000000F;
constexpr Color kSystemWindowText = 0x80000008;
constexpr Color kSystemWindow = 0x80000005;

struct Font {
  std::string name = "ＭＳ Ｐゴシック";
  double size_pt = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// The window a form is owned by: none, the engine's drawing window, or another form.
class WindowRef {
 public:
  static WindowRef None() { return WindowRef(Kind::kNone, nullptr); }
  static WindowRef EngineWindow() { return WindowRef(Kind::kEngine, nullptr); }
  static WindowRef Of(Form& form) { return WindowRef(Kind::kForm, &form); }

  bool IsNone() const { return kind_ == Kind::kNone; }
  bool IsEngineWindow() const { return kind_ == Kind::kEngine; }
  Form* form() const { return form_; }
  friend bool operator==(const WindowRef&, const WindowRef&) = default;

 private:
  enum class Kind { kNone, kEngine, kForm };
  WindowRef(Kind kind, Form* form) : kind_(kind), form_(form) {}
  Kind kind_;
  Form* form_;
};

// Screen metrics in twips; twips per pixel convert to the front end's pixels.
struct ScreenInfo {
  Twips width = 1920 * 15;
  Twips height = 1080 * 15;
  int twips_per_pixel_x = 15;
  int twips_per_pixel_y = 15;
};

}  // namespace zelvart::ui
