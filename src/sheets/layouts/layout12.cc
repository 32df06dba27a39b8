// The material-mark order sheet of layout number 12.
#include "sheets/layouts/layout12.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_wrappers.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "panel/template_loader.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/layouts/material_mark.h"
#include "sheets/sheet_text.h"
#include "tally/keyword_parsers.h"

namespace zelvart {
namespace {

// Draws an order sheet whose rows are painted here: a material mark, the sizes, signs for holes
// and bevels, and notes gathered from the plate's texts. RunLayout12 creates a Layout12Run and
// hands its hooks to the frame, which calls them for placeholders, rows and page totals. DrawRow
// collects the material codes that DrawLegend draws and then clears, so that list lasts one page,
// while the remembered circles last the whole run. The list number given to a page is also
// remembered, and after the run it leads to the next number for the panel.
constexpr char kMinchoFont[] = "ＭＳ 明朝";
constexpr char kListNumberMarker[] = "$ﾘｽﾄNo";
constexpr char kDateMarker[] = "$作成日";

// Rounded positions of the hole and bevel circles drawn in a run.
struct PositionHash {
  // The standard library has no hash for pairs. Multiplying one half by 31 keeps points with
  // swapped coordinates from falling together as a rule.
  std::size_t operator()(const std::pair<double, double>& p) const {
    return std::hash<double>()(p.first) * 31 + std::hash<double>()(p.second);
  }
};

// The state of one run: the legend of the current page, the circles drawn so far, the last list
// number given to a page.
class Layout12Run {
 public:
  Layout12Run(TallyResult& tally, const SheetSettings& settings, engine::EngineDocument& doc)
      : tally_(tally),
        settings_(settings),
        doc_(doc),
        hole_(settings.hole_keywords),
        bevel_(settings.bevel_keywords),
        plating_(settings.plating_keywords),
        diameter_(settings.diameter_keywords),
        other_(settings.other_keywords),
        bend_(settings.bend_keywords) {
    // Gathers the keyword lists for material, thickness, quantity and part name; DrawRow uses them
    // to rule a text out as a bevel mark.
    for (const auto* list : {&settings.material_keywords, &settings.thickness_keywords,
                             &settings.quantity_keywords, &settings.part_name_keywords}) {
      identifying_.emplace_back(*list);
    }
  }

  // The callbacks capture this object, so it must outlive the frame's run.
  OrderSheetHooks Hooks() {
    OrderSheetHooks h;
    h.placeholder_value = [this](const Placeholder& p, std::int32_t page) {
      return PlaceholderValue(p, page);
    };
    h.draw_row = [this](const SheetRow& row) { DrawRow(row); };
    h.on_page_total = [this](const OrderSheetPageView& page) { DrawLegend(page); };
    return h;
  }

  std::int64_t last_list_number() const { return last_list_number_; }

 private:
  std::optional<std::string> PlaceholderValue(const Placeholder& p, std::int32_t page) {
    const std::string marker = p.marker;
    if (marker == kListNumberMarker) {
      // Overwritten whenever the marker is filled in, so it ends as the last number given out; it
      // stays 0 if the marker is never met.
      last_list_number_ = Layout12ListNumber(settings_.running_number, page);
      return platform::Trim(settings_.list_number2) + std::to_string(last_list_number_);
    }
    if (marker == kDateMarker) {
      return Layout12DateText(platform::Trim(settings_.sheet_date), platform::CurrentClock().Now());
    }
    return std::nullopt;
  }

  void Column(const SheetRow& row, int n, std::string text) {
    const ColumnAnchor& a = row.Anchor(n);
    DrawText(row.X(n), row.Y(n), 0, text, a.Height, a.Width, a.HAlign, a.VAlign, a.Colour, row.s);
  }

  // Whether a circle is new at the rounded point; a new one is remembered.
  bool NewCircle(double x, double y) {
    // Rounding makes near points equal: x values of 10.2 and 10.4 both become 10, so the second
    // circle at the same y is refused. Asking also records the point, so ask only when about to
    // draw.
    return circles_.insert({RoundTo(x, 0), RoundTo(y, 0)}).second;
  }

