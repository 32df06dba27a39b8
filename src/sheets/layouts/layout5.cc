// The order sheets of layout number 5.
#include "sheets/layouts/layout5.h"

#include <cmath>
#include <optional>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_wrappers.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/layouts/slot_sheet_notes.h"
#include "sheets/slot_pager.h"

namespace zelvart {
namespace {

// Draws `text` at column anchor n of the row, in the anchor's attributes.
void Column(const SheetRow& row, int n, std::string text, double dy = 0,
            std::optional<double> height = std::nullopt) {
  const ColumnAnchor& a = row.Anchor(n);
  DrawText(row.X(n), row.Y(n) + dy, 0, text, height.value_or(a.Height), a.Width, a.HAlign, a.VAlign,
           a.Colour, row.s);
}

std::string PartNameText(const PlateRecord& plate, const SheetSettings& settings) {
  if (!settings.name_in_brackets) return plate.PartName;
  return TextBetweenBrackets(plate.PartName, platform::Trim(settings.name_brackets));
}

// The notes wholly inside the plate an option-"2" row shows.
struct ContainedNotes {
  std::optional<RadiusLengthNote> radius_length;
  bool special_hole = false;
};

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
  Option2Rows(const SheetSettings& settings, const engine::EngineDocument& doc)
      : settings_(settings), doc_(doc), keywords_(settings) {}

  RowPlace Place(const PlateRecord& plate, std::int32_t rows_per_page) {
    if (!pager_) pager_.emplace(rows_per_page, 1);
    const SlotPager::Place p = pager_->Next(plate.PartName);
    return {p.new_page, p.slot};
  }

  void Draw(const SheetRow& row) {
    const PlateRecord& plate = row.Plate();
    Column(row, 1, PartNameText(plate, settings_));
    Column(row, 2, plate.Material);
    if (plate.Thickness > 0) {
      std::string prefix = MarkPrefix(plate.ThicknessLabel);
      Column(row, 4, prefix.empty() ? "PL-" : prefix);
      Column(row, 5, platform::FormatNumber(plate.Thickness));
    }
    Column(row, 3, "型");
    if (plate.SizeA > 0 && plate.SizeB > 0 &&
        std::fabs(plate.SizeA * plate.SizeB - std::fabs(plate.Area)) < 0.2) {
      Column(row, 12, "x");
      Column(row, 13, platform::FormatNumber(RoundTo(plate.SizeB, 0)));
      Column(row, 14, platform::FormatNumber(RoundTo(plate.SizeA, 0)));
    }
    const ContainedNotes notes = ReadContainedNotes(doc_, plate);
    if (row.quantity > 0) {
      if (notes.radius_length) {
        const double h = row.Anchor(15).Height;
        Column(row, 15, platform::Trim(notes.radius_length->first), 0.6 * h * row.s, 0.875 * h);
        Column(row, 15, platform::Trim(notes.radius_length->second), -0.35 * h * row.s, 0.875 * h);
      } else {
        Column(row, 15, std::to_string(row.quantity));
      }
    }
    if (plate.InnerElementIds.empty()) return;
    const NoteFlags f = ScanNoteKeywords(doc_, plate, keywords_, true);
    for (const auto& [found, n] :
         {std::pair{f.hole, 18}, std::pair{f.bevel, 19}, std::pair{f.plating, 21},
          std::pair{f.white, 22}, std::pair{f.bend, 20}}) {
      if (found) Mark(row, n);
    }
    if (f.hole) return;
    if (!notes.special_hole) {
      Mark(row, 17);
    } else if (marks_.Claim(row.X(17), row.Y(17))) {
      const ColumnAnchor& a17 = row.Anchor(17);
      const ColumnAnchor& a3 = row.Anchor(3);
      std::string text = "抜孔";
      DrawText(row.X(17), row.Y(17), 0, text, a3.Height, a3.Width, a17.HAlign, a17.VAlign,
               a17.Colour, row.s);
    }
  }

 private:
  void Mark(const SheetRow& row, int n) {
    if (!marks_.Claim(row.X(n), row.Y(n))) return;
    DrawArc(row.X(n), row.Y(n), 2.5 * row.s, 0, 2 * engine::kPi, 1, row.Anchor(n).Colour);
  }

  const SheetSettings& settings_;
  const engine::EngineDocument& doc_;
  NoteKeywords keywords_;
  std::optional<SlotPager> pager_;
  MarkPlaces marks_;
};

}  // namespace

const OrderSheetStyle& Layout5Option2Style() {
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
    return s;
  }();
  return style;
}

OrderSheetRun OrderSheet_Layout5_Opt2(double& x, double& y, TallyResult& tally,
                                      const SheetSettings& settings,
                                      const std::vector<TemplateEntity>& table) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return {};
  Option2Rows rows(settings, *doc);
  OrderSheetHooks hooks;
  hooks.place_row = [&](const PlateRecord& p, std::int32_t n) { return rows.Place(p, n); };
  hooks.draw_row = [&](const SheetRow& row) { rows.Draw(row); };
  CellList none;
  return RunOrderSheet(Layout5Option2Style(), x, y, tally, settings, table, none, hooks);
}

}  // namespace zelvart
