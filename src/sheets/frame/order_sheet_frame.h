// The order-sheet frame shared by the list layouts: a run draws pages copied from the loaded
// sheet template at a base point, one item row per part group with its column texts and a fitted
// sketch of the plate in the figure cell, page totals, the output items, and (for the layouts
// that have one) the spreadsheet cell list. Each layout is a style: the few choices it makes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <set>

#include "panel/sheet_settings.h"
#include "sheets/frame/template_parameters.h"
#include "sheets/row_order.h"
#include "sheets/sheet_text.h"
#include "tally/plate_table.h"

namespace zelvart {
namespace engine {
class EngineDocument;
}

inline constexpr char kSheetDoneMessage[] = "作図完了!!";
inline constexpr char kSheetFileDoneMessage[] =
    "作成完了!!\r\rﾃﾞｽｸﾄｯﾌﾟに切板発注書を作成しました!!";
inline constexpr char kSpreadsheetRowsMessage[] =
    "切板発注書のﾃﾝﾌﾟﾚｰﾄの行数($行数=)がｴｸｾﾙの行数を超えています!!";
inline constexpr char kSecondStandardFontName[] = "標準ﾌｫﾝﾄ2";
inline constexpr char kGothicFontName[] = "ＭＳ ゴシック";
inline constexpr char kRunningNumberMessage[] = "通し番号が不正です!!";
// Ends the box of a run's row pictures that could not be written, before the rows (spreadsheet
// rows, a run of them as "30～40"): the data file names no picture for them.
inline constexpr char kRowsWithoutPictureMessage[] = "図を書き込めなかったｴｸｾﾙの行: ";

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
  kSheetDateAsTyped,   // the date box exactly as typed, blanks kept
  kOrderer,
  kPrimeContractor,
  kWorkArea,
  kListNumberCounted,  // a numeric list number plus the page index, else followed by the page
  kInspection,
  kCompanyName,
  kEngineeringStaff,
  kProjectCode,
  kProcurement,
  kDistribution,
  kDetailAndRunningNumber,  // the detail number, "-" and the page's running number
  kTextAsWritten,           // the template text itself, drawn as it stands
  kItemTitle,
  kFabricationPlace,
  kFloorCount,
  kListNumber2,         // the second list number as typed
  kListNumber2Counted,  // the second list number counted on by the page number (from 0)
  kOrderDate,           // the sheet date as "yyyy年mm月dd日" when it is a date
  kCreationDate,        // "作成", three blanks and the date as "yyyy年 mm月 dd日"
  kHeadSymbol,
  kWorkZone2,
  kLot,
  kOrderSheetNumberCounted,  // the order sheet number counted on by the page number (from 0)
  kHeadAndSheetNumber,       // the head symbol, "-" and the order sheet number
  kProjectNumber,
  kMemberPosition,
  kJobNumber2,
  kNone,  // no value: the text vanishes (a placeholder a layout only locates)
};

// How a placeholder's marker is compared with a template text: found anywhere in it, the whole
// text, or found together with `second` anywhere in it (in either order); the text as stored or
// converted to half-width characters first.
enum class PlaceholderMatch { kContains, kEquals, kBothParts };
enum class PlaceholderText { kStored, kHalfWidth };

// A value a layout computes for a placeholder from the panel and the page (from 0).
using PlaceholderValue = std::string (*)(const SheetSettings& settings, std::int32_t page);

// A template text matching `marker` is replaced as a whole by the value of `field` (or, when set,
// of `value`) on its page.
struct Placeholder {
  const char* marker;
  HeaderField field;
  PlaceholderMatch match = PlaceholderMatch::kContains;
  PlaceholderText text = PlaceholderText::kStored;
  PlaceholderValue value = nullptr;
  const char* second = nullptr;  // with PlaceholderMatch::kBothParts
};

// kWithPrefix: plated rows first, by part name (the plated list is the layout's to read again).
enum class RowOrderKind { kByGroup, kByFields, kByMaterial, kByName, kWithPrefix };
// The frame's item columns: the list, the combined size column, or none (the layout's row hook
// draws the row).
enum class ItemColumns { kList, kCombined, kNone };

// The font the copied template texts are drawn in: the run's font as it stands, the engine's
// first font (SheetFontName emptied before each text), or `template_font` (emptied after each).
enum class TemplateFont { kRunFont, kEngineFirst, kNamed };

// A processing mark: "○" at `anchor` when a plate's text holds one of the keywords of the list.
struct KeywordMark {
  std::vector<std::string> SheetSettings::*keywords;
  int anchor;
};

