// The sheet geometry an order sheet takes from its loaded template.
#include "sheets/frame/template_parameters.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "engine/element.h"
#include "engine/io/coordinate_range.h"
#include "host/element_geometry.h"
#include "host/globals.h"
#include "host/text_alignment.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

constexpr const char* kMarkers[kSheetParameterCount] = {
    "$縦幅=",         "$横幅=", "$行高さ=", "$行数=", "$図形領域横幅=",
    "$図形領域縦幅=", "$余白=", "$列幅=",   "$倍率="};

// Whether each parameter's value is multiplied by the drawing scale (rows per page are taken
// whole instead).
constexpr bool kScaled[kSheetParameterCount] = {false, false, false, false, true,
                                                true,  false, false, false};

// The parameters a run read before a check had looked at them, since TakeUncheckedTemplateReads.
std::atomic<unsigned long> unchecked_reads{0};

// The name and marker of a parameter as a message gives them: "横幅($横幅=)".
std::string NamedInMessage(SheetParameter p) {
  const std::string marker = SheetParameterMarker(p);
  return marker.substr(1, marker.size() - 2) + "(" + marker + ")";
}

// A template size a run may step by or write into its print area.
struct SizeRule {
  SheetParameter parameter;
};
constexpr SizeRule kSheetHeightRule{SheetParameter::kSheetHeight};
constexpr SizeRule kSheetWidthRule{SheetParameter::kSheetWidth};
constexpr SizeRule kColumnWidthRule{SheetParameter::kColumnWidth};

// The number of `p` as a check reads it: looked at, so a run may draw with it.
double Checked(const TemplateParameters& params, SheetParameter p) {
  params.SourceOf(p);
  return params.Number(p);
}

// The message of `fault` followed by the parameter as the template writes it.
std::string WithText(SheetParameter p, ParameterFault fault,
                     const TemplateParameters::Source& source, double least = 0) {
  return ParameterFaultMessage(p, fault, least) + "\r" + source.text;
}

// Whether `count` lengths of `length` template units, drawn at `scale`, stay within the range of
// coordinates the readers take back (false for a length that is not finite).
bool WithinReadersRange(double length, double count, double scale) {
  return std::fabs(length) * count * std::fabs(scale) <= engine::io::kMaxCoordinate;
}

// Why the size of `rule` cannot be stepped `steps` times; none when it can.
std::optional<std::string> SizeFault(const TemplateParameters& params, const SizeRule& rule,
                                     double steps) {
  const TemplateParameters::Source& source = params.SourceOf(rule.parameter);
  if (!source.present) return ParameterFaultMessage(rule.parameter, ParameterFault::kMissing);
  const double value = Checked(params, rule.parameter);
  if (!(value > 0)) return WithText(rule.parameter, ParameterFault::kNotAboveZero, source);
  if (!WithinReadersRange(value, steps, params.Scale)) {
    return WithText(rule.parameter, ParameterFault::kTooLarge, source);
  }
  return std::nullopt;
}

// Why "$余白=" cannot be taken off a page size: below 0, no number or none a double holds; none
// when it can (a template without it has the margin 0).
std::optional<std::string> MarginFault(const TemplateParameters& params) {
  const TemplateParameters::Source& margin = params.SourceOf(SheetParameter::kSheetMargin);
  if (!margin.present) return std::nullopt;
  if (!margin.number || Checked(params, SheetParameter::kSheetMargin) < 0) {
    return WithText(SheetParameter::kSheetMargin, ParameterFault::kNegative, margin);
  }
  if (!std::isfinite(Checked(params, SheetParameter::kSheetMargin))) {
    return WithText(SheetParameter::kSheetMargin, ParameterFault::kTooLarge, margin);
  }
  return std::nullopt;
}

// Why the size of `rule`, less "$余白=" with `less_margin`, cannot be a print area's page size;
// none when it can. A fault the margin takes part in names the margin as written too.
std::optional<std::string> PrintAreaSizeFault(const TemplateParameters& params,
                                              const SizeRule& rule, bool less_margin) {
  if (auto fault = SizeFault(params, rule, 1)) return fault;
  if (!less_margin) return std::nullopt;
  if (auto fault = MarginFault(params)) return fault;
  const TemplateParameters::Source& margin = params.SourceOf(SheetParameter::kSheetMargin);
  if (!margin.present) return std::nullopt;
  const double carried =
      Checked(params, rule.parameter) - Checked(params, SheetParameter::kSheetMargin);
  const TemplateParameters::Source& source = params.SourceOf(rule.parameter);
  if (!(carried > 0)) {
    return WithText(rule.parameter, ParameterFault::kNotAboveMargin, source) + "\r" + margin.text;
  }
  if (!WithinReadersRange(carried, 1, params.Scale)) {
    return WithText(rule.parameter, ParameterFault::kTooLarge, source) + "\r" + margin.text;
  }
  return std::nullopt;
}

