// The order sheet of layout number 10: layout 3's list with processing columns, a note column,
// page totals of count, weight and NET weight, and a CSV table item.
#pragma once

#include <string>
#include <vector>

#include "panel/template_loader.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/frame/panel_write_back.h"

namespace zelvart {

// Layout 3's style with layout 10's differences; pages break at a change of material only when
// the panel sorts by material.
OrderSheetStyle Layout10Style(const SheetSettings& settings);

// What a layout-10 run leaves besides the drawing.
struct Layout10Run {
  OrderSheetRun sheet;
  std::string csv_table_name;  // the CSV table item's name ("" when the run drew nothing)
};

// One run with the template table given; the new list number goes to `write_back` when the list
// number box holds a number.
Layout10Run RunLayout10(double x, double y, TallyResult& tally, const SheetSettings& settings,
                        const SheetTemplate& table, PanelWriteBack& write_back);

// The generator the output dispatcher calls, with the loaded sheet template.
void OrderSheet_Layout10(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back);

}  // namespace zelvart