struct ItemRow;
// Draws one item row of a layout whose rows only measure the plate: the frame draws no sketch,
// no row picture and no page total for it.
using ItemRowWriter = void (*)(ItemRow& row);

// The texts of a combined item row as drawn; count and weights empty without a count.
struct CombinedRowTexts {
  std::string mark, material, count, weight, net_weight;
};

// A combined row as a layout's own column writer sees it (see CombinedRow::columns).
struct CombinedColumns {
  const PlateRecord& plate;
  std::int64_t quantity;
  const CombinedRowTexts& texts;  // mark, material and count widened, weights as written
  const SheetSettings& settings;
  int thickness_width;  // characters of the widest thickness among the run's plates
  double count_shift;   // the count's shift along x (a count of 100 or more moves left)
  std::function<void(int anchor, const std::string& text, double dx)> draw;  // on this row
};
using CombinedColumnsWriter = void (*)(const CombinedColumns& row);

// The anchor of the shape mark "○" of a plate that fills its enclosing rectangle (`rectangle`)
// or not; none: no mark.
using ShapeMarkAnchor = std::optional<int> (*)(bool rectangle);

// The combined item row (size, shape circles, count, weight): the order of the two sides in the
// size text, whether the count's shift left is scaled, the weight's font, the anchor of the NET
// weight (none: not drawn) and a layout's own shape mark (none: 19 for a rectangle, else 18).
struct CombinedRow {
  bool long_side_first = false;
  bool count_shift_scaled = false;
  std::string weight_font = kSecondStandardFontName;
  std::optional<int> net_weight_anchor;
  std::string count_unit = "枚";  // written after the count
  // The layout's own columns, drawn in the row font in place of the size, shape, count and weight
  // columns (none: those); the row still adds to the page totals and the CSV table.
  CombinedColumnsWriter columns = nullptr;
  ShapeMarkAnchor shape_mark = nullptr;
};

// The fit of a row's figure cell: the sketch turned by `angle` about its centre, scaled by
// `scale` and centred on the cell's centre.
struct FigureCellFit {
  double angle = 0, scale = 0;
  double sketch_cx = 0, sketch_cy = 0, cell_cx = 0, cell_cy = 0;
};

// A text of the plate as a layout's figure-cell writer sees it.
struct FigureCellText {
  engine::EngineDocument& doc;
  std::int32_t id;  // the text element
  const PlateRecord& plate;
  const FigureCellFit& fit;
  double scale;  // drawing units per template unit
};

// The colour-2 texts of a list row: the first at anchor 9, the latest further one at anchor 10.
struct RowNotes {
  std::string anchor9, anchor10;
};

// A list row's column writer as a layout's row rules see it: draws `text` at column anchor n of
// the row.
using ColumnDraw = std::function<void(int anchor, const std::string& text)>;

// A layout's own rules for the list row (ItemColumns::kList and the inner texts); each null one
// leaves the frame's row as it stands.
struct ListRowRules {
  bool (*material_shown)(const PlateRecord& plate) = nullptr;  // null: always
  void (*marks)(const PlateRecord& plate, const ColumnDraw& draw) = nullptr;
  void (*notes_cells)(const RowNotes& notes, std::int32_t spreadsheet_row,
                      CellList& cells) = nullptr;
  void (*figure_text)(const FigureCellText& text) = nullptr;  // with a usable fit
};

// Several notes of one row as one text, joined by a full-width space.
std::string JoinedNotes(const std::vector<std::string>& notes);

// The key whose change begins a new page (besides a full page).
using PageKeyOf = std::string (*)(const PlateRecord& plate);
std::string MaterialPageKey(const PlateRecord& plate);

