// The sketch order sheet of layout number 7.
#include "sheets/layouts/layout7.h"

#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/globals.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/layouts/material_symbols.h"
#include "sheets/layouts/slot_sheet_notes.h"
#include "sheets/row_order.h"
#include "sheets/sheet_text.h"
#include "sheets/sketch/arrow_notes.h"
#include "sheets/sketch/shape_sketch.h"
#include "sheets/slot_pager.h"

namespace zelvart {

// Apart from the first, each line holds one of the grade names that DrawLegend looks for, so a new
// grade needs both a line here and a name there. The ※ of the first line is the mark Draw gives a
// row whose material has no symbol.
const LegendLines kLayout7LegendLines = {
    "※印-備考欄による", "無印-SS400",  "　印-SM490A", "　印-SN490B",
    "　印-SN400A",      "　印-SN400B", "　印-SN490C",
};

namespace {

constexpr double kDegree = engine::kPi / 180;

std::string OrderSheetNumberValue(const SheetSettings& s, std::int32_t) {
  return platform::Trim(s.order_sheet_number);
}
std::string LotValue(const SheetSettings& s, std::int32_t) { return platform::Trim(s.lot); }

void Text(double x, double y, double angle, std::string text, double height, double width,
          int h_align, int v_align, int colour, double s) {
  DrawText(x, y, angle, text, height, width, h_align, v_align, colour, s);
}

// Draws `text` at column anchor n of the row, `rows_up` rows higher, in the anchor's attributes.
void Column(const SheetRow& row, int n, std::string text, int rows_up = 0) {
  const ColumnAnchor& a = row.Anchor(n);
  Text(row.X(n), row.Y(n) + rows_up * row.params.RowHeight() * row.s, 0, std::move(text), a.Height,
       a.Width, a.HAlign, a.VAlign, a.Colour, row.s);
}

// The material text of the remark column: the part after the first ":" or "：", else all of it.
std::string MaterialRemark(const std::string& material) {
  const std::size_t half = material.find(':');
  const std::size_t wide = material.find("：");
  // npos is the largest size_t, so the minimum picks the earlier colon when one or both are
  // present and stays npos only when neither is.
  const std::size_t at = std::min(half, wide);
  if (at == std::string::npos) return "※" + material;
  // The wide colon takes several bytes, so the skip uses its byte length: "材質:SS400" skips one
  // byte and gives "※SS400", and the wide form gives the same text.
  return "※" + material.substr(at + (at == half ? 1 : std::string_view("：").size()));
}

// Compares the whole string, so a longer keyword that merely contains one of these letters is not
// a side letter.
bool IsSideLetter(const std::string& full_width) {
  static const std::unordered_set<std::string> letters = {"Ａ", "Ｂ", "Ｃ", "Ｄ",
                                                          "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  return letters.count(full_width) > 0;
}

// What the note scan of a row finds among the plate's inner elements and its marking loop.
struct RowNotes {
  bool round_hole = false, slotted_hole = false, marking = false, plating = false;
  // Counted once per matching text, though Draw only asks whether it is above zero.
  int bevels = 0;
  // Trimmed text as drawn on the plate, not its full-width form; with several plating texts the
  // last one scanned stays.
  std::string plating_note;
};

// The run state of a sketch sheet beside the frame's.
class Layout7Rows {
 public:
  // Keeps references to all four arguments, so they must outlive the object. The keyword lists are
  // stored in the order hole, bevel, plating, which ScanNotes relies on when it indexes them.
  Layout7Rows(const SheetSettings& settings, engine::EngineDocument& doc, TallyResult& tally,
              const std::vector<TemplateEntity>& table)
      : settings_(settings),
        doc_(doc),
        tally_(tally),
        table_(table),
        s_(DrawingScale(doc)),
        legend_(kLayout7LegendLines) {
    for (const auto* list :
         {&settings.hole_keywords, &settings.bevel_keywords, &settings.plating_keywords}) {
      std::vector<std::string> wide;
      // ScanNotes compares in full width, so the keywords are converted once here and half-width
      // and full-width spellings can meet.
      for (const std::string& k : *list) wide.push_back(platform::ToFullWidth(k));
      keywords_.push_back(std::move(wide));
    }
  }

  // The lambdas capture this, so the object must stay alive and in place until the run that uses
  // them has ended. They share the page state: template lines and the plating place are gathered
  // as a page is set up, then used by Draw for its rows.
  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.order_rows = [this] {
      std::vector<std::int32_t> plated;
      RowOrder rows = OrderRowsWithPrefix(tally_, settings_, doc_, plated);
      // Place looks up plated_ to tell the pager which rows are plated, so the ordering has to run
      // before any row is placed.
      plated_.insert(plated.begin(), plated.end());
      return rows;
    };
    hooks.place_row = [this](const PlateRecord& p, std::int32_t n) { return Place(pager_, p, n); };
    // Each placer owns a pager that starts empty, so rows can be placed again from the beginning
    // without moving pager_, which belongs to place_row.
    hooks.fresh_row_placer = [this] {
      return [this, pager = std::optional<SlotPager>()](
                 const PlateRecord& p, std::int32_t n) mutable { return Place(pager, p, n); };
    };
    hooks.draw_row = [this](const SheetRow& row) { Draw(row); };
    // Line ids and the plating place belong to one page's template. Left over, they would let a
    // row match the previous page's lines or put its plating note there.
    hooks.on_page_start = [this](const SheetRow&) {
      lines_.clear();
      plating_.reset();
    };
    hooks.on_template_line = [this](std::int32_t id) { lines_.push_back(id); };
    hooks.on_placeholder = [this](const Placeholder& p, std::size_t index, double x, double y) {
      // The index is kept because Draw takes the height, width, alignment and colour of the
      // plating note from this template entity.
      if (std::string_view(p.marker) == "$ﾒｯｷ2") plating_ = PlatingPlace{index, x, y};
    };
    hooks.on_page_begun = [this](const OrderSheetPageStart& page) {
      // A legend is drawn once its page's rows are known, which is when the next page begins. It
      // must come before the origin is overwritten below, or it would land on the new page. Page 0
      // has no predecessor.
      if (page.page > 0) DrawLegend(page.params);
      legend_x_ = page.origin_x;
      legend_y_ = page.origin_y;
      params_ = &page.params;
    };
    hooks.on_page_total = [](const OrderSheetPageView&) {};
    hooks.after_rows = [this] {
      // The last page has no successor to trigger its legend, so it is drawn here. params_ is
      // still null when no page was begun.
      if (params_ != nullptr) DrawLegend(*params_);
    };
    return hooks;
  }

 private:
  struct PlatingPlace {
    std::size_t index;
    double x, y;
  };

  // Both Place and Draw take the mark from here, so the pager judges the sequence by the same text
  // that is printed.
  std::string RowMark(const PlateRecord& plate) const {
    return ValueBetweenDelimiters(plate.PartName, platform::Trim(settings_.head_symbol),
                                  platform::Trim(settings_.order_sheet_number));
  }

  // Where the row of `plate` goes on `pager`.
  RowPlace Place(std::optional<SlotPager>& pager, const PlateRecord& plate,
                 std::int32_t rows_per_column) const {
    // The pager is made at the first row because the rows per column are known only then; a later
    // call's rows_per_column has no effect on an existing pager.
    if (!pager) pager.emplace(rows_per_column, 2);
    // The subtraction needs plate to be an element of tally_.PlateTable itself; with a copy the
    // index would be meaningless. plated_ holds indices into the same table.
    const auto index = static_cast<std::int32_t>(&plate - tally_.PlateTable.data());
    const SlotPager::Place p = pager->Next(RowMark(plate), plated_.count(index) > 0);
    return {p.new_page, p.slot, p.column};
  }

  void DrawLegend(const TemplateParameters& params) {
    const int colour = params.Anchors[1].Colour;
    legend_.Draw(
        params.Anchors, legend_x_, legend_y_, s_,
        [&](const std::string& line, const ColumnAnchor& a, double x, double y) {
          std::string material = line;
          for (const char* name : {"SS400", "SM490A", "SN490B", "SN490C", "SN400B", "SN400A"}) {
            if (line.find(name) != std::string::npos) {
              material = name;
              break;
            }
          }
          // The symbol is raised by half the text height to sit level with the line: a height of 4
          // at scale 1 lifts it by 2. Its size factor is 0.3, against 1.0 in the rows.
          DrawMaterialSymbolB(x, y + a.Height * s_ / 2, material, colour, s_, 0.3);
        });
  }

  void Draw(const SheetRow& row) {
    const PlateRecord& plate = row.Plate();
    const PlateShape shape = ClassifyPlateShape(doc_, plate, settings_);
    int kind = static_cast<int>(shape.kind);
    // From here on kind 2 implies a sketch mark; a kind 2 plate without one is drawn as kind 4,
    // with "型", the brackets and the size texts. shape.kind itself is unchanged.
    if (kind == 2 && !shape.sketch_marked) kind = 4;
    const ColumnAnchor& a1 = row.Anchor(1);
    Column(row, 1, RowMark(plate));
    // A result of 0 means the row needs the fallback: a ※ in place of the symbol, and the material
    // spelled out in the remark column under the same sign.
    if (DrawMaterialSymbolB(row.X(1), row.Y(1), plate.Material, a1.Colour, row.s, 1.0) == 0) {
      Text(row.X(1), row.Y(1) + 4.5 * row.s, 0, "※", 4.0, a1.Width, a1.HAlign, a1.VAlign, a1.Colour,
           row.s);
      Column(row, 26, MaterialRemark(plate.Material));
    }
    legend_.Add(plate.Material);
    if (row.quantity > 0) Column(row, 15, std::to_string(row.quantity));
    if (plate.Thickness > 0) {
      Column(row, 3, TextInWideParens(plate.ThicknessLabel));
      Column(row, 5, platform::FormatNumber(plate.Thickness));
    }
    std::optional<engine::Vec2> sketch;
    // Sketched plates get their size text through the sketch, so the size columns further down
    // leave out sketch-marked plates of kinds 1 and 2.
    if (shape.sketch_marked && (kind == 1 || kind == 2)) {
      if (row.slot < row.params.RowsPerPage()) sketch = DrawSketch(row, shape);
    } else if (kind == 4) {
      Column(row, 4, "型");
      Column(row, 6, "(");
      Column(row, 10, ")");
    } else if (kind == 3) {
      const engine::EngineElement* e =
          plate.ElementIds.empty() ? nullptr : doc_.PeekElement(plate.ElementIds.front());
      // The diameter comes from the plate's first element, so a radius of 25 gives "※φ50". With no
      // element the radius counts as 0 and the text is still drawn.
      const double r = e != nullptr ? e->Radius() : 0;
      Column(row, 8, "※φ" + platform::FormatNumber(RoundTo(2 * r, 1)));
    }
    if ((kind == 1 && !shape.sketch_marked) || kind == 4) {
      // SizeB stands before the "x" and SizeA after it.
      Column(row, 7, platform::FormatNumber(RoundTo(plate.SizeB, 0)));
      Column(row, 8, "x");
      Column(row, 9, platform::FormatNumber(RoundTo(plate.SizeA, 0)));
    }
    std::vector<std::int32_t> note_ids = NoteElements(plate);
    // Everything below needs at least one note element, including the bend text, the top marker
    // and the sketch labels, although those come from the shape.
    if (note_ids.empty()) return;
    const RowNotes notes = ScanNotes(plate, note_ids);
    std::string processing = shape.bend_kind == 1   ? "曲げ有り"
                             : shape.bend_kind == 2 ? "曲げ90°"
                                                    : "";
    // The added text starts with a space and Trim drops it when nothing precedes: bevels alone
    // give "開先有り", a bend of kind 1 with bevels gives "曲げ有り 開先有り".
    if (notes.bevels > 0) processing = platform::Trim(processing + " 開先有り");
    if (notes.marking) processing = platform::Trim(processing + " マーキング有り");
    // The text is tested first, so a row with nothing to write does not claim the place.
    if (!processing.empty() && marks_.Claim(row.X(28), row.Y(28))) Column(row, 28, processing);
    if (notes.round_hole) {
      // For kind 2 the hole mark moves up one row, and the claim is made for the raised point:
      // with row height 10 at scale 1 it is 10 above the anchor.
      const int up = kind == 2 ? 1 : 0;
      const double y = row.Y(12) + up * row.params.RowHeight() * row.s;
      if (marks_.Claim(row.X(12), y)) {
        DrawArc(row.X(12), y, 1.0 * row.s, 0, 2 * engine::kPi, 1, row.Anchor(12).Colour);
      }
    }
    std::string slotted = shape.material_note1;
    // The hole note goes in front of the material note, and Trim removes the trailing space when
    // there is no material note.
    if (notes.slotted_hole) slotted = platform::Trim("ﾙｰｽﾞ孔有り " + slotted);
    if (!slotted.empty() && marks_.Claim(row.X(27), row.Y(27))) Column(row, 27, slotted);
    // Without a "$ﾒｯｷ2" text the page has no place for the plating note.
    if (notes.plating && plating_ && marks_.Claim(plating_->x, plating_->y)) {
      const TemplateEntity& e = table_[plating_->index];
      Text(plating_->x, plating_->y, 0, notes.plating_note, e.TextHeight, e.TextWidth, e.HAlign,
           e.VAlign, e.Colour, s_);
    }
    // The marker and labels belong to this row's own sketch; a row without one gets neither.
    if (!sketch) return;
    if (shape.rotation_angle) DrawTopMarker(sketch->x, sketch->y, row.s, *shape.rotation_angle);
    if (!shape.labels.empty()) DrawSketchLabels(sketch->x, sketch->y, row.s, shape.labels);
  }

  // The catalogue sketch on every unused template line of the page through the row point of
  // anchor 90; the centre of the last one drawn.
  std::optional<engine::Vec2> DrawSketch(const SheetRow& row, const PlateShape& shape) {
    // Anchor 90 only serves as a probe: the template line passing through it shows that the page
    // has a sketch place for this row.
    const engine::Vec2 test{row.X(90), row.Y(90)};
    std::optional<engine::Vec2> centre;
    for (std::int32_t& id : lines_) {
      if (id < 1) continue;
      const engine::EngineElement* line = doc_.PeekElement(id);
      if (line == nullptr || !line->PassesThrough(test)) continue;
      // id is a reference into lines_, so the negative sign lasts for the rest of the page, and
      // the id < 1 test keeps later rows off this line.
      id = -id;
      // The centre depends on the row alone, half a row height above the probe point: a probe at y
      // 100 with row height 10 at scale 1 gives 105.
      centre = engine::Vec2{row.X(8), test.y + row.params.RowHeight() / 2 * row.s};
      DrawShapeSketch(centre->x, centre->y, row.s, shape.corner_codes, shape.size_text, 1.0, 7);
    }
    return centre;
  }

  // The plate's inner elements, then the loop of its first hole in the marking colour.
  std::vector<std::int32_t> NoteElements(const PlateRecord& plate) const {
    std::vector<std::int32_t> ids = plate.InnerElementIds;
    for (std::int32_t h : plate.HoleList) {
      // Hole indices outside the plate table are skipped instead of being read.
      if (h < 0 || static_cast<std::size_t>(h) >= tally_.PlateTable.size()) continue;
      const PlateRecord& hole = tally_.PlateTable[static_cast<std::size_t>(h)];
      if (hole.Colour != settings_.marking_colour) continue;
      ids.insert(ids.end(), hole.ElementIds.begin(), hole.ElementIds.end());
      // Only the first hole in the marking colour contributes its loop; holes in other colours
      // before it are passed over.
      break;
    }
    return ids;
  }

  RowNotes ScanNotes(const PlateRecord& plate, const std::vector<std::int32_t>& ids) const {
    RowNotes notes;
    std::unordered_set<std::int32_t> arrow_notes;
    // Notes attached to arrows count as bevels by their id, whatever they say, so their ids are
    // collected before the texts are scanned.
    for (const ArrowNote& a : FindArrowNotes(doc_, plate)) arrow_notes.insert(a.note_id);
    const auto& [holes, bevels, platings] = std::tie(keywords_[0], keywords_[1], keywords_[2]);
    for (std::int32_t id : ids) {
      const engine::EngineElement* e = doc_.PeekElement(id);
      if (e == nullptr) continue;  // gone since the tally
      if (e->Kind() == engine::kKindLine || e->Kind() == engine::kKindArc) {
        const auto attributes = doc_.GetAttributes(id);
        // Lines and arcs matter only for their colour: a single one in the marking colour is
        // enough for the marking note.
        if (attributes && attributes->Colour() == settings_.marking_colour) notes.marking = true;
        continue;
      }
      if (e->Kind() != engine::kKindText) continue;
      const std::string raw = e->TextString();
      std::string t = platform::ToFullWidth(platform::Trim(raw));
      for (const char* field : {"Ｐ：", "Ｔ：", "Ｑ：", "Ｍ："}) {
        // Texts with one of these field labels are emptied so that no keyword can match them. An
        // arrow note among them still counts, since that test goes by id.
        if (t.find(field) != std::string::npos) t.clear();
      }
      const auto has = [&t](const std::string& k) { return t.find(k) != std::string::npos; };
      for (const std::string& k : holes) {
        if (k.empty() || !has(k)) continue;
        // The choice between slotted and round depends on the text and not on the keyword that
        // matched, so several matching keywords set the same flag.
        if (raw.find("長孔") != std::string::npos || has("ルーズ孔")) {
          notes.slotted_hole = true;
        } else {
          notes.round_hole = true;
        }
      }
      if (arrow_notes.count(id) > 0) {
        ++notes.bevels;
      } else {
        for (const std::string& k : bevels) {
          // A side letter must be the entire text, otherwise the keyword "Ａ" would count the "Ａ"
          // inside "ＢＡＳＥ". Longer keywords may stand anywhere in the text.
          if (!k.empty() && (IsSideLetter(k) ? t == k : has(k))) {
            ++notes.bevels;
            break;
          }
        }
      }
      for (const std::string& k : platings) {
        if (k.empty() || !has(k)) continue;
        notes.plating = true;
        notes.plating_note = platform::Trim(raw);
        break;
      }
    }
    return notes;
  }

  const SheetSettings& settings_;
  engine::EngineDocument& doc_;
  TallyResult& tally_;
  const std::vector<TemplateEntity>& table_;
  double s_;
  std::vector<std::vector<std::string>> keywords_;  // hole, bevel, plating, in full width
  // Indices into tally_.PlateTable, filled by the order_rows hook.
  std::unordered_set<std::int32_t> plated_;
  std::optional<SlotPager> pager_;
  std::vector<std::int32_t> lines_;  // the page's template lines; used ones turn negative
  std::optional<PlatingPlace> plating_;
  PageLegend legend_;
  double legend_x_ = 0, legend_y_ = 0;
  // Points at the parameters passed with the latest page, which must remain valid until
  // after_rows; null before the first page.
  const TemplateParameters* params_ = nullptr;
  MarkPlaces marks_;
};

}  // namespace

void DrawTopMarker(double bx, double by, double s, double top_angle) {
  // The angle is turned by half a circle before the direction code picks one of four fixed marker
  // places around the sketch.
  const double a = (top_angle + 180) * kDegree;
  const int d = DirectionCode(0, 0, 1000 * std::cos(a), 1000 * std::sin(a));
  // Text point, shaft start, shaft vector and barb direction by the side the mark selects.
  struct Side {
    double tx, ty, px, py, qx, qy, barb;
  };
  // Each barb lies 21.18 degrees off the reversed shaft. The first shaft points right, from 17.92
  // to 23.732, so its barb runs at 180 - 21.18 = 158.82; the upward shaft has 270 - 21.18 =
  // 248.82. A changed shaft vector needs a matching barb angle.
  const Side side = d <= 2   ? Side{19.505, 6.265, 17.92, 4.605, 5.812, 0, 158.82}
                    : d == 3 ? Side{19.505, 6.265, 21.09, 2.73, 0, 5.812, 248.82}
                    : d <= 5 ? Side{-19.505, 6.265, -17.92, 4.605, -5.812, 0, 21.18}
                             : Side{-19.505, -6.265, -21.09, -2.73, 0, -5.812, 68.82};
  Text(bx + side.tx * s, by + side.ty * s, 0, "天", 2.5, 0.8, 1, 1, 7, s);
  const double px = bx + side.px * s, py = by + side.py * s;
  const double qx = px + side.qx * s, qy = py + side.qy * s;
  DrawLine(px, py, qx, qy, 1, 7);
  DrawLine(qx, qy, qx + 1.819 * s * std::cos(side.barb * kDegree),
           qy + 1.819 * s * std::sin(side.barb * kDegree), 1, 7);
}

void DrawSketchLabels(double bx, double by, double s, const std::vector<PlateLabel>& labels) {
  // Label ratios are measured from the upper left corner of a 25 by 8 box centred on the sketch,
  // with y counted downwards: (0, 0) is that corner and (0.5, 0.5) is (bx, by).
  const double cx = bx - 12.5 * s, cy = by + 4 * s;
  for (const PlateLabel& label : labels) {
    const std::string text = platform::Trim(label.text);
    const double px = cx + label.x_ratio * 25 * s, py = cy - label.y_ratio * 8 * s;
    const double theta = label.direction * kDegree;
    const double ex = px + 4.291 * s * std::cos(theta), ey = py + 4.291 * s * std::sin(theta);
    // psi points from the outer end of the leader back to the labelled point, so the arrow tip is
    // at (px, py).
    const double psi = engine::kPi + theta;
    const int d = DirectionCode(ex, ey, px, py);
    const bool right = d <= 3 || d == 8;
    const bool letter = IsSideLetter(platform::ToFullWidth(text));
    const auto barb = [&](double phi) {
      DrawLine(px, py, px + 1.25 * s * std::cos(phi), py + 1.25 * s * std::sin(phi), 1, 7);
    };
    // Only side letters get a leader and barbs; other labels are drawn as text alone, placed along
    // the same undrawn leader.
    if (letter) {
      DrawLine(px, py, ex, ey, 1, 7);
      const std::string wide = platform::ToFullWidth(text);
      if (wide == "Ａ" || wide == "Ｂ" || wide == "Ｈ") {
        // One barb, 30 degrees off the shaft, on the side chosen by right. With psi 0 and right
        // set it runs at 150 degrees, with psi 180 and right unset at 30, so it lies above a level
        // shaft both times.
        barb(right ? psi + 150 * kDegree : psi - 150 * kDegree);
      } else {
        barb(psi + 150 * kDegree);
        barb(psi - 150 * kDegree);
      }
    }
    // Puts letters and other labels on opposite sides of the leader. With psi 0 and right set, a
    // letter is offset towards 90 degrees, above the leader, and any other text towards -90, below
    // it.
    const double sigma = (letter == right ? 90 : -90) * kDegree;
    const double mx = ex + 1.8747 * s * std::cos(psi) + 1.5625 * s * std::cos(psi + sigma);
    const double my = ey + 1.8747 * s * std::sin(psi) + 1.5625 * s * std::sin(psi + sigma);
    // The half turn keeps text upright on leaders running the other way: psi 180 with right unset
    // gives 360, which reads like 0.
    const double angle = psi / kDegree + (right ? 0 : 180);
    Text(mx, my, angle, text, 2.5, 0.68, 1, 1, 7, s);
  }
}

// Built on the first call and shared afterwards, so the returned reference stays valid for the
// rest of the program.
const OrderSheetStyle& Layout7Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 7;
    // These are the anchors at which Draw places its texts and marks; a column added there needs
    // its number here too.
    s.row_anchors = {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 26, 27, 28};
    // "$ﾒｯｷ2" has no header value because its text depends on the rows: the on_placeholder hook
    // records its place and Draw writes the plating note there.
    s.placeholders = {{"$工事名", HeaderField::kProjectName},
                      {"$項目", HeaderField::kItemTitle},
                      {"$頭記号", HeaderField::kHeadSymbol},
                      {"$発注書番号", HeaderField::kNone, PlaceholderMatch::kContains,
                       PlaceholderText::kStored, OrderSheetNumberValue},
                      {"$作成日", HeaderField::kSheetDate},
                      {"$ﾛｯﾄ", HeaderField::kNone, PlaceholderMatch::kContains,
                       PlaceholderText::kStored, LotValue},
                      {"$現寸", HeaderField::kFullScaleBy},
                      {"$ﾒｯｷ2", HeaderField::kNone}};
    s.template_font_rule = TemplateFont::kRunFont;
    s.columns = ItemColumns::kNone;
    s.figure_cell = false;
    s.area_label = HeaderField::kHeadAndSheetNumber;
    s.print_area_less_margin = true;
    s.print_area_colour = 5;
    s.end_message_names_file = false;
    return s;
  }();
  return style;
}

OrderSheetRun OrderSheet_Layout7(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings, const SheetTemplate& table) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // Without an engine or an active document nothing is drawn and an empty result is returned.
  if (doc == nullptr) return {};
  // rows must live until RunOrderSheet returns, since the hooks point back into it.
  Layout7Rows rows(settings, *doc, tally, table.entities);
  // The style uses no item columns, so the cell list handed over is empty.
  CellList none;
  return RunOrderSheet(Layout7Style(), x, y, tally, settings, table, none, rows.Hooks());
}

}  // namespace zelvart
