// The cut-method order sheet of layout number 13.
#include "sheets/layouts/layout13.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/element_geometry.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "host/text_utils.h"
#include "panel/template_loader.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/cut_method_code.h"
#include "sheets/page_count.h"
#include "sheets/plate_sketch.h"
#include "sheets/row_order.h"
#include "sheets/sheet_text.h"

namespace zelvart {
namespace {

// Starting bounds for the extents search in DrawStrip: a minimum that is still infinite afterwards
// means that no element was measured.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Layout13Style lists these markers and Layout13Run::Value compares whole strings with them, so
// both have to go on using the same constants.
constexpr char kListNumberMarker[] = "$ﾘｽﾄNo";
constexpr char kMemberMarker[] = "$部位";
constexpr char kRemarksMarker[] = "$備考";
constexpr char kCutKindMarker[] = "$寸型";
constexpr char kCutToSize[] = "(寸　法　切)";
constexpr char kCutToShape[] = "(型  　　切)";

// Codes "3" and "4" count as cut to shape; any other code, an empty one included, counts as cut to
// size. The page's cut-kind text and the side columns of the rows both ask here, so they agree.
bool IsShaped(const std::string& code) { return code == "3" || code == "4"; }

// The state of one run: page heights, sections and list numbers, the sketch strip's cursor.
class Layout13Run {
 public:
  // The tally, settings and document are held by reference and must outlive the run; only the page
  // heights are owned.
  Layout13Run(TallyResult& tally, const SheetSettings& settings, engine::EngineDocument& doc,
              std::vector<double> page_heights)
      : tally_(tally),
        settings_(settings),
        doc_(doc),
        heights_(std::move(page_heights)),
        outline_colour_(settings.use_outline_colour ? settings.outline_colour : 0),
        running_(ListNumberValue(settings.running_number)) {}

  // The hooks capture `this`, so the object must stay in place until RunOrderSheet has returned.
  // BeginPage has to run before a page's placeholder values are asked for, and DrawRow leaves
  // behind the code that the next BeginPage compares with.
  OrderSheetHooks Hooks() {
    OrderSheetHooks h;
    h.on_page_start = [this](const SheetRow& first) { BeginPage(first); };
    // Page 0 lies at the base point, so entry 0 of the heights is never added. With heights {0,
    // 500, 400}, page 2 starts at y - 900. Pages beyond the list add no further drop.
    h.page_origin = [this](std::int32_t page, double x, double y) {
      double drop = 0;
      for (std::int32_t j = 1; j <= page && j < static_cast<std::int32_t>(heights_.size()); ++j)
        drop += heights_[static_cast<std::size_t>(j)];
      return std::make_pair(x, y - drop);
    };
    h.placeholder_value = [this](const Placeholder& p, std::int32_t) { return Value(p); };
    h.draw_row = [this](const SheetRow& row) { DrawRow(row); };
    return h;
  }

  std::int64_t last_list_number() const { return last_list_number_; }

 private:
  const PlateRecord& Plate(std::int32_t i) const {
    return tally_.PlateTable[static_cast<std::size_t>(i)];
  }

  void BeginPage(const SheetRow& first) {
    // Once is enough, because DrawStrip ends each row with the sheet layer current again.
    if (first.page == 0) SetCurrentLayer(doc_, kSheetLayer);
    page_code_ = Plate(first.representative).CutMethodCode;
    // Pages coded "1", "1", "3" give true, false, true. Page 0 is tested on its own because
    // previous_code_ starts empty and would equal an empty first code.
    opens_section_ = first.page == 0 || page_code_ != previous_code_;
    page_numbered_ = false;
  }

