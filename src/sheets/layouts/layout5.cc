// The order sheets of layout number 5.
#include "sheets/layouts/layout5.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/frame/pager.h"
#include "sheets/layouts/material_legend.h"
#include "sheets/layouts/material_symbols.h"
#include "sheets/layouts/slot_sheet_notes.h"
#include "sheets/row_order.h"
#include "sheets/sketch/arrow_notes.h"
#include "sheets/sketch/bend_diagram.h"
#include "sheets/sketch/shape_classification.h"
#include "sheets/sketch/side_notes.h"
#include "sheets/slot_pager.h"
#include "tally/plate_size.h"

namespace zelvart {
namespace {

// Draws `text` at column anchor n of the row, in the anchor's attributes.
void Column(const SheetRow& row, int n, std::string text, double dy = 0,
            std::optional<double> height = std::nullopt) {
  // dy is added as it stands, so callers multiply it by row.s themselves. A given height is in the
  // anchor's own units, like a.Height, because the scale goes to DrawText separately.
  const ColumnAnchor& a = row.Anchor(n);
  DrawText(row.X(n), row.Y(n) + dy, 0, text, height.value_or(a.Height), a.Width, a.HAlign, a.VAlign,
           a.Colour, row.s);
}

// With name_in_brackets off the whole part name is shown. With it on, only the part between the
// characters typed in name_brackets is shown, after blanks round that setting are trimmed.
std::string PartNameText(const PlateRecord& plate, const SheetSettings& settings) {
  if (!settings.name_in_brackets) return plate.PartName;
  return TextBetweenBrackets(plate.PartName, platform::Trim(settings.name_brackets));
}

// The notes wholly inside the plate an option-"2" row shows.
struct ContainedNotes {
  // The two halves of an R=/L= note. When several such notes lie in the plate, the last one read
  // wins.
  std::optional<RadiusLengthNote> radius_length;
  bool special_hole = false;
};

// Texts are widened before the search, so "R=50,L=200" and its full-width form are found alike,
// but the note is split from the text as typed. An R=/L= note needs the comma as well; without it
// the text is only tested for the hole words.
ContainedNotes ReadContainedNotes(const engine::EngineDocument& doc, const PlateRecord& plate) {
  ContainedNotes notes;
  for (std::int32_t id : plate.ContainedElementIds) {
    const engine::EngineElement* e = doc.PeekElement(id);
    if (e == nullptr || e->Kind() != engine::kKindText) continue;
    const std::string t = platform::ToFullWidth(platform::Trim(e->TextString()));
    if (t.find("Ｒ＝") != std::string::npos && t.find("Ｌ＝") != std::string::npos &&
        t.find("，") != std::string::npos) {
      notes.radius_length = SplitRadiusLengthNote(e->TextString());
    } else if (t.find("長孔") != std::string::npos || t.find("抜孔") != std::string::npos) {
      notes.special_hole = true;
    }
  }
  return notes;
}

// The run state of an option-"2" sheet beside the frame's.
class Option2Rows {
 public:
  // The two unnamed parameters keep the constructor's signature equal to that of the other row
  // classes, since RunTableSheet builds each of them with the same four arguments.
  Option2Rows(const SheetSettings& settings, const engine::EngineDocument& doc,
              const TallyResult& /*tally*/, const std::vector<TemplateEntity>& /*table*/)
      : settings_(settings), doc_(doc), keywords_(settings) {}

  // The hooks capture this object, so it has to outlive the run that calls them.
  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.place_row = [this](const PlateRecord& p, std::int32_t n) { return Place(pager_, p, n); };
    // The returned placer owns a pager that starts empty, so walking the rows with it repeats the
    // placement from the first row without moving pager_.
    hooks.fresh_row_placer = [] {
      return [pager = std::optional<SlotPager>()](const PlateRecord& p, std::int32_t n) mutable {
        return Place(pager, p, n);
      };
    };
    hooks.draw_row = [this](const SheetRow& row) { Draw(row); };
    return hooks;
  }

  // The pager is built at the first row because the rows per page are only known then. Each call
  // moves the pager on, so it must be called once for each row, in row order. The key is the full
  // part name, even where the sheet shows only its bracketed part.
  static RowPlace Place(std::optional<SlotPager>& pager, const PlateRecord& plate,
                        std::int32_t rows_per_page) {
    if (!pager) pager.emplace(rows_per_page, 1);
    const SlotPager::Place p = pager->Next(plate.PartName);
    return {p.new_page, p.slot};
  }