// The text padded on the left with spaces to `width` characters; a longer text stays whole.
std::string FixedWidth(const std::string& text, std::size_t width);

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
  // With TemplateFont::kNamed, the copied template texts (as stored, and as drawn) for which
  // `engine_font_text` says so are drawn in the engine's first font (none: all in the named
  // font); `flag_texts`: format-flagged texts drawn flagged where they stand.
  bool (*engine_font_text)(const std::string& stored, const std::string& drawn) = nullptr;
  bool flag_texts = false;
  TemplateFont template_font_rule = TemplateFont::kEngineFirst;
  std::string template_font;               // with TemplateFont::kNamed
  std::string flagged_template_font;       // with kNamed, of format-flagged texts ("": the same)
  bool raise_flagged_texts = false;        // format-flagged texts raised 0.75 S a character
  std::vector<std::string> omitted_texts;  // template texts reading exactly one of these vanish
  ItemColumns columns = ItemColumns::kList;
  CombinedRow combined;  // with ItemColumns::kCombined
  // The column texts in their anchors' colours (else colour 7).
  bool anchor_colours = false;
  // A layout's own rules for the list row (none: the frame's row as it stands): whether the
  // material text is drawn, the marks it adds after the row's columns, the spreadsheet cells of
  // the plate's colour-2 texts, each of the plate's texts in the figure cell, and the font of
  // the page total ("": the run's font).
  ListRowRules list_row;
  std::string page_total_font;
  // Processing marks from the plate's texts; its colour-2 texts go to anchors 9 and 10 instead.
  std::vector<KeywordMark> keyword_marks;
  // Combined columns: the size text gives the long side first with the thickness as it is (else
  // the short side first, the thickness rounded); the font of the row's texts and marks, set
  // again after the weight (none: the weight's font stays).
  bool size_long_side_first = false;
  std::string row_font = kGothicFontName;
  // The CSV table item: a head of the project name and the `csv_date` value, then a line per row
  // (name, material, thickness, sides, count, weight) and a total line per page.
  bool csv_table = false;
  HeaderField csv_date = HeaderField::kSheetDate;
  // Figure cell: the margin kept free on each side (template units) and the outline colour
  // (none: the panel's outline colour when it is in use, else 0).
  double figure_margin = 1;
  bool figure_cell = true;  // false: no sketch is fitted or drawn (rows drawn by the layout)
  std::optional<int> outline_colour;
  int (*plate_outline_colour)(const PlateRecord& plate) = nullptr;  // a layout's own, per plate
  // Print area: its label, whether the sheet sizes are given less "$余白=", its point's colour.
  HeaderField area_label = HeaderField::kDetailNumber;
  bool print_area_less_margin = false;
  int print_area_colour = 3;
  // Rows drawn by the layout alone (see ItemRowWriter); null: the list rows with their sketch.
  ItemRowWriter row_writer = nullptr;
  // Pages numbered on from the panel's running number (see FirstSheetNumber); the run returns
  // the number the next sheet starts from.
  bool numbered_sheets = false;
  // The end message names the file written when the target holds "ｴｸｾﾙ" (else "作図完了!!").
  bool end_message_names_file = true;
  bool page_totals = true;  // the weight total at anchor 11 of each page
  // The column anchors the layout's own row code draws at, besides the frame's item columns (see
  // RowAnchors).
  std::vector<int> row_anchors;
  // The numbers the layout's own row code takes from the template (see RowParameters): the
  // template checks look at these before the first row, so a number the rows read and this
  // leaves out is read unchecked (TakeUncheckedTemplateReads).
  std::vector<RowParameter> row_parameters;
};

// The column anchors the rows of `style` are drawn at: the frame's item columns, the processing
// marks and the layout's own. A template holding none of them cannot show a row.
std::vector<int> RowAnchors(const OrderSheetStyle& style);

// The numbers the rows of `style` take from the template: the layout's own, and the figure
// cell's size where the frame fits sketches into it (above the margin kept free on both sides).
std::vector<RowParameter> RowParameters(const OrderSheetStyle& style);

// Whether `sheet` (with `params` read from it) can carry the rows of `style` (CheckTemplateRows
// with its row anchors), give the run's print area item its page size (PrintAreaSizesFault:
// every order sheet writes one; PrintAreaFrameFault where the margin is taken off) and give the
// rows their numbers (RowParametersFault with RowParameters); one box ("ｴﾗｰ") says why not.
// Nothing is drawn before it.
bool CheckSheetTemplate(const OrderSheetStyle& style, const TemplateParameters& params,
                        const SheetTemplate& sheet);

// One item row handed to a layout's row writer, with the run state it may use.
struct ItemRow {
  const PlateRecord& plate;
  std::int32_t representative;  // the plate's index in the plate table
  std::int64_t quantity;        // over the row's part group
  std::int32_t page;            // from 0
  std::int32_t row_on_page;     // from 0
  std::int32_t cell_row;        // the row's spreadsheet row
  double origin_x, origin_y;    // the page's origin
  double scale;                 // drawing units per template unit
  const TemplateParameters& params;
  const SheetSettings& settings;
  const TallyResult& tally;
  engine::EngineDocument& doc;
  CellList& cells;
  const std::string& block;  // the run's output block name
  // Rounded positions of the marks drawn so far in the run.
  std::set<std::pair<double, double>>& drawn_marks;

