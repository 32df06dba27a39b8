// The material symbols of the order sheets and the grade they are picked by.
#include "sheets/layouts/material_symbols.h"

#include <cmath>
#include <string>

#include "engine/constants.h"
#include "host/drawing_wrappers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

// Recognises the steel grade in a material text and draws its symbol in one of three styles.
// GradeOfMaterial isolates the grade part and looks it up in kGrades; the result picks an entry of
// set A or B through DrawFromSet, or a case in DrawMaterialSymbolC. The drawing functions return 1
// for a grade their style knows, even if nothing is drawn for it, and 0 otherwise. Scales are
// passed in on each call, so no state is kept between symbols.
struct GradeText {
  MaterialGrade grade;
  const char* wide;
  const char* name;
};

// Lookup compares whole texts, so it does not depend on this order. The symbol sets do: they are
// indexed by the grade's value less one, so keep these rows, the sets and the enum in step.
constexpr GradeText kGrades[] = {
    {MaterialGrade::kSS400, "ＳＳ４００", "SS400"},
    {MaterialGrade::kSM490A, "ＳＭ４９０Ａ", "SM490A"},
    {MaterialGrade::kSN490B, "ＳＮ４９０Ｂ", "SN490B"},
    {MaterialGrade::kSN400A, "ＳＮ４００Ａ", "SN400A"},
    {MaterialGrade::kSN400B, "ＳＮ４００Ｂ", "SN400B"},
    {MaterialGrade::kSN490C, "ＳＮ４９０Ｃ", "SN490C"},
};

enum class Outline { kNone, kCircle, kSquare, kTriangle, kDiamond, kHexagon };

struct Symbol {
  Outline outline;
  double size;  // circle radius, square side, or radius of the polygon's circle
};

// The symbol of each grade in kGrades order, per set.
using SymbolSet = std::array<Symbol, 6>;
// SN400A is a known grade without an outline here, while set B gives it a hexagon.
constexpr SymbolSet kSetA = {{{Outline::kNone, 0},
                              {Outline::kCircle, 4.725},
                              {Outline::kSquare, 8.01},
                              {Outline::kNone, 0},
                              {Outline::kTriangle, 5.6},
                              {Outline::kDiamond, 4.7256}}};
// Sizes are radii except for the square, whose size is the full side: the circle of 6.5 and the
// square of 13.0 are equally wide.
constexpr SymbolSet kSetB = {{{Outline::kNone, 0},
                              {Outline::kCircle, 6.5},
                              {Outline::kSquare, 13.0},
                              {Outline::kHexagon, 7.5},
                              {Outline::kTriangle, 8.21051825},
                              {Outline::kDiamond, 7.0}}};

void DrawSquare(double x, double y, double a, int colour) {
  const double h = a / 2;
  DrawLine(x - h, y - h, x + h, y - h, 1, colour);
  DrawLine(x + h, y - h, x + h, y + h, 1, colour);
  DrawLine(x + h, y + h, x - h, y + h, 1, colour);
  DrawLine(x - h, y + h, x - h, y - h, 1, colour);
}

// A regular polygon of n vertices on the circle of radius r, the first at `first_deg`.
void DrawPolygon(double x, double y, double r, int n, double first_deg, int colour) {
  // Vertex k stands at first_deg + 360 k / n degrees. The triangle, starting at 90, has its
  // vertices at 90, 210 and 330, so one points along positive y.
  auto vertex_x = [&](int k) {
    return x + r * std::cos((first_deg + 360.0 * k / n) * engine::kPi / 180);
  };
  auto vertex_y = [&](int k) {
    return y + r * std::sin((first_deg + 360.0 * k / n) * engine::kPi / 180);
  };
  for (int k = 0; k < n; ++k) {
    // The remainder leads the last side back to vertex 0 and closes the outline.
    const int next = (k + 1) % n;
    DrawLine(vertex_x(k), vertex_y(k), vertex_x(next), vertex_y(next), 1, colour);
  }
}

int DrawFromSet(const SymbolSet& set, double x, double y, std::string_view material, int colour,
                double s) {
  const MaterialGrade grade = GradeOfMaterial(material);
  // This must come before the lookup: kOther is the first grade, and subtracting one from it would
  // give an index far outside the set.
  if (grade == MaterialGrade::kOther) return 0;
  const Symbol& symbol = set[static_cast<std::size_t>(grade) - 1];
  const double size = symbol.size * s;
  switch (symbol.outline) {
    // Nothing is drawn, yet the result is still 1, which lets the caller tell an unmarked known
    // grade from an unknown one.
    case Outline::kNone:
      break;
    case Outline::kCircle:
      DrawArc(x, y, size, 0, 2 * engine::kPi, 1, colour);
      break;
    case Outline::kSquare:
      DrawSquare(x, y, size, colour);
      break;
    case Outline::kTriangle:
      DrawPolygon(x, y, size, 3, 90, colour);
      break;
    case Outline::kDiamond:
      DrawPolygon(x, y, size, 4, 0, colour);
      break;
    case Outline::kHexagon:
      DrawPolygon(x, y, size, 6, 30, colour);
      break;
  }
  return 1;
}

}  // namespace