  void DrawRow(const SheetRow& row) {
    const double s = row.s;
    const PlateRecord& p = tally_.PlateTable[static_cast<std::size_t>(row.representative)];
    std::string name = p.PartName;
    if (settings_.name_in_brackets) {
      name = TextBetweenBrackets(name, platform::Trim(settings_.name_brackets));
    }
    Column(row, 1, name);
    const int code = DrawMaterialMark(row.X(38), row.Y(38), p.Material, row.params.Anchors, s);
    // A code enters the legend once per page, however many rows share the material.
    if (std::find(legend_.begin(), legend_.end(), code) == legend_.end()) legend_.push_back(code);
    if (p.Thickness > 0) Column(row, 5, platform::FormatNumber(p.Thickness));
    // Both sizes must be known, since the "ｘ" between them would mean nothing with one missing.
    if (p.SizeA > 0 && p.SizeB > 0) {
      Column(row, 37, "ｘ");
      // The added 0.05 moves the rounding limit from .5 down to .45: 99.46 becomes 99.51 and gives
      // 100, while 99.40 gives 99.
      Column(row, 6, platform::FormatNumber(RoundTo(p.SizeB + 0.05, 0)));
      Column(row, 35, platform::FormatNumber(RoundTo(p.SizeA + 0.05, 0)));
    }
    if (row.quantity > 0) Column(row, 15, std::to_string(row.quantity));
    // A plate without inner elements ends here, so it gets neither the hole sign nor the cross
    // that stands for no hole.
    if (p.InnerElementIds.empty()) return;

    bool hole = false;
    bool bevel = false;
    std::string notes;
    // Entries are joined by commas without removing repeats; two bend texts give "曲げ加工,曲げ加工".
    const auto note = [&notes](const std::string& entry) {
      notes += (notes.empty() ? "" : ",") + entry;
    };
    for (const std::int32_t id : p.InnerElementIds) {
      const engine::EngineElement* el = doc_.PeekElement(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const std::string& t = el->TextString();
      const std::string trimmed = platform::Trim(t);
      if (hole_.Matches(t)) hole = true;
      const bool identifying = std::any_of(identifying_.begin(), identifying_.end(),
                                           [&](const KeywordMatcher& m) { return m.Matches(t); });
      // A bevel keyword may also occur inside, say, a material name, so a text that matches an
      // identifying list is not taken as a bevel.
      if (!identifying && bevel_.Matches(t)) bevel = true;
      if (plating_.Matches(t)) note(trimmed);
      // The keyword alone is not enough: the text must also hold a number from 35 to 999 before a
      // "φ".
      if (diameter_.Matches(t) && NamesLargeDiameter(t)) note(trimmed);
      if (other_.Matches(t)) note(trimmed);
      if (bend_.Matches(t)) note("曲げ加工");
    }
    const double x36 = row.X(36);
    const double y36 = row.Y(36);
    if (hole) {
      // The circle at anchor 19 decides for the mark at anchor 36 too; at a point already used
      // neither is drawn again.
      if (NewCircle(row.X(19), row.Y(19))) {
        DrawArc(row.X(19), row.Y(19), 2.5 * s, 0, 2 * engine::kPi, 1, row.Anchor(19).Colour);
        // The font name is global, so it is set for this one text and cleared straight after, or
        // later texts would take it over.
        Globals().SheetFontName = kMinchoFont;
        Column(row, 36, "カ");
        Globals().SheetFontName.clear();
        DrawArc(x36, y36, 4 * s, 0, 2 * engine::kPi, 1, 7);
      }
    } else {
      // A cross 10 wide and 8 high, times the scale, centred on anchor 36, for a plate whose texts
      // name no hole.
      DrawLine(x36 - 5 * s, y36 - 4 * s, x36 + 5 * s, y36 + 4 * s, 1, 2);
      DrawLine(x36 + 5 * s, y36 - 4 * s, x36 - 5 * s, y36 + 4 * s, 1, 2);
    }
    // The bevel test stands first because NewCircle records the point even if nothing is then
    // drawn.
    if (bevel && NewCircle(row.X(21), row.Y(21))) {
      DrawArc(row.X(21), row.Y(21), 2.5 * s, 0, 2 * engine::kPi, 1, row.Anchor(21).Colour);
    }
    if (!notes.empty()) Column(row, 22, notes);
  }

  void DrawLegend(const OrderSheetPageView& page) {
    if (!legend_.empty()) {
      // Codes were collected in row order; sorting makes the legend's order independent of the
      // rows.
      std::sort(legend_.begin(), legend_.end());
      const ColumnAnchor& a = page.params.Anchors[39];
      DrawMaterialLegend(doc_, page.origin_x + page.scale * a.X, page.origin_y + page.scale * a.Y,
                         legend_, page.params.Anchors, page.scale);
    }
    // Cleared so that the next page's legend lists its own materials.
    legend_.clear();
  }

  TallyResult& tally_;
  const SheetSettings& settings_;
  engine::EngineDocument& doc_;
  KeywordMatcher hole_, bevel_, plating_, diameter_, other_, bend_;
  std::vector<KeywordMatcher> identifying_;
  std::vector<int> legend_;
  // Shared by hole and bevel circles and not cleared between pages, so a point stays taken for the
  // rest of the run.
  std::unordered_set<std::pair<double, double>, PositionHash> circles_;
  std::int64_t last_list_number_ = 0;
};

}  // namespace

const OrderSheetStyle& Layout12Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 12;
    s.row_anchors = {19, 21, 35, 36, 37, 38};  // besides the list columns (39: the page total)
    s.row_order = RowOrderKind::kByName;
    // The list number and date markers carry no header field because PlaceholderValue supplies
    // their text.
    s.placeholders = {
        {"$工事名", HeaderField::kProjectName},  {"$工事番号", HeaderField::kProjectNumber},
        {"$部位", HeaderField::kMemberPosition}, {"$現寸", HeaderField::kFullScaleBy},
        {kListNumberMarker, HeaderField::kNone}, {"$資材", HeaderField::kInspection},
        {"$製造", HeaderField::kJobNumber2},     {"$現図", HeaderField::kPersonInCharge},
        {kDateMarker, HeaderField::kNone}};
    s.template_font_rule = TemplateFont::kNamed;
    s.template_font = kMinchoFont;
    // The footer texts holding one of these keys keep the engine's first font.
    s.engine_font_text = [](const std::string&, const std::string& drawn) {
      static constexpr std::string_view kKeys[] = {"ファイル名＜", "データ切断", "開先長", "レ型＝",
                                                   "Ｋ型＝"};
      return std::any_of(std::begin(kKeys), std::end(kKeys),
                         [&](std::string_view k) { return drawn.find(k) != std::string::npos; });
    };
    s.area_label = HeaderField::kDetailNumber;
    s.print_area_less_margin = true;
    s.end_message_names_file = false;
    s.figure_cell = false;  // its rows draw their own sketch
    return s;
  }();
  return style;
}

