// The numbered order sheets of layout number 4 (options "1", "2", "4", "5", "6" and "7").
#include "sheets/layouts/layout4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/element.h"
#include "engine/lists.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_wrappers.h"
#include "host/fixed_decimals.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "host/window_selection.h"
#include "panel/template_loader.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/layouts/list_layouts.h"
#include "tally/keyword_parsers.h"
#include "tally/plate_size.h"

namespace zelvart {
namespace {

// The columns the options' rows are written in (the page totals at 25 .. 27 are not).
const std::vector<int> kLayout4RowAnchors = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16, 17, 18};

constexpr double kPi = 3.14159265358979323846;

std::string Trimmed(const std::string& s) { return platform::Trim(s); }
std::string Number(double v) { return platform::FormatNumber(v); }

// Placeholder values of the panel's layout-4 boxes.
std::string ProjectNumberValue(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.project_number);
}
std::string ClassificationValue(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.classification);
}
std::string Classification2Value(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.classification2);
}
// Passed on untrimmed, unlike TrimmedDateValue: blanks around the typed date stay in the text.
std::string DateAsTypedValue(const SheetSettings& s, std::int32_t) { return s.sheet_date; }
std::string LotValue(const SheetSettings& s, std::int32_t) { return Trimmed(s.lot); }
std::string RemarksValue(const SheetSettings& s, std::int32_t) { return Trimmed(s.remarks); }
std::string MemberPositionValue(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.member_position);
}
std::string ProductNameValue(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.product_name);
}
std::string ProcessingGroupValue(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.processing_group);
}
std::string EraDateValue(const SheetSettings& s, std::int32_t) {
  return EraDate(Trimmed(s.sheet_date), platform::CurrentClock());
}
// Only the hyphen and the number are widened; the detail number keeps its own width. "A1" on page
// 1 with a first sheet number of 3 gives "A1－４".
std::string WideSheetNumberValue(const SheetSettings& s, std::int32_t page) {
  return Trimmed(s.detail_number) +
         platform::ToFullWidth("-" + std::to_string(SheetNumberOf(s, page)));
}

constexpr PlaceholderMatch kIn = PlaceholderMatch::kContains;
constexpr PlaceholderText kAsStored = PlaceholderText::kStored;

// The header keys options "2" and "4" share, the sheet date as `date` gives it.
std::vector<Placeholder> HeaderKeys(PlaceholderValue date) {
  // Keys are matched by containment and "$区分2" contains "$区分", so the longer key is listed first;
  // keep that order when adding keys. Option "5" looks up "$工事番号" in this list by its marker to
  // replace the value.
  return {{"$会社名称", HeaderField::kSupplier},
          {"$工事名", HeaderField::kProjectName},
          {"$作成日", HeaderField::kNone, kIn, kAsStored, date},
          {"$作成者", HeaderField::kAuthor},
          {"$明細番号", HeaderField::kNone, kIn, kAsStored, DetailAndSheetNumber},
          {"$工事番号", HeaderField::kNone, kIn, kAsStored, ProjectNumberValue},
          {"$区分2", HeaderField::kNone, kIn, kAsStored, Classification2Value},
          {"$区分", HeaderField::kNone, kIn, kAsStored, ClassificationValue},
          {"$年", HeaderField::kNone, kIn, kAsStored, SheetYearValue},
          {"$月", HeaderField::kNone, kIn, kAsStored, SheetMonthValue},
          {"$日", HeaderField::kNone, kIn, kAsStored, SheetDayValue}};
}

std::string TrimmedDateValue(const SheetSettings& s, std::int32_t) { return Trimmed(s.sheet_date); }

// Column numbers of cells are separate from anchor numbers: the count, for example, is drawn at
// anchor 15 but stored in cell 10.
void AppendCell(ItemRow& r, int column, const std::string& text) {
  r.cells.AppendCell(r.cell_row, column, text);
}

// Name (anchor 1, cell 1).
void NameColumn(ItemRow& r) { AppendCell(r, 1, r.Text(1, ItemName(r.plate, r.settings))); }

// Count at anchor 15 (cell 10) and the weight of the row's plates (cell 12, not drawn).
void CountAndWeightColumns(ItemRow& r) {
  // A row without a count gets neither count nor weight.
  if (r.quantity <= 0) return;
  AppendCell(r, 10, r.Text(15, std::to_string(r.quantity)));
  const double weight = PlateWeightKg(r.plate, static_cast<double>(r.quantity));
  // Rounded and then printed with one decimal, so 12.34 is stored as "12.3" and 12 as "12.0".
  AppendCell(r, 12, FormatFixed(RoundTo(weight, 1), 1));
}

// Both sides must be above 0; a plate with only one known side is treated as having no size.
bool HasSize(const PlateRecord& p) { return p.SizeA > 0 && p.SizeB > 0; }

// The texts of the plate, blank-trimmed and widened, with each as stored.
template <typename Visit>
void ForEachPlateText(const ItemRow& r, Visit visit) {
  // Ids that the document no longer resolves and elements that are not texts are passed over.
  // Visitors get the widened text for keyword tests and the stored one for literal comparisons.
  for (std::int32_t id : r.plate.InnerElementIds) {
    const engine::EngineElement* el = r.doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    visit(KeywordMatcher::Widen(el->TextString()), el->TextString());
  }
}

// For callers that need only a yes or no; HoleMarkOf calls FindIn itself because it needs the
// position.
bool Holds(const KeywordMatcher& m, const std::string& wide) {
  std::size_t at = 0;
  return m.FindIn(wide, at) != nullptr;
}

