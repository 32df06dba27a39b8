// The order sheet of layout number 10.
#include "sheets/layouts/layout10.h"

#include <cmath>
#include <cstdint>

#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_wrappers.h"
#include "host/fixed_decimals.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/frame/output_items.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/sheet_text.h"

namespace zelvart {
namespace {

// Draws the rows and page totals of one order sheet, finding each plate's processing marks from
// keywords and colours in its contained elements, and gathers the same content as records of a CSV
// table. RunLayout10 needs an active engine document; it builds the style on top of layout 3's and
// passes RunOrderSheet the hooks of a Layout10Sheet. The row and page hooks draw and append to one
// shared record list, and the output hook names the table from that list. When the sheet was
// drawn, the list number in the panel is moved on.
constexpr char kCircle[] = "○";

// The count text of a row or a page: one blank before a single digit, then "枚", widened.
std::string CountText(std::int64_t count) {
  // A count of 7 gives " 7枚" and 12 gives "12枚" before widening, so one and two digit counts take
  // the same number of characters.
  return platform::ToFullWidth((count <= 9 ? " " : "") + std::to_string(count) + "枚");
}

// The keyword lists of the processing columns and the hole-diameter list, widened once a run.
struct ProcessingRules {
  explicit ProcessingRules(const SheetSettings& s)
      : bevel(s.bevel_keywords),
        hole(s.hole_keywords),
        shot(s.shot_keywords),
        plating(s.plating_keywords),
        pre_plating(s.pre_plating_keywords),
        hole_diameter(HoleDiameterPatterns(s.hole_diameters)),
        bend(s.bend_keywords) {}

  // "22φ", "φ22", "22Φ" and "Φ22" for every listed diameter (the keyword editor's, when it
  // turned the rule on); an empty entry stands for no diameter and matches nothing.
  static std::vector<std::string> HoleDiameterPatterns(const std::vector<std::string>& diameters) {
    std::vector<std::string> patterns;
    for (const std::string& raw : diameters) {
      const std::string e = TrimBlanks(raw);
      // Without this skip an empty entry would add the bare signs "φ" and "Φ" as patterns.
      if (e.empty()) continue;
      for (const char* sign : {"φ", "Φ"}) {
        patterns.push_back(e + sign);
        patterns.push_back(sign + e);
      }
    }
    return patterns;
  }

  KeywordMatcher bevel, hole, shot, plating, pre_plating, hole_diameter, bend;
};

// The columns, totals and CSV table of one run.
class Layout10Sheet {
 public:
  Layout10Sheet(const SheetSettings& settings, engine::EngineDocument& doc)
      : settings_(settings),
        doc_(doc),
        rules_(settings),
        scribe_option_(settings.layout_option == "2"),
        scribe_colour_(settings.use_scribe_colour ? settings.scribe_colour : 0) {
    // The table opens with the project name, the date and the column header. The header has 15
    // columns, or 16 with "罫書き"; Row and PageTotal build their records to the same width, so a
    // column added here must be added in both.
    rows_.push_back({platform::Trim(settings.project_name)});
    rows_.push_back({settings.sheet_date});
    std::vector<std::string> header = {"ﾏｰｸ",  "材質", "板厚", "横",    "縦",   "枚数",
                                       "ﾃﾞｰﾀ", "孔",   "ﾒｯｷ",  "先ﾒｯｷ", "開先", "ｼｮｯﾄ"};
    if (scribe_option_) header.push_back("罫書き");
    for (const char* f : {"曲げ", "重量", "NET重量"}) header.push_back(f);
    rows_.push_back(std::move(header));
  }

  // The hooks capture this object, so it must outlive the run that calls them.
  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.on_row = [this](const OrderSheetRowView& row) { Row(row); };
    hooks.on_page_total = [this](const OrderSheetPageView& page) { PageTotal(page); };
    hooks.on_output_items = [this](engine::EngineDocument& doc, std::int32_t block, double x,
                                   double y) {
      // The name comes from the records gathered up to this call, and CsvName stays empty until
      // then.
      csv_name_ = CsvTableName(block, rows_);
      WriteOutputItem(doc, csv_name_, x, y, 3);
    };
    return hooks;
  }
  const std::string& CsvName() const { return csv_name_; }

 private:
  void Row(const OrderSheetRowView& row);
  void PageTotal(const OrderSheetPageView& page);

