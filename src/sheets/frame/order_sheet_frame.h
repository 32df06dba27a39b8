// The order-sheet frame shared by the list layouts: a run draws pages copied from the loaded
// sheet template at a base point, one item row per part group with its column texts and a fitted
// sketch of the plate in the figure cell, page totals, the output items, and (for the layouts
// that have one) the spreadsheet cell list. Each layout is a style: the few choices it makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheets/frame/template_parameters.h"
#include "sheets/sheet_settings.h"
#include "sheets/sheet_text.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kSheetDoneMessage[] = "作図完了!!";
inline constexpr char kSheetFileDoneMessage[] =
    "作成完了!!\r\rﾃﾞｽｸﾄｯﾌﾟに切板発注書を作成しました!!";
inline constexpr char kRowsPerPageMissingMessage[] =
    "切板発注書のﾃﾝﾌﾟﾚｰﾄに行数($行数=)がありません!!";
inline constexpr char kSecondStandardFontName[] = "標準ﾌｫﾝﾄ2";
inline constexpr char kGothicFontName[] = "ＭＳ ゴシック";

// The header values of a run (trimmed panel fields).
enum class HeaderField {
  kSupplier,
  kClient,
  kProjectName,
  kSheetDate,  // the date text of the run (see OrderSheetStyle::era_date)
  kAuthor,
  kDetailNumber,
  kDeliveryPlace,
  kWorkZone,
  kPageNumber,  // the page number, from 1
  kJobNumber,
  kFullScaleBy,
  kPersonInCharge,
  kProcessingTeam,
  kStructureName,
  kListNumberAndPage,  // the list number followed by the page number
};

// A template text holding `marker` is replaced as a whole by the value of `field`.
struct Placeholder {
  const char* marker;
  HeaderField field;
};

enum class RowOrderKind { kByGroup, kByFields };
enum class ItemColumns { kList, kCombined };

// The choices of one layout.
struct OrderSheetStyle {
  int layout = 1;
  RowOrderKind row_order = RowOrderKind::kByGroup;
  // A new page also when the material changes; the previous material before the first row.
  bool break_on_material = false;
  std::string first_previous_material;
  bool fills_cells = false;                      // cell list, page-block cells and row pictures
  HeaderField company = HeaderField::kSupplier;  // cells (4, 3) and the page footer cell
  std::string run_font;                          // SheetFontName for the whole run ("" keeps it)
  bool era_date = false;  // yyyy/mm/dd shown as 平成 years (not when run for layout 4)
  std::vector<Placeholder> placeholders;
  bool accepts_wide_dollar = false;  // "＄" opens a placeholder too
  bool widen_replacements = false;
  std::string template_font;  // font of the copied texts ("" = the engine's first font)
  bool keep_run_font_for_template = false;
  bool raise_flagged_texts = false;
  ItemColumns columns = ItemColumns::kList;
  bool skip_ss400 = false;        // no material text for SS400 (layout 1)
  bool bevel_hole_marks = false;  // "○" at anchors 16 and 17 (layout 2)
  bool anchor_colours = false;    // texts in their anchors' colours (layout 3)
  bool colour2_cell = false;      // the colour-2 texts into spreadsheet column 11 (layout 1)
  bool figure_texts = false;      // the plate's texts drawn into the figure cell (layout 2)
  bool processing_marks = false;  // keyword marks at anchors 16, 20, 21, 22 (layout 3)
  HeaderField area_label = HeaderField::kDetailNumber;
};

// The date text of a run: for era dates "yyyy/mm/dd" becomes "平成" (yyyy - 1988) "年" mm "月"
// dd "日"; anything else stays as typed.
std::string SheetDateText(const std::string& trimmed_date, bool era_date);

// The text a template text becomes on page `page` (from 0): unchanged without a dollar sign the
// style accepts, else the value of the first placeholder found, else empty.
std::string FillHeaderPlaceholder(const OrderSheetStyle& style, const SheetSettings& settings,
                                  const std::string& text, std::int32_t page);

// What a run produced.
struct OrderSheetRun {
  bool drawn = false;
  std::int32_t pages = 0;
  std::string print_area_name;
};

// One run of the frame at the base point (x, y) with the template table given; `cells` is
// emptied and filled when the style fills cells. No drawing: nothing happens. No part groups:
// "作図対象のｶﾞｾｯﾄが存在しません!!". A template without a usable "$行数=" is refused with a
// message before anything is drawn.
OrderSheetRun RunOrderSheet(const OrderSheetStyle& style, double x, double y, TallyResult& tally,
                            const SheetSettings& settings, const std::vector<TemplateEntity>& table,
                            CellList& cells);

}  // namespace zelvart