// Draws the columns, storing most of them as cells too, then gathers flags over all the plate's
// texts, and only then draws the circles. Drawing after the gathering gives one circle for each
// kind of mark, however many texts ask for it.
void Option2Row(ItemRow& r) {
  const PlateRecord& p = r.plate;
  NameColumn(r);
  AppendCell(r, 2, r.Text(2, p.Material));
  if (p.Thickness > 0) {
    AppendCell(r, 5, r.Text(5, Number(p.Thickness)));
    r.Text(13, "P");
    r.Text(14, "L-");
  }
  if (HasSize(p)) {
    // A rectangle shows its sides, B before A: with B = 300 and A = 150 the text is "型 300x150".
    // Any other outline shows the word alone.
    r.Text(16, IsRectangle(p)
                   ? "型 " + Number(RoundTo(p.SizeB, 0)) + "x" + Number(RoundTo(p.SizeA, 0))
                   : "型");
  }
  CountAndWeightColumns(r);

  // Processing marks: circles as wide as the figure cell.
  if (p.InnerElementIds.empty()) return;
  const SheetSettings& s = r.settings;
  const KeywordMatcher holes(s.hole_keywords), bevel(s.bevel_keywords), plating(s.plating_keywords),
      white(s.white_keywords), bend90(s.bend90_keywords), bend(s.bend_keywords);
  bool hole = false, bevelled = false, plated = false, whitened = false, bent90 = false,
       bent = false;
  ForEachPlateText(r, [&](const std::string& t, const std::string&) {
    // Unlike the flags below, which stay set once found, the last text with a hole keyword
    // decides. With "φ" as a keyword, "φ２２" followed by "φ８０" ends as false, and the reverse order
    // as true. A text without a keyword leaves the flag alone.
    if (const std::optional<bool> h = HoleMarkOf(holes, t)) hole = *h;
    bevelled = bevelled || Holds(bevel, t);
    plated = plated || Holds(plating, t);
    whitened = whitened || Holds(white, t);
    bent90 = bent90 || Holds(bend90, t);
    bent = bent || Holds(bend, t);
  });
  // Anchor 17 is marked when there is no hole or when a bend90 keyword was found, so a plate with
  // a hole and such a bend is marked at 17, 18 and 20. Both kinds of bend share anchor 20.
  const struct {
    bool on;
    int anchor;
  } marks[] = {{hole, 18},     {bevelled, 19},       {plated, 21},
               {whitened, 22}, {bent || bent90, 20}, {!hole || bent90, 17}};
  const double radius = r.params.FigureCellWidth() / 2;
  // TakeMarkPosition stands last in the test because it records the position as taken; a mark that
  // is off must not reserve a place.
  for (const auto& m : marks) {
    // The template checks refuse a sheet without a figure cell width above 0.
    if (!m.on || radius <= 0 || !TakeMarkPosition(r, m.anchor)) continue;
    DrawArc(r.AnchorX(m.anchor), r.AnchorY(m.anchor), radius, 0, 2 * kPi, 1,
            r.params.Anchors[static_cast<std::size_t>(m.anchor)].Colour);
  }
}

// The material is drawn in two parts at anchors 3 and 4, but its cell keeps the whole text. The
// marks are gathered first and drawn afterwards, as in Option2Row.
void Option4Row(ItemRow& r) {
  const PlateRecord& p = r.plate;
  NameColumn(r);
  const MaterialParts material = SplitMaterial(p.Material);
  r.Text(3, material.letters);
  r.Text(4, material.number);
  AppendCell(r, 2, p.Material);
  r.Text(5, ThicknessPrefix(p.ThicknessLabel));
  if (HasSize(p)) {
    const std::string b = Number(RoundTo(p.SizeB, 0));
    const std::string a = Number(RoundTo(p.SizeA, 0));
    // A rectangle puts its sides straight into anchors 8 and 9. Another outline puts "型" in the
    // first and both sides in the second, such as "(300×150)".
    if (IsRectangle(p)) {
      r.Text(8, b);
      r.Text(9, a);
    } else {
      r.Text(8, "型");
      r.Text(9, "(" + b + "×" + a + ")");
    }
    r.Text(6, Number(p.Thickness));
    r.Text(7, "×");
  }
  if (r.quantity > 0) r.Text(15, std::to_string(r.quantity));

  // Processing marks: "○" and short texts.
  if (p.InnerElementIds.empty()) return;
  const SheetSettings& s = r.settings;
  const KeywordMatcher holes(s.hole_keywords), scribe(s.scribe_keywords), bevel(s.bevel_keywords),
      plating(s.plating_keywords), bend(s.bend_keywords);
  bool hole = false, slot = false, scribed = false, bevelled = false, bent = false;
  int plating_kind = 0;
  ForEachPlateText(r, [&](const std::string& t, const std::string& stored) {
    hole = hole || Holds(holes, t);
    // Looked for in the stored text, since this is a fixed word and not one of the panel's
    // keywords.
    slot = slot || stored.find("長孔") != std::string::npos;
    scribed = scribed || Holds(scribe, t);
    bevelled = bevelled || Holds(bevel, t);
    // The widened text has to be exactly "メッキ" for kind 1; a longer text that holds a plating
    // keyword gives kind 2. With several plating texts the last one decides.
    if (Holds(plating, t)) plating_kind = t == "メッキ" ? 1 : 2;
    bent = bent || Holds(bend, t);
  });
  // Order matters for anchor 11, which two marks share: the first one on takes the position, so
  // "抜き孔あり" wins over the plating text.
  const struct {
    bool on;
    const char* text;
    int anchor;
  } marks[] = {{hole, "○", 17},
               {slot, "抜き孔あり", 11},
               {scribed, "○", 16},
               {bevelled, "○", 18},
               {plating_kind > 0, plating_kind == 1 ? "メッキ" : "先メッキ", 11},
               {bent, "○", 19}};
  for (const auto& m : marks) {
    if (m.on && TakeMarkPosition(r, m.anchor)) r.Text(m.anchor, m.text);
  }
}