  void Draw(const SheetRow& row) {
    const PlateRecord& plate = row.Plate();
    Column(row, 1, PartNameText(plate, settings_));
    Column(row, 2, plate.Material);
    // A thickness of 0 leaves columns 4 and 5 blank. A label without a prefix shows "PL-".
    if (plate.Thickness > 0) {
      std::string prefix = MarkPrefix(plate.ThicknessLabel);
      Column(row, 4, prefix.empty() ? "PL-" : prefix);
      Column(row, 5, platform::FormatNumber(plate.Thickness));
    }
    Column(row, 3, "型");
    // Only a rectangle with both sides known shows its size, B before A and both rounded to whole
    // units: 99.6 by 250.2 reads 100 x 250 when B is 99.6.
    if (plate.SizeA > 0 && plate.SizeB > 0 && IsRectangle(plate)) {
      Column(row, 12, "x");
      Column(row, 13, platform::FormatNumber(RoundTo(plate.SizeB, 0)));
      Column(row, 14, platform::FormatNumber(RoundTo(plate.SizeA, 0)));
    }
    const ContainedNotes notes = ReadContainedNotes(doc_, plate);
    // An R=/L= note takes the place of the quantity in column 15; the figure itself is then not
    // drawn.
    if (row.quantity > 0) {
      if (notes.radius_length) {
        // The two halves are stacked in the one cell. With an anchor height of 4 at scale 1 they
        // are 3.5 high and sit 2.4 above and 1.4 below the anchor, which makes the 3.8 between
        // them just more than the text height.
        const double h = row.Anchor(15).Height;
        Column(row, 15, platform::Trim(notes.radius_length->first), 0.6 * h * row.s, 0.875 * h);
        Column(row, 15, platform::Trim(notes.radius_length->second), -0.35 * h * row.s, 0.875 * h);
      } else {
        Column(row, 15, std::to_string(row.quantity));
      }
    }
    // A plate without inner elements gets no marks at all, not even the one in column 17.
    if (plate.InnerElementIds.empty()) return;
    const NoteFlags f = ScanNoteKeywords(doc_, plate, keywords_, true);
    // Each keyword group found has its own mark column. The groups are independent, so one row can
    // carry several circles.
    for (const auto& [found, n] :
         {std::pair{f.hole, 18}, std::pair{f.bevel, 19}, std::pair{f.plating, 21},
          std::pair{f.white, 22}, std::pair{f.bend, 20}}) {
      if (found) Mark(row, n);
    }
    // Column 17 is the counterpart of the hole column 18, so a row whose hole circle applies must
    // not get anything in 17.
    if (f.hole) return;
    if (!notes.special_hole) {
      Mark(row, 17);
    } else if (marks_.Claim(row.X(17), row.Y(17))) {
      // The word stands where the circle of column 17 would be, with that column's alignment and
      // colour, but in the text size of column 3.
      const ColumnAnchor& a17 = row.Anchor(17);
      const ColumnAnchor& a3 = row.Anchor(3);
      std::string text = "抜孔";
      DrawText(row.X(17), row.Y(17), 0, text, a3.Height, a3.Width, a17.HAlign, a17.VAlign,
               a17.Colour, row.s);
    }
  }

 private:
  // Claim refuses a place that is already taken, so a second mark at the same spot is not drawn
  // over the first.
  void Mark(const SheetRow& row, int n) {
    if (!marks_.Claim(row.X(n), row.Y(n))) return;
    DrawArc(row.X(n), row.Y(n), 2.5 * row.s, 0, 2 * engine::kPi, 1, row.Anchor(n).Colour);
  }

  const SheetSettings& settings_;
  const engine::EngineDocument& doc_;
  NoteKeywords keywords_;
  // Empty until the first row is placed; the placers of fresh_row_placer keep their own.
  std::optional<SlotPager> pager_;
  MarkPlaces marks_;
};

// The notes wholly inside the plate an option-"3" row shows in its note line.
struct NoteLine {
  std::string radius_length;
  // "先孔" or "後孔"; the last such text in the plate decides.
  std::string hole_timing;
  bool bend = false;

  bool Empty() const { return radius_length.empty() && hole_timing.empty() && !bend; }
  // Joins the parts that are there with single blanks, in a fixed order: "R=50 L=200", "先孔" and a
  // bend give "R=50 L=200 先孔 曲げPL".
  std::string Text() const {
    std::string out;
    for (const std::string& part :
         {radius_length, hole_timing, std::string(bend ? "曲げPL" : "")}) {
      if (part.empty()) continue;
      if (!out.empty()) out += " ";
      out += part;
    }
    return out;
  }
};

NoteLine ReadNoteLine(const engine::EngineDocument& doc, const PlateRecord& plate) {
  NoteLine line;
  for (std::int32_t id : plate.ContainedElementIds) {
    const engine::EngineElement* e = doc.PeekElement(id);
    if (e == nullptr || e->Kind() != engine::kKindText) continue;
    const std::string t = platform::ToFullWidth(platform::Trim(e->TextString()));
    const auto has = [&t](const char* what) { return t.find(what) != std::string::npos; };
    // Plating texts are left out of the note line even when they also hold one of the words below;
    // the plating kind reaches the sheet through the page's kind instead.
    if (has("組立メッキ") || has("単品メッキ") || has("現場メッキ")) continue;
    // The branches exclude one another, so a text gives one note at most and an R=/L= text is not
    // searched for hole or bend words. Unlike in option "2", no comma is needed here.
    if (has("Ｒ＝") && has("Ｌ＝")) {
      line.radius_length = platform::Trim(e->TextString());
    } else if (has("先孔")) {
      line.hole_timing = "先孔";
    } else if (has("後孔")) {
      line.hole_timing = "後孔";
    } else if (has("曲げ")) {
      line.bend = true;
    }
  }
  return line;
}

// The thickness prefix of the option-"3" size column: the label's prefix ("PL" without one) cut
// before its first "-" or "－".
std::string ThicknessPrefix(const std::string& label) {
  // The default is set before the cut, so an empty prefix still gives "PL". A prefix "PL-" becomes
  // "PL", and one without a dash is returned whole.
  std::string prefix = MarkPrefix(label);
  if (prefix.empty()) prefix = "PL";
  for (const char* dash : {"-", "－"}) {
    const std::size_t at = prefix.find(dash);
    if (at != std::string::npos) return prefix.substr(0, at);
  }
  return prefix;
}

// The width factor of a text that must fit `room` / its character count; a text of height 0
// keeps `normal`.
double FittedWidth(double room, const std::string& text, double height, double normal) {
  // The result is a factor of the text height: 20 characters in a room of 680 get 34 units each,
  // which at height 40 is a width of 0.85. An empty text keeps `normal` too, which avoids the
  // division by zero.
  const std::size_t chars = platform::Len(text);
  return height > 0 && chars > 0 ? room / static_cast<double>(chars) / height : normal;
}

// Another kind gives an empty string, and DrawSpecialText then draws neither text nor circle for
// the page.
const char* PlatingKindName(const std::string& kind) {
  if (kind == "1") return "1 組立メッキ";
  if (kind == "2") return "2 単品メッキ";
  if (kind == "3") return "3 現場メッキ";
  return "";
}

// The run state of an option-"3" sheet beside the frame's.
class Option3Rows {
 public:
  Option3Rows(const SheetSettings& settings, const engine::EngineDocument& doc,
              const TallyResult& tally, const std::vector<TemplateEntity>& table)
      : settings_(settings), doc_(doc), table_(table), keywords_(settings), s_(DrawingScale(doc)) {
    // The longest thickness of the whole table, not of one page, sets the padding, so the size
    // column lines up through the entire run. The tally is read only here and not kept.
    for (const PlateRecord& r : tally.PlateTable) {
      thickness_width_ =
          std::max(thickness_width_, platform::Len(platform::FormatNumber(r.Thickness)));
    }
  }

  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.place_row = [this](const PlateRecord& p, std::int32_t n) {
      std::string kind;
      const RowPlace place = Place(pages_, p, n, kind);
      // Only the row that opens a page sets the page's kind. DrawSpecialText reads it, so the row
      // must be placed before that page's template texts are drawn.
      if (place.new_page) page_kind_ = kind;
      return place;
    };
    hooks.fresh_row_placer = [this] {
      // This placer carries its own page state and drops the kind, so it leaves both pages_ and
      // page_kind_ as they are.
      return [this, pages = KindPages()](const PlateRecord& p, std::int32_t n) mutable {
        std::string kind;
        return Place(pages, p, n, kind);
      };
    };
    hooks.draw_row = [this](const SheetRow& row) { Draw(row); };
    hooks.on_page_begun = [this](const OrderSheetPageStart& page) {
      NumberRows(page.page, page.origin_x, page.origin_y, page.params);
    };
    hooks.on_placeholder = [this](const Placeholder& p, std::size_t index, double px, double py) {
      DrawSpecialText(p, index, px, py);
    };
    return hooks;
  }

