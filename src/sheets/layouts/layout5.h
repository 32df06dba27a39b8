// The order sheets of layout number 5: the sketch-note sheet of option "1", the check-column table
// of option "2" and the plating-kind table of option "3".
#pragma once

#include <string>

#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {

const OrderSheetStyle& Layout5Option1Style();

// Draws the option-"1" sketch-note sheet: rows in two slot columns a page (plated rows first, an
// empty slot before a mark that does not follow the previous one, two slots for a plate bent at
// 90 degrees), each describing its plate by texts, the material symbol, side notes with arrows,
// processing notes, a hole mark, a plating mark and a bend diagram; a material legend per page.
OrderSheetRun OrderSheet_Layout5_Opt1(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table);

const OrderSheetStyle& Layout5Option2Style();

// Draws the option-"2" table from the base point (x, y) with the given template: one row per part
// group in name order, an empty slot before a mark that does not follow the previous one, the
// quantity or the plate's "R=…,L=…" note, and circles in the check columns.
OrderSheetRun OrderSheet_Layout5_Opt2(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table);

const OrderSheetStyle& Layout5Option3Style();

// Draws the option-"3" table: rows in plating-kind and name order, a new page at every change of
// kind (named at "$メッキ名称" with a circle), row numbers down every page, the material symbol or
// remark, the plate's notes, the size text, a shape circle, the quantity and the check circles.
OrderSheetRun OrderSheet_Layout5_Opt3(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table);

}  // namespace zelvart
