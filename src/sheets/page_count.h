// Page counts of the sheets before they are drawn: the number of pages of any layout's output
// (sizing the placement preview) and the pages of layout 13, which break at cut-method changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "sheets/row_order.h"
#include "tally/plate_table.h"

namespace zelvart {

// The page kind a layout number and layout option count their pages by (0, 3, 5, 7, 8, 10, 12,
// 52 or 53).
int PageKindOf(int layout_number, const std::string& layout_option);

// The number of pages the output of the settings' layout will have with `rows_per_page` rows per
// page (0 when rows_per_page is below 1). Kind 0 counts part groups; the other kinds walk the
// layout's row order and repeat its page-break rules (material, thickness, plating kind, plated
// rows, blank rows between marks that do not follow each other, two columns per page, double
// rows of bent catalogue shapes).
std::int32_t CountPartListPages(const engine::EngineDocument& doc, const TallyResult& tally,
                                const SheetSettings& settings, std::int32_t rows_per_page);

// Pages of layout 13 for the row order `rows`: a new page every `rows_per_page` rows and whenever
// the cut-method code changes. `page_heights` receives each page's height in drawing units (297
// × s or the tallest plate, plus 530 × s) and `extent` the width of the widest page. Returns the
// page count (0 for no rows or rows_per_page below 1).
std::int32_t PaginateGroups(const TallyResult& tally, const SheetSettings& settings,
                            const RowOrder& rows, std::int32_t rows_per_page, double s,
                            std::vector<double>& page_heights, double& extent);

}  // namespace zelvart