void Option1Row(ItemRow& r) {
  const PlateRecord& p = r.plate;
  NameColumn(r);
  AppendCell(r, 2, r.Text(2, p.Material));
  if (p.Thickness > 0) {
    // The plate's own label supplies the prefix, with "PL-" as the fallback: a thickness of 12
    // without a prefix gives "PL-12".
    std::string prefix = MarkPrefix(p.ThicknessLabel);
    if (prefix.empty()) prefix = "PL-";
    AppendCell(r, 5, r.Text(5, prefix + Number(p.Thickness)));
  }
  // The cut kind is not drawn here but only stored: "○" in cell 4 for a rectangle, in cell 3 for
  // any other outline with a size.
  if (HasSize(p)) AppendCell(r, IsRectangle(p) ? 4 : 3, "○");
  CountAndWeightColumns(r);
  r.Text(16, "/");

  // The cells around anchors 18 to 20 of the page's first row, copied down into this row: only
  // what this run drew there, never the user's own elements.
  if (r.row_on_page > 0) {
    // Distance down from the first row: row 2 with a row height of 10 at scale 20 gives 400. The
    // first row must be finished before, as it is the source of the copy.
    const double offset = r.row_on_page * r.params.RowHeight() * r.scale;
    const double w = r.params.FigureCellWidth();
    const double h = r.params.FigureCellHeight();
    for (int n = 18; n <= 20; ++n) {
      // The anchor is taken as the centre of its cell, so half a cell is subtracted on both axes
      // to reach the corner (x0, y0).
      const double x0 = r.AnchorX(n) - w / 2;
      const double y0 = r.AnchorY(n, true) - h / 2;
      engine::EnginePointList corners;
      // The four corners go round the cell in order, starting at (x0, y0), so that they form a
      // closed area without crossing sides.
      corners.SetItem(0, engine::MakePoint(x0, y0));
      corners.SetItem(1, engine::MakePoint(x0 + w, y0));
      corners.SetItem(2, engine::MakePoint(x0 + w, y0 + h));
      corners.SetItem(3, engine::MakePoint(x0, y0 + h));
      TransformArea(r.doc, 0, corners, 4, 0, -offset, 2, r.block);
    }
  }

  // Processing texts at anchor 17, one for each matching text of the plate.
  if (p.InnerElementIds.empty()) return;
  const SheetSettings& s = r.settings;
  const KeywordMatcher roll(s.roll_bend_keywords), dip(s.dip_plating_keywords),
      plating(s.plating_keywords);
  ForEachPlateText(r, [&](const std::string& t, const std::string&) {
    if (Holds(roll, t)) r.Text(17, "R曲げ");
    // Dip plating is tested first, so a text that matches both keyword lists gets only the dip
    // text. The roll-bend test stands apart: one text can give a bend and a plating text together.
    if (Holds(dip, t)) {
      r.Text(17, "ﾄﾞﾌﾞﾒｯｷ");
    } else if (Holds(plating, t)) {
      r.Text(17, "メッキ");
    }
  });
  if (s.layout4_extra_item) r.Text(9, "○");
}

// The style is built on first use and shared afterwards by reference; the lambda lets it stay
// const after being filled in. The other option styles here work the same way.
const OrderSheetStyle& Option2Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout4BaseStyle();
    s.placeholders = HeaderKeys(DateAsTypedValue);
    s.row_writer = Option2Row;
    // The marks' circles, which cannot go without a size (the cell's height, not read, comes
    // with its width).
    s.row_parameters = {{SheetParameter::kFigureCellWidth, 0, true}};
    return s;
  }();
  return style;
}

// Takes the shared header keys with the trimmed date and adds the lot, remarks and product name
// keys at the end.
const OrderSheetStyle& Option4Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout4BaseStyle();
    s.placeholders = HeaderKeys(TrimmedDateValue);
    s.placeholders.push_back({"$ロット", HeaderField::kNone, kIn, kAsStored, LotValue});
    s.placeholders.push_back({"略号", HeaderField::kNone, kIn, kAsStored, RemarksValue});
    s.placeholders.push_back({"$品名", HeaderField::kNone, kIn, kAsStored, ProductNameValue});
    s.row_writer = Option4Row;
    return s;
  }();
  return style;
}

const OrderSheetStyle& Option1Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout4BaseStyle();
    // "$作成日和名" contains "$作成日", so it stands first; here it gives the date as typed, and the
    // shorter key gives the era form.
    s.placeholders = {{"$会社名称", HeaderField::kSupplier},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日和名", HeaderField::kNone, kIn, kAsStored, TrimmedDateValue},
                      {"$作成日", HeaderField::kNone, kIn, kAsStored, EraDateValue},
                      {"$作成者", HeaderField::kAuthor},
                      {"$明細番号", HeaderField::kNone, kIn, kAsStored, WideSheetNumberValue},
                      {"$工事番号", HeaderField::kNone, kIn, kAsStored, ProjectNumberValue},
                      {"$区分", HeaderField::kNone, kIn, kAsStored, ClassificationValue},
                      {"$ロット", HeaderField::kNone, kIn, kAsStored, LotValue},
                      {"$加工グル", HeaderField::kNone, PlaceholderMatch::kBothParts, kAsStored,
                       ProcessingGroupValue, "プ"},
                      {"$納入先", HeaderField::kDeliveryPlace}};
    s.row_writer = Option1Row;
    // The check cells copied down from the first row.
    s.row_parameters = {{SheetParameter::kFigureCellWidth}, {SheetParameter::kFigureCellHeight}};
    return s;
  }();
  return style;
}

// Option "5": the project number in parentheses.
std::string BracketedProjectNumberValue(const SheetSettings& s, std::int32_t) {
  return "(" + Trimmed(s.project_number) + ")";
}

