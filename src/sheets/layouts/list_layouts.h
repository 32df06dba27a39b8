// The list order sheets of layout numbers 1, 2 and 3 (layout 3 also serves layout 4 with option
// "3"): the frame's runs with each layout's choices.
#pragma once

#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {

const OrderSheetStyle& Layout1Style();
const OrderSheetStyle& Layout2Style();
const OrderSheetStyle& Layout3Style();

// Each draws its order sheet from the base point (x, y) with the loaded sheet template; layouts 1
// and 2 return their spreadsheet cells in `cells`.
void OrderSheet_Layout1(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells);
void OrderSheet_Layout2(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells);
void OrderSheet_Layout3(double& x, double& y, TallyResult& tally, const SheetSettings& settings);

}  // namespace zelvart