  // Pages that break when the plating kind changes or the page is full.
  struct KindPages {
    std::optional<Pager> pager;
    // The slot last given out, counted from 0 on each page.
    std::int32_t slot = 0;
  };

  // Where the row of `plate` goes on `pages`; `kind` receives its plating kind.
  RowPlace Place(KindPages& pages, const PlateRecord& plate, std::int32_t rows_per_page,
                 std::string& kind) const {
    // The state moves on with every call: the row that opens a page takes slot 0 and those after
    // it take 1, 2 and so on until the kind changes or the page is full. Rows must therefore come
    // once each and in order.
    if (!pages.pager) pages.pager.emplace(Pager::Rule::kKeyOrFull, rows_per_page);
    kind = GetPlatingKind(doc_, plate);
    if (pages.pager->BeginsPage(kind)) {
      pages.slot = 0;
      return {true, 0};
    }
    return {false, ++pages.slot};
  }

  // The row numbers of every slot of the page, counted over all pages.
  void NumberRows(std::int32_t page, double origin_x, double origin_y,
                  const TemplateParameters& params) {
    const ColumnAnchor& a = params.Anchors[23];
    // Every slot is numbered, whether or not a row will fill it. With 20 rows a page, the first
    // slot of the second page (page 1) gets 1 * 20 + 0 + 1 = 21. The page is widened to 64 bits
    // before the product so that it can't overflow 32 bits.
    for (std::int32_t k = 0; k < params.RowsPerPage(); ++k) {
      std::string number =
          std::to_string(static_cast<std::int64_t>(page) * params.RowsPerPage() + k + 1);
      DrawText(origin_x + s_ * a.X, origin_y + s_ * a.Y - k * params.RowHeight() * s_, 0, number,
               a.Height, a.Width, a.HAlign, a.VAlign, a.Colour, s_);
    }
  }

  // The two template texts drawn their own way: the project name fitted to its box, and the
  // page's plating kind with a circle round its digit.
  void DrawSpecialText(const Placeholder& p, std::size_t index, double x, double y) {
    // Placeholders with a header field are not handled here. In this option's style only "$工事名"
    // standing alone and "$メッキ名称" have none, so whatever is not the project name below is the
    // plating kind.
    if (p.field != HeaderField::kNone) return;
    const TemplateEntity& e = table_[index];
    // The template holds the angle in radians, while DrawText takes degrees.
    const double angle = e.TextAngle * 180 / engine::kPi;
    if (std::string_view(p.marker) == "$工事名") {
      std::string name = platform::Trim(settings_.project_name);
      if (name.empty()) return;
      // Up to 17 characters the template's own width is kept. Beyond that the width shrinks with
      // the length: at height 40, 17 characters would just fill 680 at width 1, and 34 characters
      // get width 0.5.
      const double width = platform::Len(name) > 17
                               ? FittedWidth(680, name, e.TextHeight, e.TextWidth)
                               : e.TextWidth;
      DrawText(x, y, angle, name, e.TextHeight, width, e.HAlign, e.VAlign, e.Colour, s_);
      return;
    }
    std::string kind = PlatingKindName(page_kind_);
    if (kind.empty()) return;
    // The circle is placed from the text as drawn, so the new element is looked up again by its
    // id. An id of 0 or an element that can't be found leaves the text without its circle.
    const std::int32_t id =
        DrawText(x, y, angle, kind, e.TextHeight, e.TextWidth, e.HAlign, e.VAlign, e.Colour, s_);
    const engine::EngineElement* text = id != 0 ? doc_.PeekElement(id) : nullptr;
    if (text == nullptr) return;
    // The drawn height moves the circle's centre from vertex 3 onto the leading digit: a height of
    // 60 shifts it 30.6 to the right. The radius depends on the drawing scale alone, not on this
    // height.
    const double h = std::fabs(text->Vertex(0).Y() - text->Vertex(6).Y());
    DrawArc(text->Vertex(3).X() + 0.51 * h, text->Vertex(3).Y(), 35 * s_, 0, 2 * engine::kPi, 1,
            e.Colour);
  }

