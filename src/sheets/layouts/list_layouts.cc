// The list order sheets of layout numbers 1, 2 and 3.
#include "sheets/layouts/list_layouts.h"

#include "panel/template_loader.h"

namespace zelvart {

const OrderSheetStyle& Layout1Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 1;
    s.row_order = RowOrderKind::kByGroup;
    s.fills_cells = true;
    s.company = HeaderField::kSupplier;
    s.placeholders = {{"$会社名称", HeaderField::kSupplier},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日", HeaderField::kSheetDate},
                      {"$作成者", HeaderField::kAuthor},
                      {"$明細番号", HeaderField::kDetailNumber}};
    s.skip_ss400 = true;
    s.colour2_cell = true;
    s.area_label = HeaderField::kDetailNumber;
    return s;
  }();
  return style;
}

const OrderSheetStyle& Layout2Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 2;
    s.row_order = RowOrderKind::kByFields;
    s.page_key = MaterialPageKey;
    s.first_page_key = "";
    s.fills_cells = true;
    s.company = HeaderField::kClient;
    s.run_font = kSecondStandardFontName;
    s.era_date = true;
    s.placeholders = {
        {"$会社名称", HeaderField::kClient},    {"$納入先", HeaderField::kDeliveryPlace},
        {"$工事名", HeaderField::kProjectName}, {"$作成日", HeaderField::kSheetDate},
        {"$作成者", HeaderField::kAuthor},      {"$工区", HeaderField::kWorkZone},
        {"$頁", HeaderField::kPageNumber}};
    s.template_font_rule = TemplateFont::kRunFont;
    s.bevel_hole_marks = true;
    s.figure_texts = true;
    s.area_label = HeaderField::kDetailNumber;
    return s;
  }();
  return style;
}

const OrderSheetStyle& Layout3Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 3;
    s.row_order = RowOrderKind::kByFields;
    s.page_key = MaterialPageKey;
    s.first_page_key = "xxxxx";
    s.run_font = kSecondStandardFontName;
    s.era_date = true;
    s.placeholders = {{"$工番", HeaderField::kJobNumber},
                      {"$工事名", HeaderField::kProjectName},
                      {"$納入先", HeaderField::kDeliveryPlace},
                      {"$作成日", HeaderField::kSheetDate},
                      {"＄現寸", HeaderField::kFullScaleBy},
                      {"＄担当", HeaderField::kPersonInCharge},
                      {"$加工班", HeaderField::kProcessingTeam},
                      {"$構造名", HeaderField::kStructureName},
                      {"$リストNo", HeaderField::kListNumberAndPage}};
    s.accepts_wide_dollar = true;
    s.widen_replacements = true;
    s.template_font_rule = TemplateFont::kNamed;
    s.template_font = kGothicFontName;
    s.raise_flagged_texts = true;
    s.columns = ItemColumns::kCombined;
    s.anchor_colours = true;
    s.keyword_marks = {{&SheetSettings::bevel_keywords, 16},
                       {&SheetSettings::hole_keywords, 20},
                       {&SheetSettings::plating_keywords, 21},
                       {&SheetSettings::shot_keywords, 22}};
    s.area_label = HeaderField::kStructureName;
    return s;
  }();
  return style;
}

void OrderSheet_Layout1(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells) {
  RunOrderSheet(Layout1Style(), x, y, tally, settings, TemplateTable(), cells);
}

void OrderSheet_Layout2(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells) {
  RunOrderSheet(Layout2Style(), x, y, tally, settings, TemplateTable(), cells);
}

void OrderSheet_Layout3(double& x, double& y, TallyResult& tally, const SheetSettings& settings) {
  CellList none;
  RunOrderSheet(Layout3Style(), x, y, tally, settings, TemplateTable(), none);
}

}  // namespace zelvart
