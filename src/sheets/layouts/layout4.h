// The numbered order sheets of layout number 4 (options "1", "2", "4", "5", "6" and "7"): the
// frame's runs with measure-only rows and processing marks in fixed columns (option "7": pages by
// material with page and grand totals and a CSV table), and the pieces the options share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {

// The style of a layout-4 option ("1", "2", "4", "5", "6" or "7"); null for another option.
// Option "7" draws its marks and totals through the hooks of RunLayout4Option7.
const OrderSheetStyle* Layout4Style(const std::string& option);

// Option "7" from the base point (x, y) with the template table given: pages by material, the
// weight and count totals of each page at anchors 26 and 25, the run's weight total at anchor 27
// of every page, the CSV table item; no cells.
OrderSheetRun RunLayout4Option7(double x, double y, TallyResult& tally,
                                const SheetSettings& settings, const SheetTemplate& table);

// The skeleton every numbered layout-4 sheet shares: rows by part name, pages numbered from the
// running number, cells with the company (supplier) value and 20 item rows a page block, texts in
// their anchors' colours, the print area labelled with the detail number and sized less the
// margin. The caller adds its placeholders and its row writer.
OrderSheetStyle Layout4BaseStyle();

// Draws the option's order sheet from the base point (x, y) with the loaded sheet template and
// fills `cells` (option "7" leaves them as they are); returns the running number the next sheet
// starts from (none when nothing was drawn).
std::optional<std::int32_t> OrderSheet_Layout4(const std::string& option, double& x, double& y,
                                               TallyResult& tally, const SheetSettings& settings,
                                               CellList& cells);

// --- pieces shared by the layout-4 options ---------------------------------------------------

// The sheet number of page `page` (from 0): the first sheet number plus the page.
std::int64_t SheetNumberOf(const SheetSettings& settings, std::int32_t page);
// The detail number (trimmed), "-" and the page's sheet number.
std::string DetailAndSheetNumber(const SheetSettings& settings, std::int32_t page);

// The year, month and day of the sheet: the first three digit runs of the trimmed sheet date as
// whole numbers, else today's date.
struct SheetDay {
  std::int64_t year = 0, month = 0, day = 0;
};
SheetDay SheetDayOf(const SheetSettings& settings, const platform::Clock& clock);
// Placeholder values "$年", "$月", "$日" (from the current clock).
std::string SheetYearValue(const SheetSettings& settings, std::int32_t page);
std::string SheetMonthValue(const SheetSettings& settings, std::int32_t page);
std::string SheetDayValue(const SheetSettings& settings, std::int32_t page);

// The date of the sheet as era year, month and day "Y.M.D": the digit runs of the trimmed date as
// typed (else today, month and day with two digits); a year 2019 reads "31" up to 2019/04/30 and
// "01" after it (judged by the typed date when it was read, else by the clock), a later year of
// at most four digits the era year with two digits, any other year as typed.
std::string EraDate(const std::string& trimmed_date, const platform::Clock& clock);

// The thickness label's prefix (see MarkPrefix) less its last character when it has more than
// one: "PL-12" -> "PL", "PL12" -> "P", "P12" -> "P".
std::string ThicknessPrefix(std::string_view label);

// Material letters and number, split at the first digit: "SS400" -> "SS", "400".
struct MaterialParts {
  std::string letters, number;
};
MaterialParts SplitMaterial(const std::string& material);

// Whether a hole text marks holes: the first hole keyword the widened text holds decides, and a
// number of 69 or more written just before or just after it makes the hole too large to mark.
// Null when no hole keyword is in the text.
std::optional<bool> HoleMarkOf(const KeywordMatcher& holes, std::string_view text);

// Whether a mark may go to the row anchor position of `anchor`: true (and the position is taken)
// unless a mark of the run already lies at the same position rounded to whole units.
bool TakeMarkPosition(ItemRow& row, int anchor);

}  // namespace zelvart