  // The position of column anchor n in this row (in the page's first row with `first_row`).
  double AnchorX(int n) const;
  double AnchorY(int n, bool first_row = false) const;
  // Draws `text` at column anchor n of the row in the anchor's height, alignment and colour;
  // returns the text.
  std::string Text(int n, std::string text) const;
};

// What a page's rows added up to (rows with a count only; weights rounded per row).
struct PageTotals {
  std::int64_t count = 0;
  double weight = 0;
  double net_weight = 0;
};

// A row as a layout's hook sees it, after its columns and the figure cell's outline are drawn.
struct OrderSheetRowView {
  const PlateRecord& plate;
  std::int64_t quantity;
  const CombinedRowTexts& texts;
  std::function<void(int anchor, const std::string& text)> draw;  // at the anchor on this row
  // The same in the font given (SheetFontName as the drawing wrappers read it), narrowed (never
  // lowered) to stay inside the anchor's cell.
  std::function<void(int anchor, const std::string& text, const std::string& font)> draw_fitted;
};

// A finished page's totals line as a layout's hook sees it.
struct OrderSheetPageView {
  const PageTotals& totals;
  double total_x, total_y;  // the totals point: anchor 11 one slot below the page's last row
  double origin_x, origin_y;
  double scale;
  const TemplateParameters& params;
};

// A page just set up (its template copied) as a layout's hook sees it.
struct OrderSheetPageStart {
  std::int32_t page;  // from 0
  double origin_x, origin_y;
  double scale;
  const TemplateParameters& params;
};

// Where a layout's own page rule puts a row: whether it begins a page, and its slot on the page.
struct RowPlace {
  bool new_page = false;
  std::int32_t slot = 0;
  std::int32_t column = 0;  // the sheet column, shifted right by "$列幅=" × s a column
};

// A layout's page rule: where the next row of the order goes.
using RowPlacer =
    std::function<RowPlace(const PlateRecord& representative, std::int32_t rows_per_page)>;

// What a layout's own row drawing is handed: the row's plates, the sheet geometry and the row's
// place on the page.
struct SheetRow {
  const TallyResult& tally;
  std::int32_t representative = 0;
  const std::vector<std::int32_t>& members;
  std::int64_t quantity = 0;
  const TemplateParameters& params;
  double s = 1;  // drawing scale
  double origin_x = 0, origin_y = 0;
  std::int32_t slot = 0;
  std::int32_t page = 0;  // from 0

  const PlateRecord& Plate() const {
    return tally.PlateTable[static_cast<std::size_t>(representative)];
  }
  const ColumnAnchor& Anchor(int n) const { return params.Anchors[static_cast<std::size_t>(n)]; }
  // The point of column anchor n on the row.
  double X(int n) const { return origin_x + s * Anchor(n).X; }
  double Y(int n) const { return origin_y + s * Anchor(n).Y - slot * params.RowHeight() * s; }
};

// Calls a layout makes on the run's elements as they are drawn.
struct OrderSheetHooks {
  std::function<void(std::int32_t line_id)> on_template_line;  // a template line was drawn
  // The template text at `index` of the table matched `placeholder`; its value is about to be
  // drawn at (x, y) on the page.
  std::function<void(const Placeholder& placeholder, std::size_t index, double x, double y)>
      on_placeholder;
  // A page is about to begin with the row given (`first.page` from 0; its origin is not placed
  // and its template not copied yet); a row of the plate `representative` begins on it.
  std::function<void(const SheetRow& first)> on_page_start;
  std::function<void(std::int32_t representative)> on_row_start;
  // A page was set up: its template is copied and the previous page's total drawn; its first
  // row is still to come.
  std::function<void(const OrderSheetPageStart& page)> on_page_begun;
  // The row's own columns from the plate's elements, drawn instead of the frame's inner texts.
  std::function<void(const OrderSheetRowView& row)> on_row;
  // A finished page: the layout's own totals line or page items (a legend), drawn instead of the
  // frame's weight total.
  std::function<void(const OrderSheetPageView& page)> on_page_total;
  // After the print area item, before the output block closes: the layout's own items.
  std::function<void(engine::EngineDocument& doc, std::int32_t block, double x, double y)>
      on_output_items;
  // A layout's own page rule: called once per row, in order, with the rows a page holds.
  RowPlacer place_row;
  // A fresh copy of that rule, which places rows from the first again without touching the run:
  // the frame asks it where the rows would go before anything is drawn, when a template size
  // could be at fault. A layout with a page rule and without this is taken to fill a page a row.
  std::function<RowPlacer()> fresh_row_placer;
  // A layout's own row: drawn in place of the list columns, the figure cell and the sketch.
  std::function<void(const SheetRow& row)> draw_row;
  // The value of a placeholder on page `page` (from 0); none: the frame's value.
  std::function<std::optional<std::string>(const Placeholder& placeholder, std::int32_t page)>
      placeholder_value;
  // Where page `page` (from 0) lies for the base point (x, y), in place of the page direction.
  std::function<std::pair<double, double>(std::int32_t page, double x, double y)> page_origin;
  // A layout's own row order (the style's row order when not set).
  std::function<RowOrder()> order_rows;
  // After the last row, before the print area item (also when no page began).
  std::function<void()> after_rows;
};

