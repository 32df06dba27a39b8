// The sheet geometry an order sheet takes from its loaded template: the layout parameters
// ("$縦幅=", "$行数=" ...) and the column anchors ("$3" ...).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/template_loader.h"

namespace zelvart {

inline constexpr char kNoColumnAnchorsMessage[] =
    "切板発注書のﾃﾝﾌﾟﾚｰﾄに列の位置($1 などの文字)がありません!!";
inline constexpr char kTemplateReadInPartMessage[] =
    "切板発注書のﾃﾝﾌﾟﾚｰﾄが途中までしか読めませんでした!!";
// The most rows a template page may hold.
inline constexpr std::int32_t kMaxRowsPerPage = 1000;

// Where a column's texts are written, from the template text "$n".
struct ColumnAnchor {
  double X = 0;
  double Y = 0;
  double Height = 0;
  double Width = 0;
  int HAlign = 0;
  int VAlign = 0;
  int Colour = 0;  // the template text's colour; a layout chooses whether its texts take it
};

// The layout parameters, in the order a template text is tested for them.
enum class SheetParameter {
  kSheetHeight,       // "$縦幅="
  kSheetWidth,        // "$横幅="
  kRowHeight,         // "$行高さ="
  kRowsPerPage,       // "$行数="
  kFigureCellWidth,   // "$図形領域横幅="
  kFigureCellHeight,  // "$図形領域縦幅="
  kSheetMargin,       // "$余白="
  kColumnWidth,       // "$列幅="
  kMagnification,     // "$倍率="
};
inline constexpr int kSheetParameterCount = 9;

// The marker text of a parameter ("$縦幅=" ...).
const char* SheetParameterMarker(SheetParameter p);

// What is wrong with a template parameter.
enum class ParameterFault {
  kMissing,         // the template holds no text with its marker
  kNotNumber,       // rows per page not a number
  kRowsRange,       // rows per page not 1 .. kMaxRowsPerPage
  kNotAboveZero,    // a size or the row height 0, less, or no number (or not above its least)
  kNegative,        // the margin below 0 or no number
  kTooLarge,        // beyond the readers' coordinate range (or no finite number)
  kNotAboveMargin,  // a page size not above the margin it is given less
  kFrameOutside,    // the margin leaves a print area the template's lines reach beyond
};

// The message of the template check's box for `fault` of parameter `p`, its name as the
// template's marker gives it: "切板発注書のﾃﾝﾌﾟﾚｰﾄに横幅($横幅=)がありません!!",
// "切板発注書のﾃﾝﾌﾟﾚｰﾄの横幅($横幅=)は0より大きい数値にしてください!!" ... With kNotAboveZero,
// `least` is the number the value must be above (0 unless a size needs more).
std::string ParameterFaultMessage(SheetParameter p, ParameterFault fault, double least = 0);

// Which dollar sign makes a template text a parameter or anchor: "$" as the text is stored, or
// "$" once the text is converted to half-width characters (so "＄行数＝18" counts too).
enum class DollarGate { kStored, kHalfWidth };

// The gate a layout number reads its template with (layout 8 converts to half width first).
DollarGate ParameterGateOf(int layout_number);

// The numbers and anchors a template gives. A run reads a number only through Number (or the
// named reads below, which go through it), after the template checks of the same parameters
// have looked at it through SourceOf: the checks that refuse a template before anything is drawn
// are what make the number safe to draw with. A number read that no check looked at is kept in a
// record the tests read (TakeUncheckedTemplateReads): a layout whose rows read a number its
// checks do not list (OrderSheetStyle::row_parameters) would draw with whatever the template
// says, 0 when it says nothing.
class TemplateParameters {
 public:
  double Scale = 1;  // the drawing scale the parameters were read for
  std::array<ColumnAnchor, 100> Anchors{};
  std::array<bool, 100> AnchorGiven{};  // whether a template text gave the anchor
  // The template text that gave each parameter (the last one), and whether its value started
  // with a number (else the parameter is 0).
  struct Source {
    bool present = false;
    bool number = false;
    std::string text;
    double value = 0;  // as written (rows per page not yet taken whole)
  };

  // The parameter as the template writes it, for a check: the number counts as checked from
  // here on.
  const Source& SourceOf(SheetParameter p) const {
    looked_at_.set(Index(p));
    return sources_[Index(p)];
  }
  // Whether the template gives the parameter (no check of its value).
  bool Has(SheetParameter p) const { return sources_[Index(p)].present; }

  // The value a run draws with: template units, the figure cell's sizes times the drawing scale,
  // rows per page taken whole; 0 when the template gives none.
  double Number(SheetParameter p) const;
  double SheetHeight() const { return Number(SheetParameter::kSheetHeight); }
  double SheetWidth() const { return Number(SheetParameter::kSheetWidth); }
  double RowHeight() const { return Number(SheetParameter::kRowHeight); }
  std::int32_t RowsPerPage() const {
    return static_cast<std::int32_t>(Number(SheetParameter::kRowsPerPage));
  }
  double FigureCellWidth() const { return Number(SheetParameter::kFigureCellWidth); }
  double FigureCellHeight() const { return Number(SheetParameter::kFigureCellHeight); }
  double SheetMargin() const { return Number(SheetParameter::kSheetMargin); }
  double ColumnWidth() const { return Number(SheetParameter::kColumnWidth); }
  double Magnification() const { return Number(SheetParameter::kMagnification); }

 private:
  static std::size_t Index(SheetParameter p) { return static_cast<std::size_t>(p); }
  friend TemplateParameters ReadTemplateParameters(const std::vector<TemplateEntity>& table,
                                                   double scale, DollarGate gate);

