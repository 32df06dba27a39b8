// The list order sheets of layout numbers 1, 2 and 3.
#include "sheets/layouts/list_layouts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "host/drawing_wrappers.h"
#include "host/plane_geometry.h"
#include "host/text_alignment.h"
#include "panel/template_loader.h"
#include "platform/text.h"

namespace zelvart {
namespace {

// Describes three list order sheets as data and starts their runs. Each style function fills one
// static OrderSheetStyle on its first call and returns that same object afterwards. The entry
// functions pass that style with the caller's point, tally and settings and the loaded template to
// RunOrderSheet. The helpers above the styles are not called directly here: they are hung on the
// style's list_row, and their numbers 11, 16 and 17 are the columns or anchors they fill.
constexpr double kPi = 3.14159265358979323846;

// Layout 1 leaves the material column empty for SS400, the common grade.
bool MaterialShownUnlessSs400(const PlateRecord& plate) {
  // Both sides are compared in full width, so "SS400" and "ＳＳ４００" both leave the column empty. The
  // match is on the whole text: "PL:SS400" is not equal and is shown.
  return TrimBlanks(platform::ToFullWidth(plate.Material)) != "ＳＳ４００";
}

// Layout 1 hands the plate's colour-2 texts to the spreadsheet in column 11: the later first.
void NotesIntoColumn11(const RowNotes& notes, std::int32_t spreadsheet_row, CellList& cells) {
  // With both texts empty no cell is appended at all. With one empty the joining blank remains:
  // anchor10 "B" and anchor9 "A" give "B A", but "A" alone gives " A".
  if (notes.anchor9.empty() && notes.anchor10.empty()) return;
  cells.AppendCell(spreadsheet_row, 11, notes.anchor10 + " " + notes.anchor9);
}

// Layout 2 marks a bevelled plate at anchor 16 and a plate with holes at anchor 17.
void BevelAndHoleMarks(const PlateRecord& plate, const ColumnDraw& draw) {
  // The two marks are independent, and only the exact value 1 sets one; a plate with both gets
  // both.
  if (plate.HasBevel == 1) draw(16, "○");
  if (plate.HasHole == 1) draw(17, "○");
}

// Layout 2 draws each of the plate's texts into the figure cell as it lies on the plate, turned
// and scaled with the sketch, in colour 8 and its own font. A text wholly inside the plate is
// left to the plate's sketch, which draws it afterwards on the same point in its own colour:
// one text, not two over each other.
void TextIntoFigureCell(const FigureCellText& t) {
  const PlateRecord& plate = t.plate;
  const std::vector<std::int32_t>& contained = plate.ContainedElementIds;
  if (std::find(contained.begin(), contained.end(), t.id) != contained.end()) return;
  // The font comes from the attributes and all the rest from the element, so a text lacking either
  // is left out.
  const engine::EngineElement* el = t.doc.PeekElement(t.id);
  const auto attrs = t.doc.GetAttributes(t.id);
  if (el == nullptr || !attrs) return;
  const FigureCellFit& fit = t.fit;
  int h = 0;
  int v = 0;
  // The code is the vertex the text hangs from, and h and v receive the alignment that goes with
  // it. All three must come from the same call, or the redrawn text would shift against its point.
  const int code = TextAlignCode(t.doc, t.id, h, v);
  const engine::EngineElement p = el->Vertex(code);
  // First step: turn the text's point about the plate's centroid by fit.angle, using distance and
  // angle. With the centroid at (0, 0), the point (10, 0) and a quarter turn, (x1, y1) is (0, 10).
  const double r = Distance(plate.CentroidX, plate.CentroidY, p.X(), p.Y());
  const double a = LineAngle(plate.CentroidX, plate.CentroidY, p.X(), p.Y());
  const double x1 = r * std::cos(a + fit.angle) + plate.CentroidX;
  const double y1 = r * std::sin(a + fit.angle) + plate.CentroidY;
  // Second step: take the turned point relative to the sketch centre, so that it can be scaled and
  // set about the cell centre. With the sketch centre at (0, 5), d is 5 and u points straight up;
  // at fit.scale 0.5 the text lands 2.5 above the cell centre.
  const double d = Distance(fit.sketch_cx, fit.sketch_cy, x1, y1);
  const double u = LineAngle(fit.sketch_cx, fit.sketch_cy, x1, y1);
  // The line from vertex 0 to vertex 2 gives the text's own direction in radians; the plate's turn
  // is added to it before the change to degrees.
  const engine::EngineElement v0 = el->Vertex(0);
  const engine::EngineElement v2 = el->Vertex(2);
  const double direction = LineAngle(v0.X(), v0.Y(), v2.X(), v2.Y());
  std::string text = el->TextString();
  // The height is divided by t.scale because the call receives that scale separately: 50 at
  // t.scale 10 and fit.scale 0.5 goes in as 2.5.
  DrawTextWithFont(d * fit.scale * std::cos(u) + fit.cell_cx,
                   d * fit.scale * std::sin(u) + fit.cell_cy, (direction + fit.angle) * 180 / kPi,
                   text, el->TextAttributes().Height() / t.scale * fit.scale,
                   el->TextAttributes().Width(), h, v, 8, t.scale, attrs->FontIndex());
}

}  // namespace

const OrderSheetStyle& Layout1Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 1;
    s.row_order = RowOrderKind::kByGroup;
    s.fills_cells = true;
    // The same field also fills $会社名称 below. Layout 2 pairs the two in the same way with the
    // client, so change them together.
    s.company = HeaderField::kSupplier;
    s.placeholders = {{"$会社名称", HeaderField::kSupplier},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日", HeaderField::kSheetDate},
                      {"$作成者", HeaderField::kAuthor},
                      {"$明細番号", HeaderField::kDetailNumber}};
    s.list_row.material_shown = MaterialShownUnlessSs400;
    s.list_row.notes_cells = NotesIntoColumn11;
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
    s.list_row.marks = BevelAndHoleMarks;
    s.list_row.figure_text = TextIntoFigureCell;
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
    // ＄現寸 and ＄担当 begin with the full-width dollar sign and the other keys with the half-width
    // one. These are different characters, so keep each key's spelling.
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
    s.page_total_font = kSecondStandardFontName;
    // Each entry pairs a keyword list of the settings with an anchor. They are pointers to
    // members, so this shared style holds no settings of its own and works with those of whichever
    // run uses it. Layout 2 takes its marks from plate flags instead, and has its hole mark at 17,
    // not 20.
    s.keyword_marks = {{&SheetSettings::bevel_keywords, 16},
                       {&SheetSettings::hole_keywords, 20},
                       {&SheetSettings::plating_keywords, 21},
                       {&SheetSettings::shot_keywords, 22}};
    s.area_label = HeaderField::kStructureName;
    return s;
  }();
  return style;
}

// The point, the tally and the cells go on by non-const reference, so whatever the run changes in
// them reaches the caller.
void OrderSheet_Layout1(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells) {
  RunOrderSheet(Layout1Style(), x, y, tally, settings, LoadedTemplate(), cells);
}

void OrderSheet_Layout2(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList& cells) {
  RunOrderSheet(Layout2Style(), x, y, tally, settings, LoadedTemplate(), cells);
}

void OrderSheet_Layout3(double& x, double& y, TallyResult& tally, const SheetSettings& settings) {
  // RunOrderSheet needs a cell list, but this layout does not set fills_cells and returns none, so
  // a local list is passed and dropped.
  CellList none;
  RunOrderSheet(Layout3Style(), x, y, tally, settings, LoadedTemplate(), none);
}

}  // namespace zelvart