  // Settings and document are held by reference and must outlive the sheet.
  const SheetSettings& settings_;
  engine::EngineDocument& doc_;
  ProcessingRules rules_;
  bool scribe_option_;
  int scribe_colour_;
  std::vector<std::vector<std::string>> rows_;
  std::string csv_name_;
};

// Bevel, hole, pre-plating and bend are marked as soon as a text matches. Shot, plating and
// scribing only set flags in the loop, because the first two depend on what the plate's other
// texts say, which is known only after the last element.
void Layout10Sheet::Row(const OrderSheetRowView& row) {
  bool hole = false, plating = false, pre_plating = false, shot = false, scribe = false;
  std::string f_hole, f_plating, f_pre_plating, f_bevel, f_shot, f_scribe, f_bend;
  // Drawing and filling the CSV field together keeps the sheet and the table in agreement. A
  // second matching text draws again, but the field still holds one circle.
  const auto mark = [&](int anchor, std::string& field) {
    row.draw(anchor, kCircle);
    field = kCircle;
  };
  for (std::int32_t id : row.plate.ContainedElementIds) {
    const engine::EngineElement* el = doc_.PeekElement(id);
    const auto attrs = doc_.GetAttributes(id);
    if (el == nullptr || !attrs) continue;
    const int colour = attrs->Colour();
    if (el->Kind() == engine::kKindText) {
      Globals().SheetFontName = kGothicFontName;
      const std::string& text = el->TextString();
      // A text in the note colour is written out as a note and is not tested for keywords, even if
      // it contains one.
      if (settings_.use_note_colour && colour == settings_.note_colour) {
        row.draw(25, TrimBlanks(text));
      } else {
        if (rules_.bevel.Matches(text)) mark(16, f_bevel);
        if (rules_.hole.Matches(text)) {
          hole = true;
          mark(20, f_hole);
        }
        if (rules_.shot.Matches(text)) shot = true;
        if (rules_.plating.Matches(text)) plating = true;
        if (rules_.pre_plating.Matches(text)) {
          pre_plating = true;
          mark(23, f_pre_plating);
        }
        // A listed diameter such as "22φ" counts towards the shot column, not the hole column.
        if (rules_.hole_diameter.Matches(text)) shot = true;
        if (rules_.bend.Matches(text)) mark(24, f_bend);
      }
      Globals().SheetFontName.clear();
    }
    // This stands outside the text branch, so an element of any kind in the scribe colour counts.
    // With use_scribe_colour off, the colour compared is 0.
    if (scribe_option_ && colour == scribe_colour_) scribe = true;
  }
  Globals().SheetFontName = kGothicFontName;
  // Plating suppresses the shot mark, and so does pre-plating together with a hole: shot with
  // pre-plating alone still gets its circle. Plating counts here even when the next line leaves
  // its own circle out in favour of pre-plating.
  if (shot && !plating && !(pre_plating && hole)) mark(22, f_shot);
  if (plating && !pre_plating) mark(21, f_plating);
  if (scribe_option_ && scribe) mark(27, f_scribe);
  Globals().SheetFontName.clear();

  // The whole record, also for a row without a count (its count and weights empty).
  const PlateRecord& p = row.plate;
  // The fields follow the header's order. The circle under "ﾃﾞｰﾀ" is set for every row.
  std::vector<std::string> record = {row.texts.mark,
                                     row.texts.material,
                                     platform::FormatNumber(p.Thickness),
                                     platform::FormatNumber(RoundTo(p.SizeA, 0)),
                                     platform::FormatNumber(RoundTo(p.SizeB, 0)),
                                     row.texts.count,
                                     kCircle,
                                     f_hole,
                                     f_plating,
                                     f_pre_plating,
                                     f_bevel,
                                     f_shot};
  if (scribe_option_) record.push_back(f_scribe);
  record.push_back(f_bend);
  record.push_back(row.texts.weight);
  record.push_back(row.texts.net_weight);
  rows_.push_back(std::move(record));
}

void Layout10Sheet::PageTotal(const OrderSheetPageView& page) {
  const auto& anchors = page.params.Anchors;
  const ColumnAnchor& a15 = anchors[15];
  const ColumnAnchor& a11 = anchors[11];
  const ColumnAnchor& a26 = anchors[26];
  const double s = page.scale;
  Globals().SheetFontName = kGothicFontName;
  std::string count;
  if (settings_.show_quantity_total) {
    count = CountText(page.totals.count);
    // The page's total position is where the weight goes, so the count is moved left by the scaled
    // distance between anchors 15 and 11, and by 3 more units from 100 up. With anchors at 60 and
    // 100, scale 10 and a count of 120, it moves 400 + 30.
    const double x =
        page.total_x - std::fabs(a15.X - a11.X) * s - (page.totals.count >= 100 ? 3 * s : 0);
    // DrawText gets a copy, so the count goes into the record below as it was built.
    std::string t = count;
    DrawText(x, page.total_y, 0, t, a15.Height, a15.Width, a15.HAlign, a15.VAlign, a15.Colour, s);
  }
  std::string weight = FormatFixed(RoundTo(page.totals.weight, 1), 1);
  std::string net = FormatFixed(RoundTo(page.totals.net_weight, 1), 1);
  std::string drawn = weight;
  DrawText(page.total_x, page.total_y, 0, drawn, a11.Height, a11.Width, a11.HAlign, a11.VAlign,
           a11.Colour, s);
  drawn = net;
  // The net weight takes its x from its own anchor and the page origin, not from the total
  // position.
  DrawText(a26.X * s + page.origin_x, page.total_y, 0, drawn, a26.Height, a26.Width, a26.HAlign,
           a26.VAlign, a26.Colour, s);
  Globals().SheetFontName.clear();
  std::vector<std::string> record(5);
  record.push_back(count);
  // Five blanks put the count in the sixth column, "枚数"; 7 more, or 8 with the scribe column,
  // bring the weights under the last two headings. With the quantity total off, the count stays as
  // an empty field, so nothing shifts.
  record.resize(record.size() + (scribe_option_ ? 8 : 7));
  record.push_back(weight);
  record.push_back(net);
  rows_.push_back(std::move(record));
}

}  // namespace

