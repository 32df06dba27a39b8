// The material-mark order sheet of layout number 12: rows with a steel-grade mark, hole, cross
// and bevel marks and notes, a legend of the marks under every page, an era-year date and list
// numbers counted on from the running number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/frame/panel_write_back.h"

namespace zelvart {

const OrderSheetStyle& Layout12Style();

// The sheet's date: "１　　　" then the year less 2018, "年　", month, "月　", day, "日", the three
// numbers as typed in `date`; with fewer than three numbers, `today` (month and day two digits).
std::string Layout12DateText(const std::string& date, const platform::LocalDateTime& today);

// The list number of page `page` (from 0): the running number's whole value plus the page when
// the running number is numeric, else the page plus 1.
std::int64_t Layout12ListNumber(const std::string& running_number, std::int32_t page);

// Whether a text names a diameter of 35 to 999: such a whole number written just before "φ".
bool NamesLargeDiameter(const std::string& text);

// Draws the sheet from the base point (x, y) with the loaded template; the next list number goes
// to `write_back.running_number` when a sheet was drawn and it fits in 32 bits.
void OrderSheet_Layout12(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back);

// As above with the template given (tests, benchmarks).
OrderSheetRun RunLayout12(double x, double y, TallyResult& tally, const SheetSettings& settings,
                          const SheetTemplate& table, PanelWriteBack& write_back);

}  // namespace zelvart