// Option "5": the one-digit code of a material ("7" for any other than the listed ones).
std::string MaterialCode(const std::string& material) {
  // The position in this list is the code that is written, so the order is part of the result:
  // "ＳＮ４００Ａ" at index 2 gives "2". The list holds seven entries because "7" already stands for the
  // rest; an eighth entry would share that code.
  static const char* const kCodes[] = {"ＳＳ４００",      "ＳＭ４９０Ａ", "ＳＮ４００Ａ",
                                       "ＳＮ４００Ｂ",    "ＳＮ４９０Ｂ", "ＳＮ４９０Ｃ",
                                       "ＴＭＣＰ３２５Ｃ"};
  // Widened before the comparison, so "SS400" typed in half width also finds the first entry and
  // gives "0".
  const std::string wide = platform::ToFullWidth(material);
  for (std::size_t i = 0; i < std::size(kCodes); ++i) {
    if (wide == kCodes[i]) return std::to_string(i);
  }
  return "7";
}

// The value of a note "Ｚ＝..." (or "Ｙ＝..."): the text after its first two characters, at most
// fifty, taken from the trimmed text; none when the text is no such note.
std::optional<std::string> NoteValue(const std::string& stored, std::string_view wide_head) {
  const std::string trimmed = Trimmed(stored);
  // A search limited to position 0, which makes it a prefix test. Widening lets both "Z=" and "Ｚ＝"
  // match.
  if (platform::ToFullWidth(trimmed).rfind(wide_head, 0) != 0) return std::nullopt;
  // Counted in characters and not bytes, so the two leading characters are skipped in either
  // width: "Z=120" gives "120".
  return platform::Mid(trimmed, 3, 50);
}

// Draws only and stores no cells beyond the name. Thickness and sides form one chain over anchors
// 3 to 9, with "×" as separate texts at 6 and 8.
void Option5Row(ItemRow& r) {
  const PlateRecord& p = r.plate;
  NameColumn(r);
  r.Text(2, MaterialCode(p.Material));
  r.Text(5, ThicknessPrefix(p.ThicknessLabel));
  if (p.Thickness > 0) {
    r.Text(3, Number(p.Thickness));
    r.Text(6, "×");
    r.Text(7, Number(RoundTo(p.SizeB, 0)));
    r.Text(8, "×");
    r.Text(9, Number(RoundTo(p.SizeA, 0)));
  }
  if (HasSize(p)) r.Text(4, IsRectangle(p) ? "寸" : "カ");
  if (r.quantity > 0) r.Text(15, std::to_string(r.quantity));

  // Notes and marks, each where no mark of the run stands yet.
  if (p.InnerElementIds.empty()) return;
  const SheetSettings& s = r.settings;
  const KeywordMatcher shots(s.shot_keywords), holes(s.hole_keywords), bevel(s.bevel_keywords);
  std::string z_note, y_note;
  bool shot = false, hole = false, bevelled = false;
  ForEachPlateText(r, [&](const std::string& t, const std::string& stored) {
    // A later note of the same letter replaces the earlier one. A note without a value makes the
    // string empty again, and an empty string draws nothing.
    if (std::optional<std::string> v = NoteValue(stored, "Ｚ＝")) z_note = *v;
    if (std::optional<std::string> v = NoteValue(stored, "Ｙ＝")) y_note = *v;
    shot = shot || Holds(shots, t);
    hole = hole || Holds(holes, t);
    bevelled = bevelled || Holds(bevel, t);
  });
  // A hole is marked at anchor 11 in any case, and at anchor 13 only when no text holds a shot
  // keyword. The notes share the table with the marks, so they are subject to the same position
  // check.
  const struct {
    bool on;
    const std::string text;
    int anchor;
  } marks[] = {{!z_note.empty(), z_note, 10},
               {!y_note.empty(), y_note, 14},
               {hole && !shot, "○", 13},
               {hole, "○", 11},
               {bevelled, "○", 12}};
  for (const auto& m : marks) {
    if (m.on && TakeMarkPosition(r, m.anchor)) r.Text(m.anchor, m.text);
  }
}

const OrderSheetStyle& Option5Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout4BaseStyle();
    s.placeholders = HeaderKeys(TrimmedDateValue);
    // The marker is looked up in the shared list and not by index, so reordering HeaderKeys does
    // no harm; renaming the marker there would lose the parentheses.
    for (Placeholder& key : s.placeholders) {
      if (std::string_view(key.marker) == "$工事番号") key.value = BracketedProjectNumberValue;
    }
    s.placeholders.push_back({"略号", HeaderField::kNone, kIn, kAsStored, RemarksValue});
    s.placeholders.push_back({"$部位", HeaderField::kNone, kIn, kAsStored, MemberPositionValue});
    s.row_writer = Option5Row;
    return s;
  }();
  return style;
}

// Option "6": the project number spelled into nine one-character boxes, "$I" (first) to "$A"
// (last), padded with blanks on the left and cut to its last nine characters.
template <int kFromEnd>
std::string ProjectNumberBox(const SheetSettings& s, std::int32_t) {
  // Nine blanks in front guarantee enough characters, and Right then cuts to nine. "A1234" becomes
  // four blanks and "A1234", and "1234567890" becomes "234567890".
  const std::string padded = platform::Right(std::string(9, ' ') + Trimmed(s.project_number), 9);
  // Position 9 is box "$A". For "A1234" that is "4", box "$E" reads position 5 and gets "A", and
  // "$F" to "$I" stay blank.
  return platform::Mid(padded, 10 - kFromEnd, 1);
}
std::string HeadSymbolValue(const SheetSettings& s, std::int32_t) { return Trimmed(s.head_symbol); }
std::string StructureName2Value(const SheetSettings& s, std::int32_t) {
  return Trimmed(s.structure_name2);
}