OrderSheetStyle Layout10Style(const SheetSettings& settings) {
  OrderSheetStyle s = Layout3Style();
  s.layout = 10;
  // These are the anchors Row draws at. The template check refuses a template holding none of
  // them, so the list must follow any change in Row.
  s.row_anchors = {16, 20, 21, 22, 23, 24, 25, 27};  // its processing columns and notes
  s.row_order = RowOrderKind::kByMaterial;
  // Rows are ordered by material either way; this setting only decides whether layout 3's page key
  // is kept.
  if (!settings.by_material) s.page_key = nullptr;
  s.era_date = false;
  for (Placeholder& p : s.placeholders) {
    if (p.field == HeaderField::kSheetDate) p.field = HeaderField::kSheetDateAsTyped;
    if (p.field == HeaderField::kListNumberAndPage) p.field = HeaderField::kListNumberCounted;
  }
  s.placeholders.insert(s.placeholders.end(), {{"＄検査", HeaderField::kInspection},
                                               {"＄会社名", HeaderField::kCompanyName},
                                               {"＄工務", HeaderField::kEngineeringStaff},
                                               {"$工事記号", HeaderField::kProjectCode},
                                               {"$工区", HeaderField::kWorkZone},
                                               {"＄調達", HeaderField::kProcurement},
                                               {"$配布先", HeaderField::kDistribution}});
  // The vertical template texts take the vertical-writing form of the font.
  s.flagged_template_font = std::string("@") + kGothicFontName;
  s.combined.long_side_first = true;
  s.combined.count_shift_scaled = true;
  s.combined.weight_font = kGothicFontName;
  s.combined.net_weight_anchor = 26;
  s.keyword_marks.clear();  // the processing columns are this layout's own
  return s;
}

Layout10Run RunLayout10(double x, double y, TallyResult& tally, const SheetSettings& settings,
                        const SheetTemplate& table, PanelWriteBack& write_back) {
  Layout10Run run;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return run;
  Layout10Sheet sheet(settings, *doc);
  CellList none;
  run.sheet =
      RunOrderSheet(Layout10Style(settings), x, y, tally, settings, table, none, sheet.Hooks());
  // Read after the run, since the output hook sets the name during it.
  run.csv_table_name = sheet.CsvName();
  if (!run.sheet.drawn) return run;
  // The next run numbers its pages on; a sum beyond 32 bits leaves the box as it is.
  if (const auto list = ListNumberValue(settings.list_number)) {
    // With list number 5 and 3 pages the last page is 7. The sum is taken in 64 bits, so it cannot
    // overflow before NextRunningNumber looks at it.
    const std::int64_t last = std::int64_t{*list} + run.sheet.pages - 1;
    if (auto next = NextRunningNumber(run.sheet, last)) write_back.list_number = next;
  }
  return run;
}

// The position is passed on by value, so the caller's x and y stay as they were.
void OrderSheet_Layout10(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back) {
  RunLayout10(x, y, tally, settings, LoadedTemplate(), write_back);
}

}  // namespace zelvart