  // An empty string is an answer that blanks the text, while nullopt says that the marker is not
  // handled here.
  std::optional<std::string> Value(const Placeholder& p) {
    const std::string marker = p.marker;
    if (marker == kListNumberMarker) {
      if (!running_) return std::string();
      // Every list-number text of a page shows the page's number; a page that opens a section
      // takes the next one.
      if (opens_section_ && !page_numbered_) {
        // With a running number of 10 the first section gets 10 and the next 11; a page that
        // continues a section skips this step and repeats the last number.
        last_list_number_ = *running_ + sections_++;
        page_numbered_ = true;
      }
      return std::to_string(last_list_number_);
    }
    if (marker == kMemberMarker) {
      // Trimmed before the test, so that a blank setting gives an empty text and not "()".
      const std::string member = platform::Trim(settings_.author);
      return member.empty() ? std::string() : "(" + member + ")";
    }
    if (marker == kRemarksMarker) return platform::Trim(settings_.classification2);
    if (marker == kCutKindMarker) return IsShaped(page_code_) ? kCutToShape : kCutToSize;
    return std::nullopt;
  }

  // `dy` is added as it stands, so callers multiply it by the drawing scale themselves.
  void Column(const SheetRow& row, int n, std::string text, double dy = 0) {
    const ColumnAnchor& a = row.params.Anchors[static_cast<std::size_t>(n)];
    DrawText(row.X(n), row.Y(n) + dy, 0, text, a.Height, a.Width, a.HAlign, a.VAlign, a.Colour,
             row.s);
  }

  void DrawRow(const SheetRow& row) {
    const double s = row.s;
    const PlateRecord& p = Plate(row.representative);
    // Remembered for BeginPage, which finds out from it whether the next page continues the
    // section.
    previous_code_ = p.CutMethodCode;
    std::string name = p.PartName;
    if (settings_.name_in_brackets) {
      name = TextBetweenBrackets(name, platform::Trim(settings_.name_brackets));
    }
    Column(row, 1, name);
    if (p.Thickness > 0) Column(row, 5, platform::FormatNumber(p.Thickness));
    Column(row, 38, "ガス");
    if (p.SizeA > 0 && p.SizeB > 0) {
      if (!IsShaped(p.CutMethodCode)) {
        Column(row, 37, "ｘ");
        // The 0.05 lifts values just below the half before rounding to whole numbers: 120.46
        // becomes 120.51 and gives 121, while 120.44 becomes 120.49 and gives 120.
        Column(row, 7, platform::FormatNumber(RoundTo(p.SizeB + 0.05, 0)));
        Column(row, 9, platform::FormatNumber(RoundTo(p.SizeA + 0.05, 0)));
      } else if (row.slot == 0) {
        Column(row, 37, "(データー)");
      }
    }
    if (row.quantity > 0) Column(row, 15, std::to_string(row.quantity));
    Column(row, 2, p.Material);
    const std::string notes =
        Layout13Notes(doc_, p, settings_.use_cutout_colour ? settings_.cutout_colour : 0);
    // Layout13Notes joins its notes with commas, and the column has room for two lines, split at
    // the first comma. "A,B,C" becomes "A" at -2 * s and "B,C" at +2 * s.
    const std::size_t comma = notes.find(',');
    if (comma == std::string::npos) {
      if (!notes.empty()) Column(row, 39, notes);
    } else {
      Column(row, 39, notes.substr(0, comma), -2 * s);
      Column(row, 39, notes.substr(comma + 1), 2 * s);
    }
    DrawStrip(row, p, name);
  }