// The two sides of a size joined by "*", the shorter one padded on the left to the longer.
std::string JoinedSize(const PlateRecord& p) {
  // A stands before B here, the reverse of options "2" and "4".
  std::string a = Number(RoundTo(p.SizeA, 0)), b = Number(RoundTo(p.SizeB, 0));
  const std::size_t la = platform::Len(a), lb = platform::Len(b);
  // Sides of 150 and 1200 give " 150*1200". At most ten blanks are added, and of the two
  // conditions at most one holds.
  if (la < lb) a = std::string(std::min<std::size_t>(lb - la, 10), ' ') + a;
  if (lb < la) b = std::string(std::min<std::size_t>(la - lb, 10), ' ') + b;
  return a + "*" + b;
}

// Drawn and stored places differ: the thickness is drawn at anchor 3 but stored in cell 5, while
// anchor 5 carries the cut kind.
void Option6Row(ItemRow& r) {
  const PlateRecord& p = r.plate;
  NameColumn(r);
  AppendCell(r, 2, r.Text(2, p.Material));
  if (p.Thickness > 0) AppendCell(r, 5, r.Text(3, Number(p.Thickness)));
  if (HasSize(p)) {
    const bool rectangle = IsRectangle(p);
    r.Text(5, rectangle ? "寸" : "型");
    AppendCell(r, rectangle ? 4 : 3, "○");
    r.Text(4, JoinedSize(p));
  }
  CountAndWeightColumns(r);

  // "○" once for each of the plate's texts that holds a hole, bevel or bend keyword.
  if (p.InnerElementIds.empty()) return;
  const SheetSettings& s = r.settings;
  const KeywordMatcher holes(s.hole_keywords), bevel(s.bevel_keywords), bend(s.bend_keywords);
  // The table refers to the matchers above and does not copy them, so it must not outlive this
  // call.
  const struct {
    const KeywordMatcher& keys;
    int anchor;
  } marks[] = {{holes, 18}, {bevel, 16}, {bend, 17}};
  // The marks are drawn directly for each text, without gathering flags and without
  // TakeMarkPosition.
  ForEachPlateText(r, [&](const std::string& t, const std::string&) {
    for (const auto& m : marks) {
      if (Holds(m.keys, t)) r.Text(m.anchor, "○");
    }
  });
}

const OrderSheetStyle& Option6Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout4BaseStyle();
    constexpr PlaceholderMatch kWhole = PlaceholderMatch::kEquals;
    // The one-letter keys must equal the whole text. By containment "$H" would also match "$HEAD",
    // which is a key of its own.
    s.placeholders = {{"$会社名称", HeaderField::kSupplier},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日和名", HeaderField::kNone, kIn, kAsStored, DateAsTypedValue},
                      {"$作成日", HeaderField::kNone, kIn, kAsStored, DateAsTypedValue},
                      {"$作成者", HeaderField::kAuthor},
                      {"$明細番号", HeaderField::kNone, kIn, kAsStored, WideSheetNumberValue},
                      {"$工事番号", HeaderField::kNone, kIn, kAsStored, ProjectNumberValue},
                      {"$HEAD", HeaderField::kNone, kIn, kAsStored, HeadSymbolValue},
                      {"$部位", HeaderField::kNone, kIn, kAsStored, MemberPositionValue},
                      {"$二次注文", HeaderField::kNone, kIn, kAsStored, StructureName2Value},
                      {"$現寸", HeaderField::kFullScaleBy},
                      {"$A", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<1>},
                      {"$B", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<2>},
                      {"$C", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<3>},
                      {"$D", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<4>},
                      {"$E", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<5>},
                      {"$F", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<6>},
                      {"$G", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<7>},
                      {"$H", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<8>},
                      {"$I", HeaderField::kNone, kWhole, kAsStored, ProjectNumberBox<9>}};
    // The named font applies to the template's texts; the function below exempts one of them by
    // comparing the stored text in full, so a title with an added blank no longer counts.
    s.template_font_rule = TemplateFont::kNamed;
    s.template_font = "ＭＳ 明朝";
    // The title alone, exactly as written, keeps the engine's first font.
    s.engine_font_text = [](const std::string& stored, const std::string&) {
      return stored == "切板発注書";
    };
    s.flag_texts = true;
    s.row_writer = Option6Row;
    return s;
  }();
  return style;
}

// Option "7": the page's running number for "$リストNo".
std::string SheetNumberValue(const SheetSettings& s, std::int32_t page) {
  return std::to_string(SheetNumberOf(s, page));
}

// Option "7"'s columns: the name in half width, the material as stored, thickness and sides right
// aligned in fixed widths (never cut), the cut kind, the bare count and the weight.
void Option7Columns(const CombinedColumns& r) {
  // Called by the frame with finished count and weight texts. Drawing goes through r.draw, whose
  // last argument shifts the text; only the count uses a shift.
  const PlateRecord& p = r.plate;
  const std::size_t thickness_width = static_cast<std::size_t>(r.thickness_width);
  r.draw(1, platform::ToHalfWidth(ItemName(p, r.settings)), 0);
  r.draw(2, p.Material, 0);
  r.draw(6, FixedWidth(Number(RoundTo(p.Thickness, r.thickness_width)), thickness_width), 0);
  r.draw(7, FixedWidth(Number(RoundTo(p.SizeB, 0)), 4), 0);
  r.draw(8, FixedWidth(Number(RoundTo(p.SizeA, 0)), 4), 0);
  r.draw(5, IsRectangle(p) ? "寸" : "型", 0);
  // Count and weight are left out together for a row without a quantity.
  if (r.quantity > 0) {
    r.draw(18, platform::ToHalfWidth(r.texts.count), r.count_shift);
    r.draw(11, r.texts.weight, 0);
  }
}