// The sheet date as a date text "yyyy年mm月dd日" when it is a real calendar date written with a
// four-digit year and "/", "-" or "." between the parts (or as "yyyy年m月d日"); anything else as
// typed. `gap` follows "年" and "月".
std::string OrderDateText(const std::string& trimmed_date, std::string_view gap = "");

// The date text of a run: for era dates "yyyy/mm/dd" becomes the era name and year, then mm
// "月" dd "日": 令和 (yyyy - 2018) from 2019/05/01, 平成 (yyyy - 1988) from 1989/01/08 to
// 2019/04/30; anything else (other dates, other forms) stays as typed.
std::string SheetDateText(const std::string& trimmed_date, bool era_date);

// The name a row shows for its plate: the part name, or with NameInBrackets the text between the
// panel's bracket pair.
std::string ItemName(const PlateRecord& plate, const SheetSettings& settings);

// A list number box's value: its trimmed text as a number rounded to a whole (half to even);
// none when the text is no number or the whole is beyond 32 bits.
std::optional<std::int32_t> ListNumberValue(const std::string& text);

// The running number of a run's first page: the running number box as a number, else 1.
std::int32_t RunningNumberStart(const SheetSettings& settings);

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
  std::optional<std::int32_t> next_sheet_number;  // with numbered sheets
  std::string csv_table_name;                     // empty when the style has no CSV table
};

// The number of a run's first sheet from the panel's running number: 1 when it is empty or not a
// number, else the number rounded half to even; none when that is negative or beyond 32 bits.
std::optional<std::int64_t> FirstSheetNumber(const SheetSettings& settings);
// What a run writes back to a number box (the running or list number): its last number + 1,
// when the run drew a sheet and the number fits in 32 bits.
std::optional<std::string> NextRunningNumber(const OrderSheetRun& run,
                                             std::int64_t last_list_number);

// The verdict of a run made only for its template checks (SheetSettings::template_check); false
// until the frame's checks passed, so a run refused before it reaches the frame reads refused.
struct TemplateCheckOnly {
  bool passed = false;
};

// One run of the frame at the base point (x, y) with the template given; `cells` is emptied and
// filled when the style fills cells. No drawing: nothing happens. No part groups:
// "作図対象のｶﾞｾｯﾄが存在しません!!". A template that cannot carry the rows or give the print area
// its page size (CheckSheetTemplate), or whose page or column size the run steps by cannot place
// them (TemplateSizesFault), is refused with a message before anything is drawn. A run for the
// spreadsheet whose pages hold more rows than a page block warns once before it draws. A row order
// naming no part group is refused like no groups. Numbered sheets whose first number is refused, or
// whose last one passes 32 bits, are refused with "通し番号が不正です!!" before anything is drawn.
// If drawing fails midway, the run's groups are closed, the block number is used up and the font
// and text style are restored. With `settings.template_check` set the run makes only the template
// checks (CheckOrderSheetTemplate, no other refusal) and records their verdict there.
OrderSheetRun RunOrderSheet(const OrderSheetStyle& style, double x, double y, TallyResult& tally,
                            const SheetSettings& settings, const SheetTemplate& sheet,
                            CellList& cells, const OrderSheetHooks& hooks = {});

// The template checks a run makes before it draws, with the same rows and page rule (the hooks
// the run would be given): whether the template can carry the rows and give the print area its
// page size (CheckSheetTemplate), and whether the page or column size the rows step by can place
// them (TemplateSizesFault); one box ("ｴﾗｰ") says why not. Nothing is drawn; no drawing: true.
bool CheckOrderSheetTemplate(const OrderSheetStyle& style, TallyResult& tally,
                             const SheetSettings& settings, const SheetTemplate& sheet,
                             const OrderSheetHooks& hooks = {});

}  // namespace zelvart
