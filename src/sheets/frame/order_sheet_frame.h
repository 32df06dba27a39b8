// The order-sheet frame shared by the list layouts: a run draws pages copied from the loaded
// sheet template at a base point, one item row per part group with its column texts and a fitted
// sketch of the plate in the figure cell, page totals, the output items, and (for the layouts
// that have one) the spreadsheet cell list. Each layout is a style: the few choices it makes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sheets/frame/template_parameters.h"
#include "sheets/sheet_settings.h"
#include "sheets/sheet_text.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kSheetDoneMessage[] = "作図完了!!";
inline constexpr char kSheetFileDoneMessage[] =
    "作成完了!!\r\rﾃﾞｽｸﾄｯﾌﾟに切板発注書を作成しました!!";
inline constexpr char kSpreadsheetRowsMessage[] =
    "切板発注書のﾃﾝﾌﾟﾚｰﾄの行数($行数=)がｴｸｾﾙの行数を超えています!!";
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
  kProjectNumber,
  kMemberPosition,
  kInspection,
  kJobNumber2,
  kNone,  // no value: the text vanishes (a placeholder a layout only locates)
};

// How a placeholder's marker is compared with a template text: found anywhere in it, or the
// whole text; the text as stored or converted to half-width characters first.
enum class PlaceholderMatch { kContains, kEquals };
enum class PlaceholderText { kStored, kHalfWidth };

// A template text matching `marker` is replaced as a whole by the value of `field` on its page.
struct Placeholder {
  const char* marker;
  HeaderField field;
  PlaceholderMatch match = PlaceholderMatch::kContains;
  PlaceholderText text = PlaceholderText::kStored;
};

enum class RowOrderKind { kByGroup, kByFields, kByName };
enum class ItemColumns { kList, kCombined };

// The font the copied template texts are drawn in: the run's font as it stands, the engine's
// first font (SheetFontName emptied before each text), or `template_font` (emptied after each).
enum class TemplateFont { kRunFont, kEngineFirst, kNamed };

// A processing mark: "○" at `anchor` when a plate's text holds one of the keywords of the list.
struct KeywordMark {
  std::vector<std::string> SheetSettings::*keywords;
  int anchor;
};

// The key whose change begins a new page (besides a full page).
using PageKeyOf = std::string (*)(const PlateRecord& plate);
std::string MaterialPageKey(const PlateRecord& plate);

// The choices of one layout.
struct OrderSheetStyle {
  int layout = 1;
  RowOrderKind row_order = RowOrderKind::kByGroup;
  // Pages: every RowsPerPage rows of the row order, or (with a key) when the key changes or the
  // page is full; `first_page_key` stands for the key before the first row.
  PageKeyOf page_key = nullptr;
  std::string first_page_key;
  DollarGate parameter_gate = DollarGate::kStored;  // which "$" the parameter scan accepts
  bool fills_cells = false;                         // cell list, page-block cells and row pictures
  // Item rows a page block of the spreadsheet holds: above it, a run for the spreadsheet warns.
  std::int32_t spreadsheet_rows = 18;
  bool page_block_date_as_shown = false;  // cell (24k + 26, 13): the date as shown, not typed
  HeaderField company = HeaderField::kSupplier;  // cells (4, 3) and the page footer cell
  std::string run_font;                          // SheetFontName for the whole run ("" keeps it)
  bool era_date = false;  // yyyy/mm/dd shown as era years (not when run for layout 4)
  // Template copy: placeholders (the first match wins), the dollar signs that open one, whether
  // the replacement is widened, the font of the copied texts and the rise of flagged texts.
  std::vector<Placeholder> placeholders;
  bool accepts_wide_dollar = false;  // "＄" opens a placeholder too
  bool widen_replacements = false;
  TemplateFont template_font_rule = TemplateFont::kEngineFirst;
  std::string template_font;         // with TemplateFont::kNamed
  bool raise_flagged_texts = false;  // format-flagged texts raised 0.75 S a character
  ItemColumns columns = ItemColumns::kList;
  bool skip_ss400 = false;        // no material text for SS400 (layout 1)
  bool bevel_hole_marks = false;  // "○" at anchors 16 and 17 (layout 2)
  bool anchor_colours = false;    // texts in their anchors' colours (layout 3)
  bool colour2_cell = false;      // the colour-2 texts into spreadsheet column 11 (layout 1)
  bool figure_texts = false;      // the plate's texts drawn into the figure cell (layout 2)
  std::vector<KeywordMark> keyword_marks;  // processing marks from the plate's other texts
  // Figure cell: the margin kept free on each side (template units) and the outline colour
  // (none: the panel's outline colour when it is in use, else 0).
  double figure_margin = 1;
  std::optional<int> outline_colour;
  // Print area: its label, whether the sheet sizes are given less "$余白=", its point's colour.
  HeaderField area_label = HeaderField::kDetailNumber;
  bool print_area_less_margin = false;
  int print_area_colour = 3;
  bool page_totals = true;        // the weight total at anchor 11 of each page
  bool file_done_message = true;  // with "ｴｸｾﾙ" in the target the end message names the file
  // Copied template texts holding one of these are drawn in the engine's first font.
  std::vector<std::string> engine_font_texts;
};

