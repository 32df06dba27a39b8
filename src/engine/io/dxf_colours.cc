// Colour and line type tables shared by the DXF reader and writer.
#include "engine/io/dxf_colours.h"

#include <array>
#include <cmath>
#include <string>

namespace zelvart::engine::io {

namespace {

// Translates engine colours and line types to and from their DXF forms through fixed tables and
// nearest-match searches, without keeping state. Colours 1 to 8, 15 and 16 have fixed indices in
// both directions; 9 to 14 take the closest colour AciRgb computes, and ColourFromAci repeats that
// search to recognise them again. Remaining indices and true colours go to the nearest engine
// colour. Line type names are matched by the words they contain, and the names written here read
// back as the same type.
int Distance2(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Nearest engine colour by RGB distance (the first of equally near ones).
int NearestColour(Rgb rgb) {
  int best = 1;
  // Engine colours count from 1 but the table from 0, hence the i + 1 below.
  int best_d = Distance2(rgb, kEngineColours[0]);
  for (int i = 1; i < 16; ++i) {
    int d = Distance2(rgb, kEngineColours[i]);
    if (d < best_d) {
      best_d = d;
      best = i + 1;
    }
  }
  return best;
}

}  // namespace

Rgb AciRgb(int aci) {
  switch (aci) {
    case 1:
      return {255, 0, 0};
    case 2:
      return {255, 255, 0};
    case 3:
      return {0, 255, 0};
    case 4:
      return {0, 255, 255};
    case 5:
      return {0, 0, 255};
    case 6:
      return {255, 0, 255};
    case 7:
      return {255, 255, 255};
    case 8:
      return {128, 128, 128};
    case 9:
      return {192, 192, 192};
    default:
      break;
  }
  if (aci >= 250 && aci <= 255) {
    static constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};
    int v = kGreys[aci - 250];
    return {v, v, v};
  }
  // Index 0, negative ones and those above 255 come out black.
  if (aci < 10 || aci > 249) return {0, 0, 0};
  // 10..249: 24 hues 15 degrees apart, 10 shades each: five brightness levels, even indices
  // fully saturated, odd ones half saturated.
  static constexpr int kLevels[5] = {255, 165, 127, 76, 38};
  // For index 34 the hue index is 2 and the shade 4, so v = 127, low = 0 and h = 0.5. That is
  // halfway through sector 0, where rising = 63.5, and the result is (127, 64, 0).
  int hue_index = (aci - 10) / 10;
  int shade = (aci - 10) % 10;
  double v = kLevels[shade / 2];
  double low = (shade % 2 == 0) ? 0.0 : v / 2.0;
  double h = hue_index * 15.0 / 60.0;  // sector 0..6
  int sector = static_cast<int>(h) % 6;
  double f = h - std::floor(h);
  // In each sector one channel is at v, one at low, and the third moves between them: rising in
  // even sectors, falling in odd ones.
  double rising = low + (v - low) * f;
  double falling = v - (v - low) * f;
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = v;
      g = rising;
      b = low;
      break;
    case 1:
      r = falling;
      g = v;
      b = low;
      break;
    case 2:
      r = low;
      g = v;
      b = rising;
      break;
    case 3:
      r = low;
      g = falling;
      b = v;
      break;
    case 4:
      r = rising;
      g = low;
      b = v;
      break;
    default:
      r = v;
      g = low;
      b = falling;
      break;
  }
  return {static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
          static_cast<int>(std::lround(b))};
}

int ColourFromAci(int aci) {
  // These cases mirror the fixed values in AciForColour; a change to one side must be made on the
  // other, or colours would not survive saving and reopening.
  switch (aci) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 3;
    case 4:
      return 7;
    case 5:
      return 5;
    case 6:
      return 6;
    case 7:
      return 1;
    case 8:
      return 16;
    case 9:
      return 15;
    case 255:
      return 8;
    default:
      break;
  }
  if (aci < 1 || aci > 255) return 1;
  // The indices written for colours 9..14 read back as those colours.
  for (int colour = 9; colour <= 14; ++colour) {
    // This must come before the nearest-colour search, which compares approximate RGB values and
    // could settle on a different engine colour.
    if (AciForColour(colour) == aci) return colour;
  }
  return NearestColour(AciRgb(aci));
}