const OrderSheetStyle& Option7Style() {
  static const OrderSheetStyle style = [] {
    // Layout 3's copy policy, pages by material, row order, thickness width and print area label.
    OrderSheetStyle s = Layout3Style();
    s.layout = 4;
    s.row_anchors = kLayout4RowAnchors;
    s.run_font.clear();
    s.era_date = false;
    // Layout 3's header keys with the project number after the project name, the list number
    // counted on from the running number, then the inspector and the company.
    std::vector<Placeholder>& keys = s.placeholders;
    // Layout 3's keys must contain a project name key: the insertion below goes one past the entry
    // found, which is not valid at the end of the list.
    const auto project = std::find_if(keys.begin(), keys.end(), [](const Placeholder& p) {
      return p.field == HeaderField::kProjectName;
    });
    // Inserting may move the vector's storage, so `project` must not be used after this.
    keys.insert(project + 1, {"$工事番号", HeaderField::kProjectNumber});
    for (Placeholder& p : keys) {
      if (p.field == HeaderField::kListNumberAndPage) {
        // The marker is kept while all else is replaced, so the template's text stays the same and
        // SheetNumberValue now supplies the number.
        p = {p.marker, HeaderField::kNone, kIn, kAsStored, SheetNumberValue};
      }
    }
    keys.push_back({"＄検査", HeaderField::kInspection});
    keys.push_back({"＄会社名", HeaderField::kCompanyName});
    s.widen_replacements = false;
    s.combined.count_unit.clear();
    s.combined.columns = Option7Columns;
    s.keyword_marks.clear();  // the plate's texts are read by the option's row hook
    s.figure_cell = false;
    s.csv_table = true;
    s.numbered_sheets = true;
    return s;
  }();
  return style;
}

// What option "7" adds to a run of the frame: the "Ｚ＝" note and the processing marks of the
// plate's texts, each page's weight and count totals at anchors 26 and 25, and the run's weight
// total at anchor 27 of every page once the rows are drawn.
class Option7Sheet {
 public:
  // One matcher is built for each entry of kMarks in the same order; Marks uses one index for
  // both, so the two must stay parallel.
  Option7Sheet(const SheetSettings& settings, engine::EngineDocument& doc) : doc_(doc) {
    for (const Mark& m : kMarks) matchers_.emplace_back(settings.*m.keywords);
  }

  // The lambdas hold `this`, so the sheet must stay in place until the frame's run ends.
  // PageTotals collects what GrandTotals draws, so the pages have to be finished before the last
  // hook.
  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.on_row = [this](const OrderSheetRowView& row) { Marks(row); };
    hooks.on_page_total = [this](const OrderSheetPageView& page) { PageTotals(page); };
    hooks.after_rows = [this] { GrandTotals(); };
    return hooks;
  }

 private:
  // Names the keyword list by a pointer to a settings member, which lets the table be constexpr
  // while the words come from the settings of each run.
  struct Mark {
    std::vector<std::string> SheetSettings::*keywords;
    int anchor;
    bool text_itself;  // the plate's text, trimmed, instead of "○"
  };
  static constexpr Mark kMarks[] = {{&SheetSettings::bevel_keywords, 16, false},
                                    {&SheetSettings::drill_keywords, 17, false},
                                    {&SheetSettings::dip_plating_keywords, 3, true},
                                    {&SheetSettings::hole_keywords, 20, false},
                                    {&SheetSettings::shot_keywords, 22, false},
                                    {&SheetSettings::plating_keywords, 21, false},
                                    {&SheetSettings::bend_keywords, 24, false}};

  // A text at column anchor n of the page, in the anchor's style.
  struct Placed {
    // The anchor is a pointer into the page's parameters and is kept until GrandTotals, so those
    // parameters must live until the rows are done.
    double x, y;
    const ColumnAnchor* anchor;
  };
  // Anchor coordinates are in template units: an anchor at X = 5 with scale 20 lies 100 to the
  // right of the page's origin.
  static Placed At(const OrderSheetPageView& page, int n) {
    const ColumnAnchor& a = page.params.Anchors[static_cast<std::size_t>(n)];
    return {page.origin_x + page.scale * a.X, page.origin_y + page.scale * a.Y, &a};
  }
  // Uses the scale stored by PageTotals, which therefore has to run before the first call.
  void Draw(const Placed& at, std::string text) const {
    const ColumnAnchor& a = *at.anchor;
    DrawText(at.x, at.y, 0, text, a.Height, a.Width, a.HAlign, a.VAlign, a.Colour, scale_);
  }

  void Marks(const OrderSheetRowView& row) {
    // The Z values and the plating texts of a plate: several at one anchor are drawn as one
    // text, since each over the other cannot be read.
    std::vector<std::string> z_notes, plating_texts;
    // The 0 is never used as an anchor: the texts are drawn only if one was collected, and by then
    // this has been set.
    int plating_anchor = 0;
    for (std::int32_t id : row.plate.InnerElementIds) {
      const engine::EngineElement* el = doc_.PeekElement(id);
      // The skip comes before the font is switched, so the global font name is not left set by it.
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const std::string& text = el->TextString();
      Globals().SheetFontName = kGothicFontName;
      // A note without a value is dropped here, so it leaves no empty part in the joined text.
      if (std::optional<std::string> z = NoteValue(text, "Ｚ＝"); z && !z->empty()) {
        z_notes.push_back(*z);
      }
      // There is no break after a match: a text holding both a bevel and a hole keyword is marked
      // at anchors 16 and 20.
      for (std::size_t m = 0; m < matchers_.size(); ++m) {
        if (!matchers_[m].Matches(text)) continue;
        if (kMarks[m].text_itself) {
          plating_anchor = kMarks[m].anchor;
          if (!Trimmed(text).empty()) plating_texts.push_back(Trimmed(text));
        } else {
          row.draw(kMarks[m].anchor, "○");
        }
      }
      // The font name is global state, so it is cleared after each use and later drawing does not
      // inherit it.
      Globals().SheetFontName.clear();
    }
    Globals().SheetFontName = kGothicFontName;
    if (!z_notes.empty()) row.draw_fitted(4, JoinedNotes(z_notes), kGothicFontName);
    if (!plating_texts.empty()) {
      row.draw_fitted(plating_anchor, JoinedNotes(plating_texts), kGothicFontName);
    }
    Globals().SheetFontName.clear();
  }

  void PageTotals(const OrderSheetPageView& page) {
    scale_ = page.scale;
    Globals().SheetFontName = kGothicFontName;
    Draw(At(page, 26), FormatFixed(RoundTo(page.totals.weight, 1), 1));
    // The total is not known until the last page, so only the place is noted now.
    grand_at_.push_back(At(page, 27));
    Draw(At(page, 25), std::to_string(page.totals.count));
    Globals().SheetFontName.clear();
    // Adds the unrounded weight, so the total may differ from the sum of the printed page weights:
    // two pages of 10.04 print "10.0" each, while the total 20.08 rounds to 20.1.
    grand_ += page.totals.weight;
  }

  void GrandTotals() const {
    Globals().SheetFontName = kGothicFontName;
    // Every page receives the same total, that of the whole run.
    for (const Placed& at : grand_at_) Draw(at, Number(RoundTo(grand_, 1)));
    Globals().SheetFontName.clear();
  }

  engine::EngineDocument& doc_;
  std::vector<KeywordMatcher> matchers_;
  std::vector<Placed> grand_at_;  // anchor 27 of every finished page
  double grand_ = 0;
  // The scale of the page totalled last; GrandTotals uses it for all pages.
  double scale_ = 1;
};