// The figure cell's other size; none for another parameter.
std::optional<SheetParameter> FigureCellPartner(SheetParameter p) {
  if (p == SheetParameter::kFigureCellWidth) return SheetParameter::kFigureCellHeight;
  if (p == SheetParameter::kFigureCellHeight) return SheetParameter::kFigureCellWidth;
  return std::nullopt;
}

std::int32_t WholeRows(double value) {
  const double rows = platform::RoundHalfEven(value);
  return rows >= 1 && rows <= std::numeric_limits<std::int32_t>::max()
             ? static_cast<std::int32_t>(rows)
             : 0;
}

}  // namespace

double TemplateParameters::Number(SheetParameter p) const {
  if (!looked_at_.test(Index(p))) unchecked_reads.fetch_or(1ul << Index(p));
  return values_[Index(p)];
}

std::bitset<kSheetParameterCount> TakeUncheckedTemplateReads() {
  return std::bitset<kSheetParameterCount>(unchecked_reads.exchange(0));
}

DollarGate ParameterGateOf(int layout_number) {
  return layout_number == 8 ? DollarGate::kHalfWidth : DollarGate::kStored;
}

const char* SheetParameterMarker(SheetParameter p) { return kMarkers[static_cast<int>(p)]; }

std::string ParameterFaultMessage(SheetParameter p, ParameterFault fault, double least) {
  const std::string head = std::string("切板発注書のﾃﾝﾌﾟﾚｰﾄ") +
                           (fault == ParameterFault::kMissing ? "に" : "の") + NamedInMessage(p);
  switch (fault) {
    case ParameterFault::kMissing:
      return head + "がありません!!";
    case ParameterFault::kNotNumber:
      return head + "が数値ではありません!!";
    case ParameterFault::kRowsRange:
      return head + "は1から" + std::to_string(kMaxRowsPerPage) + "までにしてください!!";
    case ParameterFault::kNotAboveZero:
      return head + "は" + platform::FormatNumber(least) + "より大きい数値にしてください!!";
    case ParameterFault::kNegative:
      return head + "は0以上の数値にしてください!!";
    case ParameterFault::kTooLarge:
      return head + "が大きすぎます!!";
    case ParameterFault::kNotAboveMargin:
      return head + "は" + NamedInMessage(SheetParameter::kSheetMargin) +
             "より大きい数値にしてください!!";
    case ParameterFault::kFrameOutside:
      return head + "を取ると枠が印刷範囲からはみ出します!!";
  }
  return head;
}

void TemplateTextAnchor(const TemplateEntity& t, double& x, double& y) {
  const int c = AlignCode(t.HAlign, t.VAlign);
  const int h = c % 3;
  const int v = c / 3;
  x = h == 0 ? t.X1 : (h == 1 ? (t.X1 + t.X2) / 2 : t.X2);
  y = v == 0 ? t.Y1 : (v == 1 ? (t.Y1 + t.Y2) / 2 : t.Y2);
}

