// The list order sheets of layout numbers 6, 8 and 9.
#include "sheets/layouts/plate_list_layouts.h"

#include <optional>

#include "engine/document.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "sheets/layouts/list_layouts.h"

namespace zelvart {
namespace {

constexpr char kCircle[] = "○";

// The three grow from layout 3's combined-column sheet: the long side first, dates as typed, and a
// CSV table item.
OrderSheetStyle PlateListStyle(int layout) {
  OrderSheetStyle s = Layout3Style();
  s.layout = layout;
  s.era_date = false;
  s.size_long_side_first = true;
  s.csv_table = true;
  return s;
}

// Layout 8 marks only a rectangle ("○" at 19): its anchor 18 is the shear column.
std::optional<int> RectangleMarkOnly(bool rectangle) {
  return rectangle ? std::optional<int>(19) : std::nullopt;
}

// Layout 8 outlines each sketch in its plate's own colour.
int PlateColour(const PlateRecord& plate) { return plate.Colour; }

// Layout 8's columns from the plate's texts: every text, whatever its colour, goes through four
// keyword checks (bevel "○" at 16, hole at 20 with the text itself, plating "○" at 21, shear
// "○" at 18), all in the row's font.
class PlateTextMarks {
 public:
  PlateTextMarks(const SheetSettings& settings, const engine::EngineDocument& doc)
      : doc_(doc),
        bevel_(settings.bevel_keywords),
        hole_(settings.hole_keywords),
        plating_(settings.plating_keywords),
        shear_(settings.shear_keywords) {}

  void Row(const OrderSheetRowView& row) const {
    for (std::int32_t id : row.plate.InnerElementIds) {
      const engine::EngineElement* el = doc_.PeekElement(id);
      if (el == nullptr || !doc_.GetAttributes(id) || el->Kind() != engine::kKindText) continue;
      const std::string& text = el->TextString();
      if (bevel_.Matches(text)) row.draw(16, kCircle);
      if (hole_.Matches(text)) row.draw(20, TrimBlanks(text));
      if (plating_.Matches(text)) row.draw(21, kCircle);
      if (shear_.Matches(text)) row.draw(18, kCircle);
    }
  }

 private:
  const engine::EngineDocument& doc_;
  KeywordMatcher bevel_, hole_, plating_, shear_;
};

}  // namespace

std::string MaterialThicknessPageKey(const PlateRecord& plate) {
  return plate.Material + platform::FormatNumber(plate.Thickness);
}

const OrderSheetStyle& Layout6Style() {
  static const OrderSheetStyle style = PlateListStyle(6);  // layout 3's header and marks
  return style;
}

const OrderSheetStyle& Layout8Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = PlateListStyle(8);
    s.page_key = MaterialThicknessPageKey;
    s.parameter_gate = DollarGate::kHalfWidth;
    // The list number is found in the half-width text.
    s.placeholders.back() = {"$ﾘｽﾄNo", HeaderField::kListNumberAndPage, PlaceholderMatch::kContains,
                             PlaceholderText::kHalfWidth};
    s.template_font = kSecondStandardFontName;
    s.row_font.clear();  // so the weight's font stays for the column-17 mark
    s.combined.shape_mark = RectangleMarkOnly;
    s.plate_outline_colour = PlateColour;
    s.keyword_marks.clear();  // its marks are its own (PlateTextMarks)
    return s;
  }();
  return style;
}

const OrderSheetStyle& Layout9Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = PlateListStyle(9);
    s.placeholders = {{"$工番", HeaderField::kStructureName},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日", HeaderField::kSheetDateAsTyped},
                      {"$納入先", HeaderField::kDeliveryPlace},
                      {"$発注先", HeaderField::kProcessingTeam},
                      {"$元請名", HeaderField::kPrimeContractor},
                      {"$発注者", HeaderField::kOrderer},
                      {"$工区名", HeaderField::kWorkArea},
                      {"$リストNo", HeaderField::kListNumberAndPage}};
    s.csv_date = HeaderField::kSheetDateAsTyped;
    s.keyword_marks = {{&SheetSettings::scribe_keywords, 16},
                       {&SheetSettings::hole_keywords, 20},
                       {&SheetSettings::drill_keywords, 21},
                       {&SheetSettings::shot_keywords, 22}};
    return s;
  }();
  return style;
}

OrderSheetRun OrderSheet_Layout6(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings, const SheetTemplate& table) {
  CellList none;
  return RunOrderSheet(Layout6Style(), x, y, tally, settings, table, none);
}

OrderSheetRun OrderSheet_Layout8(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings, const SheetTemplate& table) {
  // A run that stops early must not leave an earlier run's pages to the placement; a run for the
  // template checks alone leaves them.
  std::string& lists = PanelRequest().PagePlateLists;
  if (settings.template_check == nullptr) lists.clear();
  OrderSheetHooks hooks;
  hooks.on_page_start = [&lists](const SheetRow&) {
    if (!lists.empty()) lists += "$";
  };
  hooks.on_row_start = [&lists](std::int32_t representative) {
    if (!lists.empty() && lists.back() != '$') lists += ",";
    lists += std::to_string(representative);
  };
  engine::EngineApp* engine = Globals().EngineRoot;
  std::optional<PlateTextMarks> marks;
  if (engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr) {
    marks.emplace(settings, *doc);
    hooks.on_row = [&marks](const OrderSheetRowView& row) { marks->Row(row); };
  }
  CellList none;
  return RunOrderSheet(Layout8Style(), x, y, tally, settings, table, none, hooks);
}

OrderSheetRun OrderSheet_Layout9(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings, const SheetTemplate& table) {
  CellList none;
  return RunOrderSheet(Layout9Style(), x, y, tally, settings, table, none);
}

}  // namespace zelvart
