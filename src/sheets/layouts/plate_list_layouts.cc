// The list order sheets of layout numbers 6, 8 and 9.
#include "sheets/layouts/plate_list_layouts.h"

#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "sheets/layouts/list_layouts.h"

namespace zelvart {
namespace {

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
    s.row_font.clear();
    s.weight_font_kept = true;
    s.cut_shape_mark = false;
    s.colour2_notes = false;
    s.outline_from_plate = true;
    s.keyword_marks = {{&SheetSettings::bevel_keywords, 16},
                       {&SheetSettings::hole_keywords, 20, true},
                       {&SheetSettings::plating_keywords, 21},
                       {&SheetSettings::shear_keywords, 18}};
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
                                 const SheetSettings& settings,
                                 const std::vector<TemplateEntity>& table) {
  CellList none;
  return RunOrderSheet(Layout6Style(), x, y, tally, settings, table, none);
}

OrderSheetRun OrderSheet_Layout8(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings,
                                 const std::vector<TemplateEntity>& table) {
  // A run that stops early must not leave an earlier run's pages to the placement.
  std::string& lists = PanelRequest().PagePlateLists;
  lists.clear();
  OrderSheetHooks hooks;
  hooks.on_page_start = [&lists](std::int32_t) {
    if (!lists.empty()) lists += "$";
  };
  hooks.on_row_start = [&lists](std::int32_t representative) {
    if (!lists.empty() && lists.back() != '$') lists += ",";
    lists += std::to_string(representative);
  };
  CellList none;
  return RunOrderSheet(Layout8Style(), x, y, tally, settings, table, none, hooks);
}

OrderSheetRun OrderSheet_Layout9(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings,
                                 const std::vector<TemplateEntity>& table) {
  CellList none;
  return RunOrderSheet(Layout9Style(), x, y, tally, settings, table, none);
}

}  // namespace zelvart
