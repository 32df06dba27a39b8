// The order sheets of layout number 5: the check-column table of option "2".
#pragma once

#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {

const OrderSheetStyle& Layout5Option2Style();

// Draws the option-"2" table from the base point (x, y) with the given template: one row per part
// group in name order, an empty slot before a mark that does not follow the previous one, the
// quantity or the plate's "R=…,L=…" note, and circles in the check columns.
OrderSheetRun OrderSheet_Layout5_Opt2(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings,
                                      const std::vector<TemplateEntity>& table);

}  // namespace zelvart
