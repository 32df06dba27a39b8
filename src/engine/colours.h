// The engine's sixteen colour numbers and the RGB each one stands for.
#pragma once

#include <array>
#include <cstdint>

namespace zelvart::engine {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Colour numbers 1..16: 1 black, 2 red, 3 green, 4 yellow, 5 blue, 6 magenta, 7 cyan, 8 white,
// 9..16 the extra shades. Index 0 of the table is colour 1.
inline constexpr std::array<Rgb, 16> kEngineColours = {{{0, 0, 0},
                                                        {255, 0, 0},
                                                        {0, 255, 0},
                                                        {255, 255, 0},
                                                        {0, 0, 255},
                                                        {255, 0, 255},
                                                        {0, 255, 255},
                                                        {255, 255, 255},
                                                        {139, 0, 139},
                                                        {222, 184, 135},
                                                        {255, 140, 0},
                                                        {143, 188, 143},
                                                        {65, 105, 225},
                                                        {106, 90, 205},
                                                        {192, 192, 192},
                                                        {128, 128, 128}}};

// RGB of colour 1..16; out-of-range numbers give colour 1.
constexpr Rgb EngineColourRgb(int colour) {
  return kEngineColours[colour >= 1 && colour <= 16 ? colour - 1 : 0];
}

// The colour table as the program keeps it: index 1..16 holds red in the low byte, then green,
// then blue (index 0 unused).
using PackedColourTable = std::array<std::uint32_t, 17>;
constexpr PackedColourTable PackedEngineColours() {
  PackedColourTable t{};
  for (int i = 1; i <= 16; ++i) {
    const Rgb c = EngineColourRgb(i);
    t[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.r | (c.g << 8) | (c.b << 16));
  }
  return t;
}

}  // namespace zelvart::engine