// Whether a character reads as a digit on its own (half or full width).
bool IsDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９'); }

// Whether the character at byte `at` is a full-width digit or "．".
bool IsWideNumberChar(std::string_view s, std::size_t at) {
  // Keeps the three byte reads inside the string; a shorter rest is no wide character.
  if (at + 3 > s.size()) return false;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  // In UTF-8 the full-width digits are EF BC 90 to EF BC 99 and the full stop is EF BC 8E. EF
  // occurs only as a lead byte, so a match is a whole character even if `at` points into the
  // middle of another one.
  return b(0) == 0xEF && b(1) == 0xBC && ((b(2) >= 0x90 && b(2) <= 0x99) || b(2) == 0x8E);
}

// Whether a number written in full width reads 69 or more.
bool IsLargeHole(std::string_view wide_number) {
  // Text that does not parse as a number counts as not large. "６９" gives true and "６８．５" false.
  const std::optional<double> v = platform::ParseDouble(platform::ToHalfWidth(wide_number));
  return v && *v >= 69;
}

}  // namespace

// The common ground of options "1", "2", "4", "5" and "6", each of which adds its keys and its row
// writer. It is returned by value, so an option can change its copy freely. Option "7" starts from
// layout 3's style instead.
OrderSheetStyle Layout4BaseStyle() {
  OrderSheetStyle s;
  s.layout = 4;
  s.row_order = RowOrderKind::kByName;
  s.fills_cells = true;
  s.spreadsheet_rows = 20;  // no item cell in column 9: rows 29 .. 48 of a page block
  s.company = HeaderField::kSupplier;
  s.template_font_rule = TemplateFont::kEngineFirst;
  s.anchor_colours = true;
  s.area_label = HeaderField::kDetailNumber;
  s.print_area_less_margin = true;
  s.numbered_sheets = true;
  s.figure_cell = false;  // the row writers draw no sketch
  s.row_anchors = kLayout4RowAnchors;
  return s;
}

// The pointers refer to static styles and stay valid, so the caller does not free them. An option
// not listed here gives nullptr.
const OrderSheetStyle* Layout4Style(const std::string& option) {
  if (option == "1") return &Option1Style();
  if (option == "2") return &Option2Style();
  if (option == "4") return &Option4Style();
  if (option == "5") return &Option5Style();
  if (option == "6") return &Option6Style();
  if (option == "7") return &Option7Style();
  return nullptr;
}

OrderSheetRun RunLayout4Option7(double x, double y, TallyResult& tally,
                                const SheetSettings& settings, const SheetTemplate& table) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return {};
  // Built anew for each run, so the totals start at 0. It must outlive RunOrderSheet, whose hooks
  // point into it.
  Option7Sheet sheet(settings, *doc);
  CellList none;  // the option fills no cells
  return RunOrderSheet(Option7Style(), x, y, tally, settings, table, none, sheet.Hooks());
}

std::optional<std::int32_t> OrderSheet_Layout4(const std::string& option, double& x, double& y,
                                               TallyResult& tally, const SheetSettings& settings,
                                               CellList& cells) {
  const OrderSheetStyle* style = Layout4Style(option);
  if (style == nullptr) return std::nullopt;
  // Option "7" takes its own path because its marks and totals need the hooks, and it leaves
  // `cells` as they are. The others are fully described by their style.
  const OrderSheetRun run =
      option == "7" ? RunLayout4Option7(x, y, tally, settings, LoadedTemplate())
                    : RunOrderSheet(*style, x, y, tally, settings, LoadedTemplate(), cells);
  // Nothing is returned when no sheet was drawn, just as for an unknown option.
  return run.drawn ? run.next_sheet_number : std::nullopt;
}

std::int64_t SheetNumberOf(const SheetSettings& settings, std::int32_t page) {
  // Pages count from 0: a first number of 5 gives 7 on page 2. Without a usable first number,
  // counting starts at 1.
  return FirstSheetNumber(settings).value_or(1) + page;
}

