// The order sheet of layout number 11: a column per drawing-number key of the count texts, each
// row's pieces per key and their sum, processing letters, hole kinds and notes, a CSV table item
// and the spreadsheet cell list.
#pragma once

#include <string>
#include <vector>

#include "panel/template_loader.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/frame/panel_write_back.h"

namespace zelvart {

inline constexpr char kNoCountTextsMessage[] = "図番文字が存在しません!!          ";
inline constexpr char kTooManyHoleKindsMessage[] = "孔種類数が制限値を超えました!!          ";

const OrderSheetStyle& Layout11Style();

// What a layout-11 run leaves besides the drawing.
struct Layout11Run {
  OrderSheetRun sheet;
  std::string csv_table_name;  // "" when the run drew nothing
};

// One run with the template table given and the count texts `count_text_ids`; `cells` receives
// the cell list and `write_back` the next running number when the run draws.
Layout11Run RunLayout11(double x, double y, TallyResult& tally, const SheetSettings& settings,
                        const SheetTemplate& table, const std::vector<std::int32_t>& count_text_ids,
                        CellList& cells, PanelWriteBack& write_back);

// The generator the output dispatcher calls, with the loaded template and the tally's count texts.
void OrderSheet_Layout11(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         CellList& cells, PanelWriteBack& write_back);

}  // namespace zelvart