TemplateParameters ReadTemplateParameters(const std::vector<TemplateEntity>& table, double scale,
                                          DollarGate gate) {
  TemplateParameters p;
  p.Scale = scale;
  for (const TemplateEntity& e : table) {
    if (e.Kind != 6) continue;
    const std::string text =
        gate == DollarGate::kHalfWidth ? platform::ToHalfWidth(e.Text) : e.Text;
    if (text.find('$') == std::string::npos) continue;
    int found = -1;
    for (int m = 0; m < kSheetParameterCount && found < 0; ++m) {
      if (text.find(kMarkers[m]) != std::string::npos) found = m;
    }
    if (found >= 0) {
      const std::size_t eq = platform::InStr(text, "=");
      const std::optional<double> number = platform::LeadingNumber(platform::Mid(text, eq + 1, 30));
      const double value = number.value_or(0);
      p.sources_[static_cast<std::size_t>(found)] = {true, number.has_value(), e.Text, value};
      p.values_[static_cast<std::size_t>(found)] =
          static_cast<SheetParameter>(found) == SheetParameter::kRowsPerPage
              ? WholeRows(value)
              : (kScaled[found] ? value * scale : value);
      continue;
    }
    const auto number = platform::ParseDouble(platform::Trim(platform::Mid(text, 2, 30)));
    if (!number) continue;
    const double n = platform::RoundHalfEven(*number);
    if (!(n >= 0 && n <= 99)) continue;
    p.AnchorGiven[static_cast<std::size_t>(n)] = true;
    ColumnAnchor& a = p.Anchors[static_cast<std::size_t>(n)];
    TemplateTextAnchor(e, a.X, a.Y);
    a.Height = e.TextHeight;
    a.Width = e.TextWidth;
    a.HAlign = e.HAlign;
    a.VAlign = e.VAlign;
    a.Colour = e.Colour;
  }
  return p;
}

std::optional<std::string> TemplateRowsFault(const TemplateParameters& params, bool read_in_part,
                                             std::span<const int> row_anchors) {
  if (read_in_part) return kTemplateReadInPartMessage;
  constexpr SheetParameter kRows = SheetParameter::kRowsPerPage;
  const TemplateParameters::Source& rows = params.SourceOf(kRows);
  if (!rows.present) return ParameterFaultMessage(kRows, ParameterFault::kMissing);
  if (!rows.number) return WithText(kRows, ParameterFault::kNotNumber, rows);
  const double whole = platform::RoundHalfEven(rows.value);
  if (!(whole >= 1 && whole <= kMaxRowsPerPage)) {
    return WithText(kRows, ParameterFault::kRowsRange, rows);
  }
  // Rows step down a page by the row height: without one, a page's rows would lie on one line.
  constexpr SheetParameter kHeight = SheetParameter::kRowHeight;
  const TemplateParameters::Source& height = params.SourceOf(kHeight);
  if (!height.present && params.RowsPerPage() > 1) {
    return ParameterFaultMessage(kHeight, ParameterFault::kMissing);
  }
  if (height.present && !(params.RowHeight() > 0)) {
    return WithText(kHeight, ParameterFault::kNotAboveZero, height);
  }
  if (!WithinReadersRange(params.RowHeight(), params.RowsPerPage(), params.Scale)) {
    return WithText(kHeight, ParameterFault::kTooLarge, height);
  }
  const auto& anchors = params.AnchorGiven;
  if (std::none_of(anchors.begin(), anchors.end(), std::identity{})) {
    return kNoColumnAnchorsMessage;
  }
  const auto given = [&](int n) {
    return n >= 0 && n < static_cast<int>(anchors.size()) && anchors[static_cast<std::size_t>(n)];
  };
  if (!row_anchors.empty() && std::none_of(row_anchors.begin(), row_anchors.end(), given)) {
    return kNoColumnAnchorsMessage;
  }
  return std::nullopt;
}

std::optional<std::string> PrintAreaSizesFault(const TemplateParameters& params, bool less_margin) {
  if (auto fault = PrintAreaSizeFault(params, kSheetWidthRule, less_margin)) return fault;
  return PrintAreaSizeFault(params, kSheetHeightRule, less_margin);
}

std::optional<std::string> PrintAreaFrameFault(const TemplateParameters& params,
                                               const std::vector<TemplateEntity>& table) {
  constexpr SheetParameter kMargin = SheetParameter::kSheetMargin;
  const TemplateParameters::Source& margin = params.SourceOf(kMargin);
  if (!margin.present || !(Checked(params, SheetParameter::kSheetMargin) > 0)) return std::nullopt;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
  for (const TemplateEntity& e : table) {
    engine::EngineElement element;
    if (e.Kind == engine::kKindLine) {
      element.Define(e.X1, e.Y1, e.X2, e.Y2);
    } else if (e.Kind == engine::kKindArc) {
      element.Define(e.CentreX, e.CentreY, e.Radius, e.StartAngle, e.SweepAngle);
    }
    ElementExtents(element, min_x, min_y, max_x, max_y);
  }
  // A line drawn on the print area's edge is held (as the shipped templates draw their frames).
  const auto beyond = [](double end, double size) {
    return end > size + 1e-9 * std::max(1.0, std::fabs(size));
  };
  if (beyond(max_x, Checked(params, SheetParameter::kSheetWidth) -
                        Checked(params, SheetParameter::kSheetMargin)) ||
      beyond(max_y, Checked(params, SheetParameter::kSheetHeight) -
                        Checked(params, SheetParameter::kSheetMargin))) {
    return WithText(kMargin, ParameterFault::kFrameOutside, margin);
  }
  return std::nullopt;
}