  void Draw(const SheetRow& row) {
    const PlateRecord& plate = row.Plate();
    const NoteLine notes = ReadNoteLine(doc_, plate);
    Column(row, 1, PartNameText(plate, settings_));
    // The material symbol and the remarks of column 22 hang on the thickness as well, so a plate
    // with thickness 0 shows none of them.
    if (plate.Thickness > 0) {
      Column(row, 4, ThicknessPrefix(plate.ThicknessLabel));
      // A result of 0 means that no symbol was drawn for the material; its name then goes to the
      // remarks behind "※" so that the row still tells it.
      const int known = DrawMaterialSymbolC(row.X(3) - 24 * row.s, row.Y(3), plate.Material,
                                            row.params.Anchors, row.s, 1.0);
      DrawRemarks(row, known == 0 ? platform::Trim("※" + plate.Material) : "", notes);
    }
    if (plate.SizeA > 0 && plate.SizeB > 0) {
      // Thickness, B and A share one text, so each is brought to a fixed width to keep the "x"
      // signs of the rows under each other: the longest thickness of the table for the first, 4
      // characters for the sides.
      Column(row, 6,
             FixedWidth(platform::FormatNumber(plate.Thickness), thickness_width_) + "x" +
                 FixedWidth(platform::FormatNumber(RoundTo(plate.SizeB, 0)), 4) + "x" +
                 FixedWidth(platform::FormatNumber(RoundTo(plate.SizeA, 0)), 4));
      // One of the two shape columns is always circled when both sides are known: 18 for a
      // rectangle, 17 for any other shape.
      Circle(row, IsRectangle(plate) ? 18 : 17);
    }
    if (row.quantity > 0) Column(row, 15, std::to_string(row.quantity));
    if (plate.InnerElementIds.empty()) return;
    const NoteFlags f = ScanNoteKeywords(doc_, plate, keywords_, false);
    // These circles go through marks_, so a place gets one at most; the shape circle above does
    // not.
    for (const auto& [found, n] :
         {std::pair{f.hole, 19}, std::pair{f.bevel, 21}, std::pair{f.plating, 20}}) {
      if (found && marks_.Claim(row.X(n), row.Y(n))) Circle(row, n);
    }
  }

 private:
  void Circle(const SheetRow& row, int n) {
    DrawArc(row.X(n), row.Y(n), 25 * row.s, 0, 2 * engine::kPi, 1, row.Anchor(n).Colour);
  }

  // Column 22: the material remark above the note line when both are there.
  void DrawRemarks(const SheetRow& row, const std::string& remark, const NoteLine& notes) {
    // With both parts present the remark moves up 2.1 and the note line down 1.4, both times the
    // scale. A part that stands alone stays on the anchor.
    const ColumnAnchor& a = row.Anchor(22);
    if (!remark.empty()) {
      std::string text = remark;
      // The display width decides whether to squeeze, but the squeeze itself divides by the number
      // of characters: 16 characters at height 2.5 get 33 / 16 / 2.5 = 0.825.
      const double width = platform::DisplayWidth(remark) >= 15
                               ? FittedWidth(33, remark, a.Height, a.Width)
                               : a.Width;
      // The spacing override is global and would affect texts drawn later, so it is put back right
      // after the remark; the note line below already uses the former value.
      const double spacing = Globals().TextSpacingOverride;
      Globals().TextSpacingOverride = 1.0;
      DrawText(row.X(22), row.Y(22) + (notes.Empty() ? 0 : 2.1 * row.s), 0, text, a.Height, width,
               a.HAlign, a.VAlign, a.Colour, row.s);
      Globals().TextSpacingOverride = spacing;
    }
    if (!notes.Empty()) Column(row, 22, notes.Text(), remark.empty() ? 0 : -1.4 * row.s);
  }

  const SheetSettings& settings_;
  const engine::EngineDocument& doc_;
  const std::vector<TemplateEntity>& table_;
  NoteKeywords keywords_;
  double s_;
  std::size_t thickness_width_ = 0;
  KindPages pages_;
  std::string page_kind_;
  MarkPlaces marks_;
};

// The plating flag of the option-"1" rows and their marks between the head symbol and the sheet
// number.
std::unordered_set<std::int32_t> PlatedRows(const TallyResult& tally, const SheetSettings& settings,
                                            const engine::EngineDocument& doc) {
  // The row order that the call works out is dropped here; only the list of plated rows it fills
  // is wanted. The entries are indices into the plate table, which is how Option1Rows::Place looks
  // them up.
  std::vector<std::int32_t> plated;
  OrderRowsWithPrefix(tally, settings, doc, plated);
  return {plated.begin(), plated.end()};
}

// The remarks of a material without a symbol: "※" and the grade part of the material (after
// its first ":" or "：" as stored), then "," and the plate's second outline note.
std::string MaterialRemarks(const std::string& material, const std::string& note2) {
  // A material "材質:SM490A" with the second note "くり抜き有り" gives "※SM490A,くり抜き有り"; without a note
  // there is no comma.
  std::string text = "※" + MaterialAfterLabel(material);
  if (!note2.empty()) text += "," + note2;
  return text;
}

// The barbs an arrow of side code `code` draws beyond the shaft and the upper-left barb:
// L- at the left end, R+ and R- at the right end.
struct Barbs {
  bool left_lower = false, right_upper = false, right_lower = false;
};
Barbs BarbsOfCode(const std::string& code) {
  // Together with the upper-left barb that SideNote always draws, "22" makes full heads at both
  // ends, "12" and "21" a full left and a half right head, "11" half heads at both ends and "2" a
  // full left head alone. Any other code leaves just the half head at the left.
  if (code == "12" || code == "21") return {true, true, false};
  if (code == "22") return {true, true, true};
  if (code == "11") return {false, true, false};
  if (code == "2") return {true, false, false};
  return {};
}

// What the processing scan of an option-"1" row finds among the plate's texts and lines.
struct ProcessingFlags {
  // A hole text sets either hole or slotted_hole, but different texts of one plate can set both.
  // The other flags are independent of them.
  bool hole = false, slotted_hole = false, bevel = false, plating = false, marking = false,
       cut_out = false;
};

