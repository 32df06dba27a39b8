// The sketch order sheet of layout number 7: two sheet columns a page, a catalogue sketch per
// marked plate with its notes, top marker and side labels, and a material legend per page.
#pragma once

#include <string>

#include "sheets/frame/order_sheet_frame.h"
#include "sheets/layouts/material_legend.h"
#include "sheets/sketch/shape_classification.h"

namespace zelvart {

const OrderSheetStyle& Layout7Style();

// The legend line of each grade on this sheet (the symbol is drawn beside it).
extern const LegendLines kLayout7LegendLines;

// Draws the sketch sheet from the base point (x, y) with the given template: one row per part
// group, plated groups first, gap rows between marks that do not follow each other, rows in two
// sheet columns a page, a new page after the plated rows, a legend of the page's materials.
OrderSheetRun OrderSheet_Layout7(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings, const SheetTemplate& table);

// The top marker: "天" and a one-barbed arrow beside the sketch centred at (bx, by), on the side
// the plate's "天" text at `top_angle` degrees selects.
void DrawTopMarker(double bx, double by, double s, double top_angle);

// The side labels of a sketch centred at (bx, by): each label at its place in the 25 × 8 sketch
// box with its leader (letters Ａ..Ｈ; other labels have none).
void DrawSketchLabels(double bx, double by, double s, const std::vector<PlateLabel>& labels);

}  // namespace zelvart
