// The cut-method order sheet of layout number 13: rows grouped into sections by cut method, one
// list number per section, pages stacked downwards on the layer "M2-0", and every plate drawn at
// full size in a strip right of its page on the layer "M2-1" with its name under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheets/frame/order_sheet_frame.h"
#include "sheets/frame/panel_write_back.h"

namespace zelvart {

inline constexpr char kSheetLayer[] = "M2-0";
inline constexpr char kStripLayer[] = "M2-1";

const OrderSheetStyle& Layout13Style();

// The notes of a row: "くり抜き有り" once when the plate holds an element in the cut-out colour
// (`cutout_colour` 0: none counts), then its inner texts in full width: "曲げ" gives
// "曲げ加工有り" and "°" gives "開先有り" (each once); other texts are copied once.
std::string Layout13Notes(const engine::EngineDocument& doc, const PlateRecord& plate,
                          int cutout_colour);

// Draws the sheet from the base point (x, y) with the loaded template; the next list number goes
// to `write_back.running_number` when a sheet was drawn and it fits in 32 bits.
void OrderSheet_Layout13(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back);

// As above with the template given (tests, benchmarks).
OrderSheetRun RunLayout13(double x, double y, TallyResult& tally, const SheetSettings& settings,
                          const SheetTemplate& table, PanelWriteBack& write_back);

}  // namespace zelvart