int ColourFromTrueColour(std::int32_t rgb) {
  // Unpacks red, green and blue from the low 24 bits and ignores the rest: 0xFF8000 gives 255,
  // 128, 0.
  Rgb c{(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
  return NearestColour(c);
}

int AciForColour(int colour) {
  // Slot 0 is a filler, so that the colour number can index the table directly.
  static constexpr int kBasic[9] = {0, 7, 1, 3, 2, 5, 6, 4, 255};
  if (colour < 1 || colour > 16) return 7;
  if (colour <= 8) return kBasic[colour];
  if (colour == 15) return 9;
  if (colour == 16) return 8;
  Rgb want = kEngineColours[colour - 1];
  // Only 10 to 249 are searched, leaving out the basic colours and the greys. Of equally near
  // indices the lowest wins.
  int best = 10;
  int best_d = Distance2(want, AciRgb(10));
  for (int aci = 11; aci <= 249; ++aci) {
    int d = Distance2(want, AciRgb(aci));
    if (d < best_d) {
      best_d = d;
      best = aci;
    }
  }
  return best;
}

std::int32_t TrueColourForColour(int colour) {
  // Colour 1 gives -1 just as an invalid number does, so callers get a packed value only for 2 to
  // 16.
  if (colour <= 1 || colour > 16) return -1;
  Rgb c = kEngineColours[colour - 1];
  return (c.r << 16) | (c.g << 8) | c.b;
}

int LineTypeFromName(std::string_view name) {
  std::string upper;
  // Only ASCII letters are raised, so other bytes pass through unchanged and the locale plays no
  // part.
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  auto has = [&upper](const char* what) { return upper.find(what) != std::string::npos; };
  // A trailing 2 marks the short variant, but X2 does not: DASHED2 gives type 3, DASHEDX2 gives 6.
  bool small = upper.size() > 1 && upper.back() == '2' && !has("X2");
  // The order of the tests matters: DASHDOTDOT also contains DASHDOT, DASH and DOT, so the longer
  // words must be tried first.
  if (has("DIVIDE") || has("PHANTOM") || has("DOUBLE") || has("2CHAIN") || has("DASHDOTDOT")) {
    return small ? 5 : 8;
  }
  if (has("DASHDOT") || has("CENTER") || has("CHAIN")) return small ? 4 : 7;
  if (has("DASH") || has("HIDDEN")) return small ? 3 : 6;
  if (has("DOT")) return 2;
  return 1;
}

std::string_view LineTypeName(int line_type) {
  static constexpr std::string_view kNames[9] = {"CONTINUOUS", "CONTINUOUS", "DOT",
                                                 "DASHED2",    "DASHDOT2",   "DIVIDE2",
                                                 "DASHED",     "DASHDOT",    "DIVIDE"};
  if (line_type < 1 || line_type > 8) return kNames[0];
  return kNames[line_type];
}

int LineTypePattern(int line_type, double pattern[6]) {
  // Fills the caller's array from the front and returns how many values were set, at most the six
  // it holds. Positive values are dashes, negative ones gaps and zero a dot. Continuous and
  // unknown types return 0 and leave the array as it was.
  auto set = [pattern](std::initializer_list<double> values) {
    int n = 0;
    for (double v : values) pattern[n++] = v;
    return n;
  };
  switch (line_type) {
    case 2:
      return set({0.0, -1.5});
    case 3:
      return set({3.0, -1.5});
    case 4:
      return set({6.0, -1.5, 0.0, -1.5});
    case 5:
      return set({6.0, -1.5, 0.0, -1.5, 0.0, -1.5});
    case 6:
      return set({12.0, -3.0});
    case 7:
      return set({24.0, -3.0, 0.0, -3.0});
    case 8:
      return set({24.0, -3.0, 0.0, -3.0, 0.0, -3.0});
    default:
      return 0;
  }
}

}  // namespace zelvart::engine::io
