// The steel-grade mark and legend of the material-mark sheet.
#include "sheets/layouts/material_mark.h"

#include "engine/constants.h"
#include "engine/document.h"
#include "host/drawing_wrappers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

// Draws the grade marks of sheet rows and the legend that explains them from one table.
// MaterialCodeOf turns a material text into a code, and the code indexes kGrades for both
// drawings. DrawMaterialMark returns the code it used, in the form DrawMaterialLegend takes in its
// list. A grade's colour and outline therefore agree between mark and legend.
enum class Outline { kNone, kCircleAroundPl, kCircle, kRectangle };

// One row per code. The material is matched against wide_grade after widening, so that text must
// be written in full width.
struct Grade {
  const char* wide_grade;
  int colour;
  const char* label;
  Outline mark_outline;
  const char* legend;
};

// Indexed by material code; code 0 is none of the grades.
constexpr Grade kGrades[] = {
    {"", 0, "", Outline::kNone, ""},
    {"ＳＳ４００", 7, "", Outline::kNone, "無印=SS400"},
    {"ＳＭ４９０Ａ", 4, "", Outline::kCircleAroundPl, "○印=SM490A"},
    {"ＳＮ４９０Ｂ", 6, "NB", Outline::kCircle, "NB=SN490B"},
    {"ＳＮ４００Ｂ", 3, "NB", Outline::kRectangle, "NB=SN400B"},
    {"ＳＮ４９０Ｃ", 7, "NC", Outline::kCircle, "NC=SN490C"},
    {"ＴＭＣＰ３２５Ｂ", 8, "TB", Outline::kCircle, "TB=TMCP325B"},
    {"ＴＭＣＰ３２５Ｃ", 8, "TC", Outline::kCircle, "TC=TMCP325C"},
};
// This is the highest valid code, not the array's length, which is one more because of code 0. A
// new grade needs both a row above and a higher number here.
constexpr int kCodes = 7;

void DrawCircle(double cx, double cy, double r, int colour) {
  DrawArc(cx, cy, r, 0, 2 * engine::kPi, 1, colour);
}

// The rectangle through its lower-left and upper-right corners, as four lines.
void DrawRectangle(double x1, double y1, double x2, double y2, int colour) {
  DrawLine(x1, y1, x2, y1, 1, colour);
  DrawLine(x2, y1, x2, y2, 1, colour);
  DrawLine(x2, y2, x1, y2, 1, colour);
  DrawLine(x1, y2, x1, y1, 1, colour);
}

std::int32_t DrawStyled(double x, double y, std::string text, const ColumnAnchor& a, int colour,
                        double s) {
  return DrawText(x, y, 0, text, a.Height, a.Width, a.HAlign, a.VAlign, colour, s);
}

}  // namespace

int MaterialCodeOf(const std::string& material) {
  const std::string wide = platform::ToFullWidth(material);
  for (int code = 1; code <= kCodes; ++code) {
    // Containment is enough here, so "PL:SM490A" gives 2. When a text holds several grades, the
    // lowest code wins.
    if (wide.find(kGrades[code].wide_grade) != std::string::npos) return code;
  }
  return 0;
}

int DrawMaterialMark(double x, double y, const std::string& material,
                     const std::array<ColumnAnchor, 100>& anchors, double s) {
  const int code = MaterialCodeOf(material);
  const Grade& g = kGrades[code];
  const ColumnAnchor& a = anchors[38];
  // "PL" is drawn for code 0 too, so an unrecognised material still gets this part of the mark.
  DrawStyled(x - 0.4 * s, y - 2 * s, "PL", a, g.colour, s);
  // Centre of the outline around the label. At s = 1 and (x, y) = (0, 0) it is (0.9, 2), while
  // "PL" stands at (-0.4, -2) and the label at (-0.4, 2).
  const double cx = x + 0.9 * s;
  const double cy = y + 2 * s;
  switch (g.mark_outline) {
    case Outline::kCircleAroundPl:
      DrawCircle(x, y - s, 3 * s, g.colour);
      break;
    case Outline::kCircle:
      DrawCircle(cx, cy, 1.75 * s, g.colour);
      break;
    case Outline::kRectangle:
      DrawRectangle(cx - 1.3 * s, cy - 1.6 * s, cx + 1.3 * s, cy + 1.6 * s, g.colour);
      break;
    case Outline::kNone:
      break;
  }
  DrawStyled(x - 0.4 * s, y + 2 * s, g.label, a, g.colour, s);
  return code;
}

void DrawMaterialLegend(const engine::EngineDocument& doc, double x, double y,
                        const std::vector<int>& codes, const std::array<ColumnAnchor, 100>& anchors,
                        double s) {
  double cx = x;
  double cy = y;
  for (const int code : codes) {
    // The codes come from the caller, so this check also keeps the table index in range.
    if (code < 1 || code > kCodes) continue;
    const Grade& g = kGrades[code];
    const double tx = cx + 3 * s;
    const double ty = cy;
    const std::int32_t id = DrawStyled(tx, ty, g.legend, anchors[39], g.colour, s);
    const engine::EngineElement* text = id != 0 ? doc.PeekElement(id) : nullptr;
    // Without the drawn text there is no end to continue from: the line ends here.
    if (text == nullptr) return;
    // The next entry starts from this end point: at s = 1, a text ending at x = 20 puts the next
    // one at 23.
    const engine::EngineElement end = text->Vertex(2);
    cx = end.X();
    cy = end.Y();
    // The outline lies over the start of the text just drawn. Rectangle and circle share the
    // centre (tx + 4.5 s, ty + 2 s). SM490A has neither, as its legend text already carries the ○.
    if (g.mark_outline == Outline::kRectangle) {
      DrawRectangle(tx + 3 * s, ty, tx + 6 * s, ty + 4 * s, g.colour);
    } else if (g.mark_outline == Outline::kCircle) {
      DrawCircle(tx + 4.5 * s, ty + 2 * s, 2 * s, g.colour);
    }
  }
}

}  // namespace zelvart