// One item row as the frame hands it to a layout that draws its own columns.
struct SheetRow {
  std::int32_t plate = 0;        // the representative plate of the row's part group
  std::int64_t quantity = 0;     // the total over the group
  std::int32_t page = 0;         // from 0
  std::int32_t row_on_page = 0;  // from 0
  double origin_x = 0, origin_y = 0;
  double scale = 1;
  const TemplateParameters* params = nullptr;
  // The point of column anchor n on this row.
  double X(int n) const;
  double Y(int n) const;
};

// Calls a layout makes on the run's elements as they are drawn.
struct OrderSheetHooks {
  std::function<void(std::int32_t line_id)> on_template_line;  // a template line was drawn
  // The template text at `index` of the table matched `placeholder`; its value is about to be
  // drawn at (x, y) on the page.
  std::function<void(const Placeholder& placeholder, std::size_t index, double x, double y)>
      on_placeholder;
  // The value of a placeholder on page `page` (from 0); none: the frame's value.
  std::function<std::optional<std::string>(const Placeholder& placeholder, std::int32_t page)>
      placeholder_value;
  // Draws a row's columns in place of the frame's columns, figure cell and sketch.
  std::function<void(const SheetRow& row)> draw_row;
  // A page is complete (the next begins or the last row is drawn); `row` has its origin.
  std::function<void(const SheetRow& page)> on_page_end;
  // A page is about to begin with the row given (its origin is not placed yet).
  std::function<void(const SheetRow& first)> on_page_begin;
  // Where page `page` (from 0) lies for the base point (x, y), in place of the page direction.
  std::function<std::pair<double, double>(std::int32_t page, double x, double y)> page_origin;
};

// The date text of a run: for era dates "yyyy/mm/dd" becomes the era name and year, then mm
// "月" dd "日": 令和 (yyyy - 2018) from 2019/05/01, 平成 (yyyy - 1988) from 1989/01/08 to
// 2019/04/30; anything else (other dates, other forms) stays as typed.
std::string SheetDateText(const std::string& trimmed_date, bool era_date);

// The first placeholder of the style that `text` matches; null for none.
const Placeholder* MatchPlaceholder(const OrderSheetStyle& style, const std::string& text);

// The text a template text becomes on page `page` (from 0): unchanged without a dollar sign the
// style accepts, else the value of the first placeholder matched, else empty.
std::string FillHeaderPlaceholder(const OrderSheetStyle& style, const SheetSettings& settings,
                                  const std::string& text, std::int32_t page);

// What a run produced.
struct OrderSheetRun {
  bool drawn = false;
  std::int32_t pages = 0;
  std::string print_area_name;
};

// The whole value of a numeric running number (the panel's RunningNumber), held far inside 64
// bits; none for any other text.
std::optional<std::int64_t> RunningNumberValue(const std::string& running_number);
// What a run writes back as the running number: its last list number + 1, when the run drew a
// sheet and the number fits in 32 bits.
std::optional<std::string> NextRunningNumber(const OrderSheetRun& run,
                                             std::int64_t last_list_number);

// One run of the frame at the base point (x, y) with the template table given; `cells` is
// emptied and filled when the style fills cells. No drawing: nothing happens. No part groups:
// "作図対象のｶﾞｾｯﾄが存在しません!!". A template without a usable "$行数=" is refused with a
// message before anything is drawn. A row order naming no part group is refused like no groups.
// A run for the spreadsheet whose pages hold more rows than a
// page block warns once before it draws. If drawing fails midway, the run's groups are closed,
// the block number is used up and the font and text style are restored.
OrderSheetRun RunOrderSheet(const OrderSheetStyle& style, double x, double y, TallyResult& tally,
                            const SheetSettings& settings, const std::vector<TemplateEntity>& table,
                            CellList& cells, const OrderSheetHooks& hooks = {});

}  // namespace zelvart