// Scan compares these single letters with the whole text instead of searching for them, because a
// lone "Ａ" would also be found inside longer texts such as "ＳＭ４９０Ａ".
bool IsLetterKeyword(const std::string& wide) {
  static const char* const kLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  return std::any_of(std::begin(kLetters), std::end(kLetters),
                     [&](const char* l) { return wide == l; });
}

// The run state of an option-"1" sheet beside the frame's: the slot pager with its two columns,
// each row's classification, the page legend and the places of the once-only marks.
class Option1Rows {
 public:
  Option1Rows(const SheetSettings& settings, engine::EngineDocument& doc, const TallyResult& tally,
              const std::vector<TemplateEntity>& table)
      : settings_(settings),
        doc_(doc),
        tally_(tally),
        table_(table),
        plated_(PlatedRows(tally, settings, doc)),
        head_(platform::Trim(settings.head_symbol)),
        number_(platform::Trim(settings.order_sheet_number)),
        s_(DrawingScale(doc)),
        holes_(settings.hole_keywords),
        bevels_(settings.bevel_keywords),
        platings_(settings.plating_keywords),
        legend_(kSymbolLegendLines) {}

  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.place_row = [this](const PlateRecord& p, std::int32_t n) {
      // The shape, mark and place are kept for Draw, which does not work them out again. Each row
      // must therefore be drawn before the next one is placed, or it would show the next row's
      // data.
      shape_ = ClassifyPlateShape(doc_, p, settings_);
      mark_ = Mark(p);
      place_ = Place(pager_, p, n, shape_, mark_);
      return RowPlace{place_.new_page, place_.slot, place_.column};
    };
    hooks.fresh_row_placer = [this] {
      // Classifies every plate anew and keeps the result local, so the members describing the row
      // in hand stay untouched. It goes through the same Place and Mark as the real run, so both
      // break pages alike.
      return
          [this, pager = std::optional<SlotPager>()](const PlateRecord& p, std::int32_t n) mutable {
            const SlotPager::Place place =
                Place(pager, p, n, ClassifyPlateShape(doc_, p, settings_), Mark(p));
            return RowPlace{place.new_page, place.slot, place.column};
          };
    };
    hooks.draw_row = [this](const SheetRow& row) { Draw(row); };
    hooks.on_page_begun = [this](const OrderSheetPageStart& page) {
      BeginPage(page.page, page.origin_x, page.origin_y, page.params);
    };
    hooks.on_placeholder = [this](const Placeholder& p, std::size_t index, double px, double py) {
      // The whole marker is compared, so "$ﾒｯｷ2" does not count. The index is kept because
      // DrawPlatingMark takes the text attributes from that template entry.
      if (std::string_view(p.marker) == "$ﾒｯｷ") plating_anchor_ = PlatingAnchor{px, py, index};
    };
    hooks.on_output_items = [this](engine::EngineDocument&, std::int32_t, double, double) {
      // BeginPage draws a page's legend only when the next page begins, so the last page's is
      // still due at the end. Without any page begun, params_ is null and nothing is drawn.
      if (params_) legend_.Draw(params_->Anchors, legend_x_, legend_y_, s_);
    };
    return hooks;
  }

  std::string Mark(const PlateRecord& plate) const {
    return ValueBetweenDelimiters(plate.PartName, head_, number_);
  }

  // Where the row of `plate` (of `shape` and `mark`) goes on `pager`.
  SlotPager::Place Place(std::optional<SlotPager>& pager, const PlateRecord& plate,
                         std::int32_t rows_per_page, const PlateShape& shape,
                         const std::string& mark) const {
    // Two columns of slots on a page, against one in option "2".
    if (!pager) pager.emplace(rows_per_page, 2);
    // The table index is worked out from the plate's address, so `plate` must be the very element
    // of tally_.PlateTable. A copy, or a table that has since been moved, would give a meaningless
    // index.
    const auto rep = static_cast<std::int32_t>(&plate - tally_.PlateTable.data());
    // Only a catalogue shape with bend kind 2 asks the pager for the second slot that Draw uses
    // for the side notes.
    const bool bent = shape.kind == PlateShapeKind::kCatalogue && shape.bend_kind == 2;
    return pager->Next(mark, plated_.count(rep) > 0, bent);
  }

  // A page was begun: the legend of the page before it is drawn at that page's origin.
  void BeginPage(std::int32_t page, double origin_x, double origin_y,
                 const TemplateParameters& params) {
    // The address is kept beyond this call, for the last legend, so the parameters must live until
    // the output items are drawn.
    params_ = &params;
    // This must come before the origin is overwritten, because the finished page's legend belongs
    // at the old origin. Page 0 has no page before it.
    if (page > 0) legend_.Draw(params.Anchors, legend_x_, legend_y_, s_);
    legend_x_ = origin_x;
    legend_y_ = origin_y;
    // The rows of this page use the position last reported up to now; a placeholder reported later
    // does not move their plating mark until another page begins.
    page_plating_anchor_ = plating_anchor_;
  }

  void Draw(const SheetRow& row) {
    const PlateRecord& plate = row.Plate();
    const double m = row.params.Magnification();
    Column(row, 1, mark_);
    const ColumnAnchor& a1 = row.Anchor(1);
    // SN400A has no symbol of its own here (the legend sends it to the remarks): its row is
    // marked and remarked as a material without one, so that it does not read as SS400.
    const bool symbol =
        DrawMaterialSymbolA(row.X(1), row.Y(1), plate.Material, a1.Colour, row.s, m) != 0 &&
        GradeOfMaterial(plate.Material) != MaterialGrade::kSN400A;
    // Without a symbol the row gets "※" above its mark, and the remarks name the grade with the
    // second outline note behind it. With a symbol the remarks hold that note alone, if there is
    // one.
    if (!symbol) {
      Column(row, 1, "※", 3.5 * row.s * m);
      Column(row, 26, MaterialRemarks(plate.Material, shape_.material_note2));
    } else if (!shape_.material_note2.empty()) {
      Column(row, 26, shape_.material_note2);
    }
    // Every drawn row reports its material, as the legend is made up page by page from the rows.
    legend_.Add(plate.Material);
    if (row.quantity > 0) Column(row, 15, std::to_string(row.quantity));
    if (plate.Thickness > 0) {
      Column(row, 3, TextInWideParens(plate.ThicknessText));
      Column(row, 5, platform::FormatNumber(plate.Thickness));
    }
    DrawSize(row, plate);
    // A bent catalogue plate's side notes go on its second slot, its other notes on the first.
    SheetRow second = row;
    // Only the copy's slot changes, so X and Y of `second` lead to the second slot while `row`
    // still leads to the first.
    second.slot = place_.second_slot;
    // A plate without inner elements ends here: it gets no side notes and nothing in columns 12,
    // 27 and 28, even where the shape classification has found a note.
    if (plate.InnerElementIds.empty()) return;
    // The arrow notes are found once and used twice: to match notes to sides, and in Scan, where
    // each of them counts as a bevel.
    const std::vector<ArrowNote> arrows = FindArrowNotes(doc_, plate);
    const SideNotes sides = MatchNotesToSides(doc_, plate, arrows);
    // The cross note stands over column 7, where side B is written, and the along note over column
    // 9, where side A is.
    if (!sides.cross_note.empty()) SideNote(second, 7, sides.cross_note, sides.cross_marks);
    if (!sides.along_note.empty()) SideNote(second, 9, sides.along_note, sides.along_marks);
    const ProcessingFlags f = Scan(plate, arrows);
    DrawProcessingNote(row, f);
    if (f.hole && marks_.Claim(row.X(12), row.Y(12))) {
      DrawArc(row.X(12), row.Y(12), 0.87 * row.s * m, 0, 2 * engine::kPi, 1, row.Anchor(12).Colour);
    }
    std::string hole_note = shape_.material_note1;
    // The slotted-hole words go before the outline note and win over the cut-out words, which are
    // added behind it only when neither outline note already says so. Trimming removes the blank
    // left over when the outline note is empty.
    if (f.slotted_hole) {
      hole_note = platform::Trim("ﾙｰｽﾞ孔有り " + hole_note);
    } else if (f.cut_out && hole_note.find("くり抜き有り") == std::string::npos &&
               shape_.material_note2.find("くり抜き有り") == std::string::npos) {
      hole_note = platform::Trim(hole_note + " くり抜き有り");
    }
    if (!hole_note.empty() && marks_.Claim(row.X(27), row.Y(27))) Column(row, 27, hole_note);
    if (f.plating) DrawPlatingMark(m);
  }

 private:
  struct PlatingAnchor {
    // The position of the text on the page as reported by the frame, beside its index in the
    // template table.
    double x = 0, y = 0;
    std::size_t index = 0;
  };

  void DrawSize(const SheetRow& row, const PlateRecord& plate) {
    switch (shape_.kind) {
      case PlateShapeKind::kDisc:
        // The radius is read from the first outline element, so an empty outline is passed over. A
        // radius of 50.25 gives "φ100.5".
        if (plate.Elements.Count() > 0) {
          Column(row, 8,
                 "φ" + platform::FormatNumber(RoundTo(2 * plate.Elements.Item(0).Radius(), 1)));
        }
        return;
      case PlateShapeKind::kCatalogue:
      case PlateShapeKind::kFreeSketch:
        // These shapes show the same two sides as a rectangle, but in brackets behind "型"; the
        // fall-through fills in the figures between them.
        Column(row, 4, "型");
        Column(row, 6, "(");
        Column(row, 10, ")");
        [[fallthrough]];
      case PlateShapeKind::kRectangle:
        Column(row, 7, platform::FormatNumber(RoundTo(plate.SizeB, 0)));
        Column(row, 8, "x");
        Column(row, 9, platform::FormatNumber(RoundTo(plate.SizeA, 0)));
        return;
    }
  }

  // A side note above anchor n with its dimension arrow below it: the shaft and the upper-left
  // barb always, the other barbs as the note's side code says.
  void SideNote(const SheetRow& row, int n, const std::string& note, const std::string& code) {
    const ColumnAnchor& a = row.Anchor(n);
    // All measures follow from the anchor's text height. With height 2.5 at scale 1 the note is
    // raised by 5, the shaft is 7.5 long and runs 1 below the note's position, and each barb is
    // 2.25 long.
    const double h = a.Height;
    const double px = row.X(n);
    const double py = row.Y(n) + 2 * h * row.s;
    Column(row, n, note, 2 * h * row.s);
    const double len = 3 * h * row.s;
    const double lx = px - len / 2, ly = py - 0.4 * h * row.s;
    const double rx = lx + len;
    // Angles are counted from the positive x axis at the given end: 25 and -25 open to the right
    // from the left end, 155 and 205 open to the left from the right end, so the barbs always
    // point back along the shaft.
    const auto barb = [&](double x, double y, double degrees) {
      const double r = degrees * engine::kPi / 180;
      DrawLine(x, y, x + 0.3 * len * std::cos(r), y + 0.3 * len * std::sin(r), 1, a.Colour);
    };
    DrawLine(lx, ly, rx, ly, 1, a.Colour);
    barb(lx, ly, 25);
    const Barbs b = BarbsOfCode(code);
    if (b.left_lower) barb(lx, ly, -25);
    if (b.right_upper) barb(rx, ly, 155);
    if (b.right_lower) barb(rx, ly, 205);
  }

  ProcessingFlags Scan(const PlateRecord& plate, const std::vector<ArrowNote>& arrows) const {
    ProcessingFlags f;
    // One line or arc of colour number 3 wholly inside the plate is enough for a cut-out, so the
    // loop stops at the first.
    for (std::int32_t id : plate.ContainedElementIds) {
      const engine::EngineElement* e = doc_.PeekElement(id);
      if (e == nullptr || (e->Kind() != engine::kKindLine && e->Kind() != engine::kKindArc)) {
        continue;
      }
      const auto attributes = doc_.GetAttributes(id);
      if (attributes && attributes->Colour() == 3) {
        f.cut_out = true;
        break;
      }
    }
    for (std::int32_t id : plate.InnerElementIds) {
      const engine::EngineElement* e = doc_.PeekElement(id);
      if (e == nullptr) continue;
      if (e->Kind() == engine::kKindLine || e->Kind() == engine::kKindArc) {
        const auto attributes = doc_.GetAttributes(id);
        // Lines and arcs are tested only for the marking colour set by the user and never reach
        // the keyword tests below.
        if (attributes && attributes->Colour() == settings_.marking_colour) f.marking = true;
        continue;
      }
      if (e->Kind() != engine::kKindText && e->Kind() != engine::kKindDimension) continue;
      std::string t = KeywordMatcher::Widen(e->TextString());
      const auto has = [&t](std::string_view what) { return t.find(what) != std::string::npos; };
      std::size_t at = 0;
      // With hole keywords, a text of the processing columns (T:, P:, Q:, M:) is no note.
      if (!holes_.Empty() && (has("Ｔ：") || has("Ｐ：") || has("Ｑ：") || has("Ｍ："))) t.clear();
      if (holes_.FindIn(t, at) != nullptr) {
        // Only a text that already holds a hole keyword gets this far. The second test widens the
        // text first, so that half-width "ﾙｰｽﾞ孔" is recognised too.
        if (e->TextString().find("長孔") != std::string::npos ||
            platform::ToFullWidth(e->TextString()).find("ルーズ孔") != std::string::npos) {
          f.slotted_hole = true;
        } else {
          f.hole = true;
        }
      }
      // A note at an arrow counts as a bevel by its id alone, whatever it says, and so also when
      // its text was emptied above.
      const bool arrow_note = std::any_of(arrows.begin(), arrows.end(),
                                          [id](const ArrowNote& a) { return a.note_id == id; });
      if (arrow_note) {
        f.bevel = true;
      } else {
        for (const std::string& k : bevels_.Keywords()) {
          // A letter keyword must be the whole text, while a longer keyword may stand anywhere in
          // it.
          if (IsLetterKeyword(k) ? t == k : has(k)) {
            f.bevel = true;
            break;
          }
        }
      }
      // Tested for every text, also one that has already counted as a hole or a bevel, so a single
      // text can set several flags.
      if (platings_.FindIn(t, at) != nullptr) f.plating = true;
    }
    return f;
  }

  // Anchor 28: the bend note, the bend diagram of a plate bent at 90 degrees, the bevel and the
  // marking notes.
  void DrawProcessingNote(const SheetRow& row, const ProcessingFlags& f) {
    std::string note = shape_.bend_kind == 1 ? "曲げ有り" : shape_.bend_kind == 2 ? "曲げ90°" : "";
    // The diagram needs the leg and base lengths of a catalogue shape; another shape with bend
    // kind 2 gets the words only. It hangs 13 units, scaled, below the note.
    if (shape_.bend_kind == 2 && shape_.kind == PlateShapeKind::kCatalogue) {
      DrawBendDiagram(row.X(28), row.Y(28) - 13 * row.s, 16, shape_.leg_length1, shape_.leg_length2,
                      shape_.base_length, row.s, 0.9 * row.params.Magnification(), 5);
    }
    // Each part is added behind a blank and the result is trimmed, so no blank leads when the
    // earlier parts are missing. A simple bend with bevel and marking reads "曲げ有り 開先有り ﾏｰｷﾝｸﾞ".
    if (f.bevel) note = platform::Trim(note) + " 開先有り";
    if (f.marking) note = platform::Trim(note) + " ﾏｰｷﾝｸﾞ";
    note = platform::Trim(note);
    if (!note.empty() && marks_.Claim(row.X(28), row.Y(28))) Column(row, 28, note);
  }

  // "ﾒｯｷ" in a capsule at the page's "$ﾒｯｷ" text; a page without that text gets none. The
  // capsule is centred on the text as drawn, whatever the text's alignment and however wide
  // its half-width characters run.
  void DrawPlatingMark(double m) {
    if (!page_plating_anchor_) return;
    const PlatingAnchor& p = *page_plating_anchor_;
    // All rows of a page share this one place, so the first plated row draws the capsule and the
    // later ones stop here.
    if (!marks_.Claim(p.x, p.y)) return;
    const TemplateEntity& e = table_[p.index];
    std::string text = "ﾒｯｷ";
    const std::int32_t id =
        DrawText(p.x, p.y, 0, text, e.TextHeight, e.TextWidth, e.HAlign, e.VAlign, e.Colour, s_);
    const engine::EngineElement* drawn = id != 0 ? doc_.PeekElement(id) : nullptr;
    if (drawn == nullptr) return;
    const double cx = drawn->Vertex(4).X();
    const double cy = drawn->Vertex(4).Y();
    // Half the distance between the centres of the two end arcs. At scale and magnification 1 the
    // straight part is 6.7333 long and the ends have radius 2.1, so the capsule measures 10.9333
    // by 4.2.
    const double a = 6.7333 * s_ * m / 2;
    const double r = 2.1 * s_ * m;
    // The last angle is a sweep, not an end angle: half a turn from 90 degrees closes the left
    // end, and half a turn from -90 degrees the right end.
    DrawArc(cx - a, cy, r, engine::kPi / 2, engine::kPi, 1, e.Colour);
    DrawArc(cx + a, cy, r, -engine::kPi / 2, engine::kPi, 1, e.Colour);
    DrawLine(cx + a, cy - r, cx - a, cy - r, 1, e.Colour);
    DrawLine(cx + a, cy + r, cx - a, cy + r, 1, e.Colour);
  }

  const SheetSettings& settings_;
  engine::EngineDocument& doc_;
  const TallyResult& tally_;
  const std::vector<TemplateEntity>& table_;
  // Indices into the plate table. It is filled in the constructor, before any row is placed.
  std::unordered_set<std::int32_t> plated_;
  std::string head_, number_;
  double s_;
  KeywordMatcher holes_, bevels_, platings_;
  std::optional<SlotPager> pager_;
  // This and the two members below describe the row placed last and are overwritten by the next
  // placement.
  SlotPager::Place place_;
  PlateShape shape_;
  std::string mark_;
  const TemplateParameters* params_ = nullptr;
  PageLegend legend_;
  // The origin of the page in hand, kept until its legend is drawn.
  double legend_x_ = 0, legend_y_ = 0;
  // The first follows every reported "$ﾒｯｷ" text; the second is the copy that BeginPage takes for
  // the rows of its page.
  std::optional<PlatingAnchor> plating_anchor_, page_plating_anchor_;
  MarkPlaces marks_;
};

