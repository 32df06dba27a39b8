// The small outline symbols that mark a plate's steel grade in an order sheet's item rows and
// legends, and the grade they are picked by.
#pragma once

#include <array>
#include <string_view>

#include "sheets/frame/template_parameters.h"

namespace zelvart {

// The steel grades the symbols know; kOther is any other material text.
enum class MaterialGrade { kOther, kSS400, kSM490A, kSN490B, kSN400A, kSN400B, kSN490C };

// The grade of a material text: the part after its first ":" or "：" (the whole text when it has
// none; at most 255 characters), in full width, compared exactly with "ＳＳ４００", "ＳＭ４９０Ａ",
// "ＳＮ４９０Ｂ", "ＳＮ４００Ａ", "ＳＮ４００Ｂ" and "ＳＮ４９０Ｃ". Case, blanks and added
// characters prevent a match.
MaterialGrade GradeOfMaterial(std::string_view material);

// The grade's name in half width ("SM490A" ...); empty for kOther.
std::string_view GradeName(MaterialGrade grade);

// The symbol of the material's grade centred on (x, y), in `colour` with line type 1, sized by
// drawing scale × size factor: none for SS400, a circle for SM490A, a square for SN490B, a
// triangle (apex up) for SN400B and a diamond for SN490C. Returns 1 for a known grade (also
// those drawn as nothing), else 0 and draws nothing.
// Set A is the small one of the sketch-note sheet and draws nothing for SN400A.
int DrawMaterialSymbolA(double x, double y, std::string_view material, int colour,
                        double drawing_scale, double size_factor);
// Set B is larger and draws a hexagon (a vertex on top) for SN400A.
int DrawMaterialSymbolB(double x, double y, std::string_view material, int colour,
                        double drawing_scale, double size_factor);

// The large symbols of the plating-kind table, at the reference point (x, y): SM490A a circle
// of 24 centred on it; SN490B and SN490C the label "N B" / "N C" starting at it and a circle of
// 24 centred 24 × drawing scale to its right; SN400B a square of side 47 there and "N B";
// SS400 nothing. Outlines take the colour of column anchor 4, labels the text attributes of
// anchor 24 (drawn half their height below y). Any other material, SN400A included, gets the
// label "※" and 0; the known grades give 1. The size factor scales the circle and square only.
int DrawMaterialSymbolC(double x, double y, std::string_view material,
                        const std::array<ColumnAnchor, 100>& anchors, double drawing_scale,
                        double size_factor);

}  // namespace zelvart