// Takes the part after the first colon of either width, or the whole text if there is none, and
// matches it exactly. "PL:SS400" gives kSS400; "PL:SM490AS" gives kOther.
MaterialGrade GradeOfMaterial(std::string_view material) {
  // The separator is looked for in the text as stored, so that characters that merge when
  // widened (half-width voiced kana) cannot move the cut.
  std::size_t cut = material.find(':');
  const std::size_t wide = material.find("：");
  // The earlier separator wins, so in "A：B:SS400" the part is "B:SS400", which matches no grade.
  if (wide != std::string_view::npos && (cut == std::string_view::npos || wide < cut)) {
    // The full-width colon takes several bytes, so the cut moves past its whole length; the
    // half-width one takes a single byte.
    cut = wide + std::string_view("：").size();
  } else if (cut != std::string_view::npos) {
    cut += 1;
  }
  const std::string part = cut == std::string_view::npos
                               ? std::string(material)
                               : platform::Left(material.substr(cut), 255);
  const std::string widened = platform::ToFullWidth(part);
  for (const GradeText& g : kGrades) {
    if (widened == g.wide) return g.grade;
  }
  return MaterialGrade::kOther;
}

// kOther has no row and gives an empty view. The other names view string literals, so they stay
// valid for the whole run.
std::string_view GradeName(MaterialGrade grade) {
  for (const GradeText& g : kGrades) {
    if (g.grade == grade) return g.name;
  }
  return {};
}

// The two factors act only as a product: the circle of 4.725 at scale 10 and factor 0.5 gets
// radius 23.625.
int DrawMaterialSymbolA(double x, double y, std::string_view material, int colour,
                        double drawing_scale, double size_factor) {
  return DrawFromSet(kSetA, x, y, material, colour, drawing_scale * size_factor);
}

int DrawMaterialSymbolB(double x, double y, std::string_view material, int colour,
                        double drawing_scale, double size_factor) {
  return DrawFromSet(kSetB, x, y, material, colour, drawing_scale * size_factor);
}

int DrawMaterialSymbolC(double x, double y, std::string_view material,
                        const std::array<ColumnAnchor, 100>& anchors, double drawing_scale,
                        double size_factor) {
  // Only the colour is taken from anchor 4; the label's style comes from anchor 24.
  const int outline = anchors[4].Colour;
  const ColumnAnchor& label = anchors[24];
  auto draw_label = [&](const char* text) {
    std::string t = text;
    // The label is lowered by half its drawn height: height 6 at scale 10 puts it 30 below y.
    DrawText(x, y - label.Height / 2 * drawing_scale, 0, t, label.Height, label.Width, label.HAlign,
             label.VAlign, label.Colour, drawing_scale);
  };
  // The offset leaves out size_factor, so a smaller factor shrinks the outline about a fixed
  // centre without moving it towards the label.
  const double right = x + 24 * drawing_scale;
  const double size = drawing_scale * size_factor;
  const MaterialGrade grade = GradeOfMaterial(material);
  switch (grade) {
    // SS400 is recognised but unmarked, so it returns before the ※ below.
    case MaterialGrade::kSS400:
      return 1;
    case MaterialGrade::kSM490A:
      DrawArc(x, y, 24 * size, 0, 2 * engine::kPi, 1, outline);
      return 1;
    case MaterialGrade::kSN490B:
    case MaterialGrade::kSN490C:
      draw_label(grade == MaterialGrade::kSN490B ? "N B" : "N C");
      DrawArc(right, y, 24 * size, 0, 2 * engine::kPi, 1, outline);
      return 1;
    case MaterialGrade::kSN400B:
      DrawSquare(right, y, 47 * size, outline);
      draw_label("N B");
      return 1;
    // SN400A has no symbol in this style and is treated like an unknown material: ※ is drawn and 0
    // returned.
    case MaterialGrade::kSN400A:
    case MaterialGrade::kOther:
      break;
  }
  draw_label("※");
  return 0;
}

}  // namespace zelvart