// A run of a table sheet with its own rows (`Rows` keeps what the frame does not).
template <class Rows>
OrderSheetRun RunTableSheet(const OrderSheetStyle& style, double x, double y, TallyResult& tally,
                            const SheetSettings& settings, const SheetTemplate& table) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // Without an engine or an open document nothing is drawn and an empty run is returned.
  if (doc == nullptr) return {};
  // `rows` has to stay in scope until RunOrderSheet returns, since its hooks point back to it.
  Rows rows(settings, *doc, tally, table.entities);
  // These sheets hand no cells to their caller, so the list the frame asks for is a local one that
  // is dropped afterwards.
  CellList none;
  return RunOrderSheet(style, x, y, tally, settings, table, none, rows.Hooks());
}

}  // namespace

const OrderSheetStyle& Layout5Option2Style() {
  // Built at the first call and then shared. Options "1" and "3" start from a copy, so a change
  // here reaches them as well unless they set the same member themselves.
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 5;
    s.row_order = RowOrderKind::kByName;
    s.placeholders = {
        {"$工事名", HeaderField::kProjectName},        {"$項目", HeaderField::kItemTitle},
        {"$製作場所", HeaderField::kFabricationPlace}, {"$階数", HeaderField::kFloorCount},
        {"$ﾘｽﾄNo", HeaderField::kListNumber2Counted},  {"$担当", HeaderField::kPersonInCharge},
        {"$発注日", HeaderField::kOrderDate},          {"$会社名", HeaderField::kCompanyName}};
    s.template_font_rule = TemplateFont::kRunFont;
    s.area_label = HeaderField::kListNumber2;
    s.print_area_less_margin = true;
    s.end_message_names_file = false;
    s.page_totals = false;  // the sheets of this layout add nothing up
    s.figure_cell = false;  // its rows draw their own marks
    // Its rows' columns (the options share them), the figure and hole marks at 12.
    s.row_anchors = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 22, 26, 27, 28};
    return s;
  }();
  return style;
}