std::string Layout12DateText(const std::string& date, const platform::LocalDateTime& today) {
  std::string year;
  std::string month;
  std::string day;
  std::optional<std::int64_t> y;
  // The typed date is used if it splits as expected and its year parses; otherwise year, month and
  // day are all replaced by today's, never mixed.
  if (SplitThreeNumbers(date, year, month, day) == 1) y = platform::ParseInt(year);
  if (!y) {
    char buffer[8];
    y = today.year;
    // The remainder keeps the value to two digits, so the text fits the small buffer.
    std::snprintf(buffer, sizeof buffer, "%02d", today.month % 100);
    month = buffer;
    std::snprintf(buffer, sizeof buffer, "%02d", today.day % 100);
    day = buffer;
  }
  // The year is shown less 2018, so 2024 gives 6. A typed month or day appears as it was split,
  // while today's are padded to two digits.
  return "１　　　" + std::to_string(*y - 2018) + "年　" + month + "月　" + day + "日";
}

// Pages count from 0: a start of 12 gives 12, 13 and so on, and without a number in the box the
// pages are 1, 2 and so on.
std::int64_t Layout12ListNumber(const std::string& running_number, std::int32_t page) {
  const std::optional<std::int64_t> start = ListNumberValue(running_number);
  return start ? *start + page : static_cast<std::int64_t>(page) + 1;
}

bool NamesLargeDiameter(const std::string& text) {
  static const std::string kPhi = "φ";
  // Goes on to the next sign when one fails, so "20φ 50φ" is accepted for its second number.
  for (std::size_t at = text.find(kPhi); at != std::string::npos; at = text.find(kPhi, at + 1)) {
    // The digits just before the sign: a number of 35 to 999 ends there when one of its last two
    // or three digits starts a number in range ("1035φ" holds 35φ; "1000φ" holds none).
    std::size_t start = at;
    // The cast is needed because isdigit is undefined for negative values, which bytes of
    // multi-byte characters can give as plain char.
    while (start > 0 && at - start < 3 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
      --start;
    // Tries the three-digit ending, then the two-digit one. In "1035φ" the digits taken are "035";
    // the leading 0 is skipped and 35 passes. With at most three digits, stoi cannot overflow.
    for (std::size_t from = start; from + 2 <= at; ++from) {
      if (text[from] == '0') continue;
      const int n = std::stoi(text.substr(from, at - from));
      if (n >= 35 && n <= 999) return true;
    }
  }
  return false;
}

OrderSheetRun RunLayout12(double x, double y, TallyResult& tally, const SheetSettings& settings,
                          const SheetTemplate& table, PanelWriteBack& write_back) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return {};
  // Lives on the stack for the whole run, as the hooks point to it and its last list number is
  // read afterwards.
  Layout12Run state(tally, settings, *doc);
  CellList none;
  const OrderSheetRun run =
      RunOrderSheet(Layout12Style(), x, y, tally, settings, table, none, state.Hooks());
  // When there is no next number, the panel's running number is left as it was.
  if (auto next = NextRunningNumber(run, state.last_list_number()))
    write_back.running_number = next;
  return run;
}

void OrderSheet_Layout12(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back) {
  // The frame works on copies of x and y, so the caller's coordinates are not moved.
  RunLayout12(x, y, tally, settings, LoadedTemplate(), write_back);
}

}  // namespace zelvart