  // The plate at full size in the strip right of the page, its name under it.
  void DrawStrip(const SheetRow& row, const PlateRecord& p, std::string name) {
    const double s = row.s;
    double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
    LoopExtents(min_x, min_y, max_x, max_y, p.Elements, p.ElementCount());
    // A plate without measured elements is treated as a point at (0, 0), so its name still gets a
    // slot in the strip.
    if (!std::isfinite(min_x)) min_x = max_x = min_y = max_y = 0;  // no lines or arcs
    const double w = max_x - min_x;
    const double hp = max_y - min_y;
    const double cx = (min_x + max_x) / 2;
    const double cy = (min_y + max_y) / 2;
    // Each page's strip starts again at the right edge of its sheet; later rows go on from where
    // the previous slot ended.
    if (row.slot == 0) cursor_ = row.origin_x + row.params.SheetWidth() * s;
    // The slot is as wide as the larger of name and plate. With s = 1, a name of display width 8
    // asks for 800 and a plate 1200 wide for 1200. From a cursor at 3000 the centre is 3000 + 300
    // + 600 = 3900 and the cursor moves on to 4500.
    double slot = DisplayWidth(name) * 100 * s;
    if (w * s > slot) slot = w * s;
    const double tx = cursor_ + 300 * s + slot / 2;
    // Half the height above the origin puts the plate's lowest point exactly at the page's origin
    // y.
    const double ty = row.origin_y + hp / 2;
    const double dx = tx - cx;
    const double dy = ty - cy;
    SetCurrentLayer(doc_, kStripLayer);
    // Elements are shifted but not scaled, which keeps the plate at full size; kinds other than
    // lines and arcs are not copied here.
    for (const engine::EngineElement& el : p.Elements.Items()) {
      if (el.Kind() == engine::kKindLine) {
        DrawLine(el.StartX() + dx, el.StartY() + dy, el.EndX() + dx, el.EndY() + dy, 1,
                 outline_colour_);
      } else if (el.Kind() == engine::kKindArc) {
        DrawArc(el.X() + dx, el.Y() + dy, el.Radius(), el.StartAngle(), el.SweepAngle(), 1,
                outline_colour_);
      }
    }
    SetCurrentLayer(doc_, kSheetLayer);
    // The same pair of centres as for the outline, and a factor of 1.0, so that the sketch lies
    // over the copied lines.
    DrawPlateSketch(doc_, tally_, settings_, row.representative, 0, cx, cy, tx, ty, 1.0);
    // Set again so that the name and the next row land on the sheet layer whatever layer the
    // sketch call leaves current.
    SetCurrentLayer(doc_, kSheetLayer);
    DrawText(tx, row.origin_y - 200 * s - 130 * s / 2, 0, name, 130, 100.0 / 130, 1, 1, 4, s);
    cursor_ = tx + slot / 2;
  }

  TallyResult& tally_;
  const SheetSettings& settings_;
  engine::EngineDocument& doc_;
  std::vector<double> heights_;
  int outline_colour_;
  std::optional<std::int64_t> running_;  // the first list number; none: no list numbers
  std::string previous_code_;
  std::string page_code_;
  bool opens_section_ = false;
  bool page_numbered_ = false;
  // Counts numbered sections only: it rises when Value answers a list-number marker, so a template
  // without that marker leaves it and last_list_number_ at 0.
  std::int64_t sections_ = 0;
  std::int64_t last_list_number_ = 0;
  double cursor_ = 0;
};

}  // namespace

const OrderSheetStyle& Layout13Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 13;
    s.row_anchors = {37, 38, 39};  // besides the list columns
    s.row_order = RowOrderKind::kByName;
    // Rows of different cut methods never share a page this way, which lets BeginPage take the
    // code of the first row for the whole page.
    s.page_key = [](const PlateRecord& p) { return p.CutMethodCode; };
    s.first_page_key = "";
    // The keys with HeaderField::kNone get their text from Layout13Run::Value through the
    // placeholder hook.
    s.placeholders = {
        {"$工事名", HeaderField::kProjectName}, {"$工事番号", HeaderField::kProjectNumber},
        {kMemberMarker, HeaderField::kNone},    {kListNumberMarker, HeaderField::kNone},
        {"$工区", HeaderField::kSupplier},      {kRemarksMarker, HeaderField::kNone},
        {kCutKindMarker, HeaderField::kNone}};
    s.template_font_rule = TemplateFont::kRunFont;
    s.area_label = HeaderField::kDetailNumber;
    s.print_area_less_margin = true;
    s.page_totals = false;
    s.figure_cell = false;  // its rows draw their own sketch strip
    s.end_message_names_file = false;
    return s;
  }();
  return style;
}