std::optional<std::string> RowParametersFault(const TemplateParameters& params,
                                              std::span<const RowParameter> read) {
  // The figure cell's sizes are one cell's: the other size comes with either, read or not.
  std::vector<SheetParameter> together;
  for (const RowParameter& r : read) together.push_back(r.parameter);
  for (const RowParameter& r : read) {
    const std::optional<SheetParameter> other = FigureCellPartner(r.parameter);
    if (other && std::find(together.begin(), together.end(), *other) == together.end()) {
      together.push_back(*other);
    }
  }
  const auto given = [&params](SheetParameter p) { return params.Has(p); };
  if (std::none_of(together.begin(), together.end(), given)) {
    // None given: the rows go without what they size (each number reads 0), unless they
    // cannot.
    for (const RowParameter& r : read) {
      if (r.needed) return ParameterFaultMessage(r.parameter, ParameterFault::kMissing);
    }
    for (const RowParameter& r : read) params.SourceOf(r.parameter);
    return std::nullopt;
  }
  for (const SheetParameter p : together) {
    if (!params.Has(p)) return ParameterFaultMessage(p, ParameterFault::kMissing);
    const auto r = std::find_if(read.begin(), read.end(),
                                [p](const RowParameter& r) { return r.parameter == p; });
    if (r == read.end()) continue;  // a partner whose value the rows do not read
    const TemplateParameters::Source& source = params.SourceOf(p);
    if (!source.number || !(source.value > r->above)) {
      return WithText(p, ParameterFault::kNotAboveZero, source, r->above);
    }
    if (!WithinReadersRange(source.value, 1, params.Scale)) {
      return WithText(p, ParameterFault::kTooLarge, source);
    }
  }
  return std::nullopt;
}

bool ReportTemplateFault(const std::optional<std::string>& fault, const SheetTemplate& sheet) {
  if (!fault) return true;
  std::string text = *fault;
  if (!sheet.path.empty()) text += "\rﾃﾝﾌﾟﾚｰﾄ: " + sheet.path;
  if (ui::App* forms = Globals().Forms) forms->MsgBox(text, ui::Buttons::kOk, "ｴﾗｰ");
  return false;
}

bool CheckTemplateRows(const TemplateParameters& params, const SheetTemplate& sheet,
                       std::span<const int> row_anchors) {
  return ReportTemplateFault(TemplateRowsFault(params, sheet.read_in_part, row_anchors), sheet);
}

PageStep PageStepOf(std::string_view page_direction) {
  if (page_direction.find("上") != std::string_view::npos) return PageStep::kHeight;
  if (page_direction.find("右") != std::string_view::npos) return PageStep::kWidth;
  if (page_direction.find("下") != std::string_view::npos) return PageStep::kHeight;
  return PageStep::kNone;
}

std::optional<std::string> TemplateSizesFault(const TemplateParameters& params, PageStep step,
                                              std::int64_t rows,
                                              const std::function<RowSpread()>& spread) {
  const SizeRule* page = step == PageStep::kHeight  ? &kSheetHeightRule
                         : step == PageStep::kWidth ? &kSheetWidthRule
                                                    : nullptr;
  // With no more pages than rows (and two columns a page), sizes that pass for that many need
  // not wait for the rows to be placed.
  const double most = static_cast<double>(std::max<std::int64_t>(rows, 2));
  const bool page_may_fail = page != nullptr && SizeFault(params, *page, most).has_value();
  const bool column_may_fail = SizeFault(params, kColumnWidthRule, 2).has_value();
  if (!page_may_fail && !column_may_fail) return std::nullopt;
  const RowSpread placed = spread();
  if (page_may_fail && placed.pages > 1) {
    if (auto fault = SizeFault(params, *page, static_cast<double>(placed.pages))) return fault;
  }
  if (column_may_fail && placed.second_column) return SizeFault(params, kColumnWidthRule, 2);
  return std::nullopt;
}

}  // namespace zelvart