  std::array<double, kSheetParameterCount> values_{};
  std::array<Source, kSheetParameterCount> sources_{};
  mutable std::bitset<kSheetParameterCount> looked_at_;  // by a check, through SourceOf
};

// The parameters whose number a run read (TemplateParameters::Number) before any check had looked
// at it in the same parameters, since the last call; none when every read was checked.
std::bitset<kSheetParameterCount> TakeUncheckedTemplateReads();

// The anchor point of a template text by its alignment (h + 3 v) between its two corners.
void TemplateTextAnchor(const TemplateEntity& text, double& x, double& y);

// Reads every text of `table` holding the gate's "$": a text holding a parameter marker (the
// first in SheetParameter order decides) sets that parameter to the leading number of the 30
// characters after the text's first "=" (none: 0). "$行数=" is taken to the nearest whole (half
// to even; 0 outside 1 .. 2^31 - 1); the figure cell sizes are multiplied by `scale`. Any other
// text whose characters from the second on (at most 30, trimmed) read as a number 0..99 (after
// rounding half to even) is that column's anchor. A later text wins. `scale` is kept as Scale.
TemplateParameters ReadTemplateParameters(const std::vector<TemplateEntity>& table, double scale,
                                          DollarGate gate = DollarGate::kStored);

// Why a template cannot carry rows, naming the parameter as written; none when it can. It
// cannot when the reader took only a part of it (`read_in_part`), when "$行数=" is missing, not
// a number or outside 1 .. kMaxRowsPerPage, when a "$行高さ=" is not above 0 or missing (a
// missing one leaves the rows of a page on one line: only when a page holds more than one row) or a
// page of its rows (row height × rows per page × scale) reaches beyond the readers' coordinate
// range, or when it holds none of `row_anchors`, the column anchors the layout's rows are drawn
// at (none given: no column anchor at all). A single one missing leaves only its column empty.
std::optional<std::string> TemplateRowsFault(const TemplateParameters& params, bool read_in_part,
                                             std::span<const int> row_anchors = {});

// Whether `sheet` (with `params` read from it) can carry rows; when it cannot, one box ("ｴﾗｰ")
// says why and names the template's file.
bool CheckTemplateRows(const TemplateParameters& params, const SheetTemplate& sheet,
                       std::span<const int> row_anchors = {});

// How a run's rows spread over its sheet, as its page rule places them.
struct RowSpread {
  std::int64_t pages = 0;
  bool second_column = false;  // a row stands in a page's second column
};

// The template size a run's pages are stepped by, from the page direction: "上" and "下" step by
// the page height, "右" by the page width (the first of them the direction holds decides);
// kNone for a direction without them or a layout that places its pages itself.
enum class PageStep { kNone, kHeight, kWidth };
PageStep PageStepOf(std::string_view page_direction);

// Why the template's page and column sizes cannot place the rows where a reader reads them back,
// naming the parameter as written; none when they can. Only a size the run uses is asked for:
// the size its pages step by when the rows take more than one page, "$列幅=" when a row stands
// in a page's second column. Such a size must be given, above 0, and keep the last page (the
// second column) within the readers' coordinate range. `rows` is the number of rows (no more
// pages than rows); `spread` is called at most once, and only when a size could be at fault.
std::optional<std::string> TemplateSizesFault(const TemplateParameters& params, PageStep step,
                                              std::int64_t rows,
                                              const std::function<RowSpread()>& spread);

// Why the page size a run's print area item carries ("$横幅=", then "$縦幅="; each less
// "$余白=" with `less_margin`) cannot frame its pages, naming the parameters as written; none
// when it can. Each must be given, above 0 (above the margin where it is taken off) and, as the
// item carries it, within the readers' coordinate range; a margin taken off must be a finite
// number of 0 or more (none given: 0). The print area is written whether or not the pages step
// by that size.
std::optional<std::string> PrintAreaSizesFault(const TemplateParameters& params, bool less_margin);

// Why "$余白=", taken off the print area's page size, leaves a print area that does not hold the
// template's own frame, naming the margin as written; none when it does. The print area runs
// from a page's corner (the template's 0, 0) to "$横幅=" and "$縦幅=" each less the margin, so
// the margin comes off the right and the top: the template's lines and arcs (`table`) must end
// within them. A margin of 0 or none leaves the sheet as the template declares it.
std::optional<std::string> PrintAreaFrameFault(const TemplateParameters& params,
                                               const std::vector<TemplateEntity>& table);

// A number a layout's rows take from the template besides the rows and the page sizes: the
// figure cell's size ("$図形領域横幅=", "$図形領域縦幅="), the marks' size factor ("$倍率=").
struct RowParameter {
  SheetParameter parameter;
  double above = 0;     // the value must be above this (template units, as written)
  bool needed = false;  // the rows cannot go without it: a template without it is refused too
};

// Why the parameters `read` cannot be drawn with, naming the parameter as written; none when they
// can. They go together, and with them the figure cell's other size where one of its sizes is
// read: a template gives all of them or none (none: the rows go without what they size, unless
// one of them is needed), so one missing while another is given is refused. A value read must be a
// number above the parameter's least and, at the drawing scale, within the readers' coordinate
// range.
std::optional<std::string> RowParametersFault(const TemplateParameters& params,
                                              std::span<const RowParameter> read);

// Shows `fault` about `sheet` in the template check's box ("ｴﾗｰ"), naming the template's file;
// true when there is none.
bool ReportTemplateFault(const std::optional<std::string>& fault, const SheetTemplate& sheet);

}  // namespace zelvart