std::string DetailAndSheetNumber(const SheetSettings& settings, std::int32_t page) {
  return Trimmed(settings.detail_number) + "-" + std::to_string(SheetNumberOf(settings, page));
}

SheetDay SheetDayOf(const SheetSettings& settings, const platform::Clock& clock) {
  std::string y, m, d;
  if (SplitThreeNumbers(Trimmed(settings.sheet_date), y, m, d) == 1) {
    const auto year = platform::ParseInt(y), month = platform::ParseInt(m),
               day = platform::ParseInt(d);
    // The typed date is taken whole or not at all. If one part does not parse, all three come from
    // the clock, so typed and current parts are never mixed. Ranges are not checked here.
    if (year && month && day) return {*year, *month, *day};
  }
  const platform::LocalDateTime now = clock.Now();
  return {now.year, now.month, now.day};
}

std::string SheetYearValue(const SheetSettings& s, std::int32_t) {
  return std::to_string(SheetDayOf(s, platform::CurrentClock()).year);
}
std::string SheetMonthValue(const SheetSettings& s, std::int32_t) {
  return std::to_string(SheetDayOf(s, platform::CurrentClock()).month);
}
std::string SheetDayValue(const SheetSettings& s, std::int32_t) {
  return std::to_string(SheetDayOf(s, platform::CurrentClock()).day);
}

// Only the year is converted; a typed month and day keep their form. The numbers 2024, 4 and 1
// give "06.4.1". Without three numbers the clock's date is used, with month and day in two digits.
std::string EraDate(const std::string& trimmed_date, const platform::Clock& clock) {
  std::string y, m, d;
  std::int64_t run_day = 0;  // yyyymmdd the year 2019 is judged by
  const platform::LocalDateTime now = clock.Now();
  const std::int64_t today =
      static_cast<std::int64_t>(now.year) * 10000 + now.month * 100 + now.day;
  if (SplitThreeNumbers(trimmed_date, y, m, d) == 1) {
    const auto month = platform::ParseInt(m), day = platform::ParseInt(d);
    // A month or day that does not parse or has more than two digits would spoil the yyyymmdd
    // number, so today's date is used for the comparison instead. The typed texts still appear in
    // the result.
    run_day = month && day && *month < 100 && *day < 100 ? 20190000 + *month * 100 + *day : today;
  } else {
    char buf[8];
    y = std::to_string(now.year);
    // The remainder keeps the number to two digits and thus within the buffer.
    std::snprintf(buf, sizeof buf, "%02d", now.month % 100);
    m = buf;
    std::snprintf(buf, sizeof buf, "%02d", now.day % 100);
    d = buf;
    run_day = today;
  }
  // The Heisei era ended on 30 April 2019: 20190430 still gives year "31", and 20190501 gives
  // "01".
  if (y == "2019") {
    y = run_day <= 20190430 ? "31" : "01";
  } else if (platform::Len(y) <= 4) {
    const auto year = platform::ParseInt(y);
    // Years after 2019 lose 2018, so 2020 becomes "02" and 2030 "12". Earlier years and short ones
    // such as "06" stay as typed. The length limit of four keeps the result within the buffer.
    if (year && *year > 2019) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(*year - 2018));
      y = buf;
    }
  }
  return y + "." + m + "." + d;
}

std::string ThicknessPrefix(std::string_view label) {
  const std::string prefix = MarkPrefix(label);
  const std::size_t n = platform::Len(prefix);
  // Drops the last character of a longer prefix, so "PL-" becomes "PL"; a prefix of one character
  // is kept, as nothing would remain of it.
  return n > 1 ? platform::Left(prefix, n - 1) : prefix;
}

MaterialParts SplitMaterial(const std::string& material) {
  // Split by code points, so a full-width digit is not cut inside its bytes.
  const std::u32string cps = platform::ToCodePoints(material);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (IsDigit(cps[i])) {
      // "SM490A" gives "SM" and "490A". A text that starts with a digit has empty letters, and the
      // number part is limited to 40 characters.
      return {platform::FromCodePoints(cps.substr(0, i)),
              platform::FromCodePoints(cps.substr(i, 40))};
    }
  }
  // Without a digit the whole text counts as letters.
  return {material, ""};
}

std::optional<bool> HoleMarkOf(const KeywordMatcher& holes, std::string_view wide) {
  std::size_t at = 0;
  const std::string* key = holes.FindIn(wide, at);
  // No keyword means no statement about holes, which is different from false: Option2Row then
  // keeps the flag from earlier texts.
  if (key == nullptr) return std::nullopt;
  // Collects the wide digits directly after the keyword, three bytes at a time. In "４－φ８０" with
  // the key "φ" this gives "８０".
  std::size_t end = at + key->size();
  while (IsWideNumberChar(wide, end)) end += 3;
  const std::string_view after = wide.substr(at + key->size(), end - at - key->size());
  // The same walk backwards for numbers written before the keyword. In "４－φ８０" it stops at once,
  // because "－" is not a number character, so the 4 is not read as a diameter.
  std::size_t begin = at;
  while (begin >= 3 && IsWideNumberChar(wide, begin - 3)) begin -= 3;
  const std::string_view before = wide.substr(begin, at - begin);
  // A large number on either side turns the mark off: "φ２２" gives true, "φ８０" false. A side
  // without a number does not count as large.
  return !IsLargeHole(after) && !IsLargeHole(before);
}

bool TakeMarkPosition(ItemRow& row, int anchor) {
  // The insertion both tests and records: it succeeds only for a new position. Rounding to whole
  // units makes anchors that nearly coincide count as one place. Since a call uses up the
  // position, ask only when the mark is about to be drawn.
  return row.drawn_marks.insert({RoundTo(row.AnchorX(anchor), 0), RoundTo(row.AnchorY(anchor), 0)})
      .second;
}

}  // namespace zelvart