const OrderSheetStyle& Layout5Option1Style() {
  static const OrderSheetStyle style = [] {
    // Only what differs from option "2" is set below; the font rule, margin, totals and row
    // anchors are taken over.
    OrderSheetStyle s = Layout5Option2Style();
    s.row_order = RowOrderKind::kWithPrefix;
    s.placeholders = {{"$工事名", HeaderField::kProjectName},
                      {"$項目", HeaderField::kItemTitle},
                      {"$頭記号", HeaderField::kHeadSymbol},
                      {"$発注書番号", HeaderField::kOrderSheetNumberCounted},
                      {"$作成日", HeaderField::kSheetDate},
                      {"$ﾛｯﾄ", HeaderField::kLot},
                      {"$現寸", HeaderField::kFullScaleBy},
                      {"$会社名", HeaderField::kCompanyName},
                      {"$ﾒｯｷ2", HeaderField::kNone},
                      {"$ﾒｯｷ", HeaderField::kNone}};
    s.area_label = HeaderField::kHeadAndSheetNumber;
    s.row_parameters = {{SheetParameter::kMagnification}};  // the size of the row's marks
    return s;
  }();
  return style;
}

OrderSheetRun OrderSheet_Layout5_Opt1(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table) {
  // The base point is passed on by value, so this call leaves the caller's x and y as they are.
  return RunTableSheet<Option1Rows>(Layout5Option1Style(), x, y, tally, settings, table);
}