std::string Layout13Notes(const engine::EngineDocument& doc, const PlateRecord& plate,
                          int cutout_colour) {
  std::string notes;
  // A substring test on the joined notes, so a text contained in an earlier note counts as
  // present: after "開先有り" a plain "開先" is dropped. An empty text is always found, which keeps
  // blank texts out.
  const auto has = [&notes](const std::string& t) { return notes.find(t) != std::string::npos; };
  const auto append = [&notes](const std::string& t) { notes += (notes.empty() ? "" : ",") + t; };
  if (cutout_colour != 0) {
    for (const std::int32_t id : plate.ContainedElementIds) {
      const auto attrs = doc.GetAttributes(id);
      if (attrs && attrs->Colour() == cutout_colour && !has("くり抜き有り")) append("くり抜き有り");
    }
  }
  for (const std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    const std::string w = platform::ToFullWidth(platform::Trim(el->TextString()));
    bool bend = false;
    if (w.find("曲げ") != std::string::npos && !has("曲げ加工有り")) {
      append("曲げ加工有り");
      bend = true;
    }
    // A text with "°" is never copied itself; it only yields its note. One text can give both
    // notes: "曲げ" together with "°" adds "曲げ加工有り" and then "開先有り".
    const bool degrees = w.find("°") != std::string::npos;
    bool used = bend;
    if (degrees && !has("開先有り")) {
      append("開先有り");
      used = true;
    }
    if (!used && !degrees && !has(w)) append(w);
  }
  return notes;
}

OrderSheetRun RunLayout13(double x, double y, TallyResult& tally, const SheetSettings& settings,
                          const SheetTemplate& table, PanelWriteBack& write_back) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // Without an active document an empty result goes back and `write_back` stays untouched.
  if (doc == nullptr) return {};
  const double s = DrawingScale(*doc);
  const TemplateParameters params =
      ReadTemplateParameters(table.entities, s, Layout13Style().parameter_gate);
  // The rows are paged here before the frame runs: a template without rows or without the print
  // area's page size stops the run first.
  if (!CheckSheetTemplate(Layout13Style(), params, table)) return {};
  const LayerMessageOnce one_layer_message;
  // The sheet draws on its own layers and gives back the one it found.
  const TargetLayerScope layer_found;
  std::vector<double> heights;
  // The frame's checks need neither the plates' codes nor the page heights (its pages are placed
  // by the layout): a run for the checks alone leaves the tally as it is.
  if (settings.template_check == nullptr) {
    // The codes must be in the tally before the frame runs, because the style's page key and
    // Layout13Run read them from there.
    AssignCutMethodCodes(*doc, tally, settings.hole_keywords,
                         settings.use_cutout_colour ? settings.cutout_colour : 0);
    double extent = 0;
    PaginateGroups(tally, settings, OrderRowsByName(tally, settings, doc), params.RowsPerPage(), s,
                   heights, extent);
  }
  // Must live until RunOrderSheet returns, since the hooks point into it. After a run for the
  // checks alone the heights are empty.
  Layout13Run state(tally, settings, *doc, std::move(heights));
  CellList none;
  const OrderSheetRun run =
      RunOrderSheet(Layout13Style(), x, y, tally, settings, table, none, state.Hooks());
  // When there is no next number, the panel keeps the running number it has.
  if (auto next = NextRunningNumber(run, state.last_list_number()))
    write_back.running_number = next;
  return run;
}

void OrderSheet_Layout13(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         PanelWriteBack& write_back) {
  // The base point is passed by value, so the caller's x and y are not changed.
  RunLayout13(x, y, tally, settings, LoadedTemplate(), write_back);
}

}  // namespace zelvart