OrderSheetRun OrderSheet_Layout5_Opt2(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table) {
  return RunTableSheet<Option2Rows>(Layout5Option2Style(), x, y, tally, settings, table);
}

const OrderSheetStyle& Layout5Option3Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s = Layout5Option2Style();
    // "$工事名" is listed twice. The entry for a text equal to the marker stands first and has no
    // field, so that DrawSpecialText can fit the name to its box; a text that holds more than the
    // marker is left to the ordinary entry after it.
    s.placeholders = {{"$工事名", HeaderField::kNone, PlaceholderMatch::kEquals},
                      {"$工事名", HeaderField::kProjectName},
                      {"$頭記号", HeaderField::kHeadSymbol},
                      {"$項目", HeaderField::kItemTitle},
                      {"$ﾘｽﾄNo", HeaderField::kListNumber2Counted},
                      {"$担当", HeaderField::kPersonInCharge},
                      {"$作成日", HeaderField::kCreationDate},
                      {"$工区", HeaderField::kWorkZone2},
                      {"$メッキ名称", HeaderField::kNone},
                      {"$会社名", HeaderField::kCompanyName}};
    return s;
  }();
  return style;
}

OrderSheetRun OrderSheet_Layout5_Opt3(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings, const SheetTemplate& table) {
  return RunTableSheet<Option3Rows>(Layout5Option3Style(), x, y, tally, settings, table);
}

}  // namespace zelvart
