// The order sheet of layout number 11.
#include "sheets/layouts/layout11.h"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/globals.h"
#include "host/rounding.h"
#include "host/text_utils.h"
#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/count_texts.h"
#include "sheets/frame/output_items.h"
#include "sheets/parts_list.h"
#include "sheets/sheet_text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Draws a parts list with one count column per key found in the count texts, and collects the same
// data for a CSV item and a cell list. RunLayout11 checks the template and input, gets the keys,
// builds a Layout11Sheet and passes its hooks to the frame, which calls back as it draws. The row
// hook relies on the row-start hook having chosen the part group, and drawing relies on the page
// hook having stored the page's origin and parameters. The slot number, the grand total and the
// CSV rows live in the sheet object between calls. The caller's cell list is replaced after a run
// that drew.
constexpr std::size_t kKeyColumns = 35;  // anchors 21..55 and 61..95

// What the texts attached to a row's plate say.
struct RowTexts {
  std::string letters;  // processing letters, each once, in the order found
  // Both lists grow together, so one index stands for the same hole kind in each.
  std::vector<std::string> hole_counts, hole_diameters;
  std::string note;
  std::vector<std::int64_t> key_counts;  // per key, summed over the plate's count texts
  // Tells a count text of 0 from no count text: the first draws "0" in the key's column, the
  // second draws nothing.
  std::vector<bool> key_found;
  // The sum over all keys, which Row draws as the quantity.
  std::int64_t row_count = 0;
  bool size_mark = false;  // a "寸" text: the size drawn without its brackets
};

// Looks before appending, so the order of first finding is kept: X, K, X gives "XK".
void AddLetter(std::string& letters, const char* letter) {
  if (letters.find(letter) == std::string::npos) letters += letter;
}

// A hole entry "4－22φ": the digits before the first "－" and the text between it and the first
// "φ" (both looked for in the widened text, so "-" counts too).
bool ReadHoleEntry(const std::string& text, std::string& count, std::string& diameter) {
  const std::u32string wide = platform::ToCodePoints(platform::ToFullWidth(text));
  const std::size_t i = wide.find(U'－');
  const std::size_t j = wide.find(U'φ');
  if (i == std::u32string::npos || j == std::u32string::npos) return false;
  count.clear();
  // Characters other than digits are skipped, not refused, so an entry with no digit before the
  // sign still succeeds with an empty count.
  for (std::size_t c = 0; c < i; ++c) {
    if (IsAnyDigit(wide[c])) count.push_back(static_cast<char>('0' + DigitValue(wide[c])));
  }
  // For "4－22φ" i is 1 and j is 4, so two characters from position 2 give "22". When the "φ" comes
  // first, the test keeps the unsigned length j - i - 1 from wrapping round, and the diameter
  // stays empty.
  diameter = j > i ? TrimBlanks(platform::ToHalfWidth(platform::FromCodePoints(
                         std::u32string_view(wide).substr(i + 1, j - i - 1))))
                   : std::string();
  return true;
}

// Two entries "4" and "2" give "4 /2"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? " /" : "") + items[i];
  return out;
}

// Holds the state of one run between the hook calls. Settings, tally, document and cell list are
// held by reference, so they must outlive this object.
class Layout11Sheet {
 public:
  Layout11Sheet(const SheetSettings& settings, const TallyResult& tally,
                engine::EngineDocument& doc, std::vector<std::string> keys, CellList& cells)
      : settings_(settings), tally_(tally), doc_(doc), keys_(std::move(keys)), cells_(cells) {
    // A group's first member is its representative and serves as the lookup key; an empty group
    // has no first member and is passed over. The map points into tally.PartGroups, so the groups
    // must not be changed while the sheet is in use.
    for (const std::vector<std::int32_t>& members : tally.PartGroups) {
      if (!members.empty()) group_of_.emplace(members.front(), &members);
    }
    const std::string project = platform::Trim(settings.project_name);
    cells_.AppendCell(6, 3, project);
    rows_.push_back({"工事名", project});
    // These eleven names match, in order, the eleven leading fields of the record built in Row.
    // Change both together, or the CSV columns shift against their headings.
    std::vector<std::string> header = {"名称", "ﾏｰｸ",      "板厚", "幅",   "長さ", "員数",
                                       "材質", "加工情報", "孔数", "孔径", "記事"};
    // A key past the 35th gets no heading, as there is no anchor left for it.
    for (std::size_t k = 0; k < keys_.size() && k < kKeyColumns; ++k) header.push_back(keys_[k]);
    rows_.push_back(std::move(header));
  }

  // The callbacks capture this object, so it must stay alive and in place until the frame has
  // finished with them.
  OrderSheetHooks Hooks() {
    OrderSheetHooks hooks;
    hooks.on_page_begun = [this](const OrderSheetPageStart& page) { BeginPage(page); };
    hooks.on_row_start = [this](std::int32_t representative) {
      // A representative that leads no group sets the pointer to null, and ReadRowTexts then reads
      // the plate's own texts alone.
      const auto found = group_of_.find(representative);
      members_ = found == group_of_.end() ? nullptr : found->second;
    };
    hooks.on_row = [this](const OrderSheetRowView& row) { Row(row); };
    hooks.on_page_total = [](const OrderSheetPageView&) {};  // one totals line, after the rows
    hooks.on_output_items = [this](engine::EngineDocument& doc, std::int32_t block, double x,
                                   double y) { End(doc, block, x, y); };
    return hooks;
  }
  // Empty until End has run, so it is read after the frame returns.
  const std::string& CsvName() const { return csv_name_; }

 private:
  struct Page {
    std::int32_t index = 0;
    double origin_x = 0, origin_y = 0, scale = 1;
    // Points at the frame's parameters rather than copying them, and is null before the first
    // BeginPage; DrawAt must not be called earlier.
    const TemplateParameters* params = nullptr;
  };

  void BeginPage(const OrderSheetPageStart& page);
  void Row(const OrderSheetRowView& row);
  RowTexts ReadRowTexts(const PlateRecord& plate, const OrderSheetRowView& row);
  // A count text's number, added under its key and to the row count.
  void AddCount(const std::string& text, RowTexts& t) const;
  void End(engine::EngineDocument& doc, std::int32_t block, double x, double y);
  // Draws at anchor n of the current row slot, in the anchor's colour unless `colour` is given.
  void DrawAt(int n, const std::string& text, double angle, std::int32_t slot, int colour = -1) {
    const ColumnAnchor& a = page_.params->Anchors[static_cast<std::size_t>(n)];
    const double s = page_.scale;
    std::string t = text;
    // Slots run downwards from the anchor's own place: slot 2 with a row height of 8 and a scale
    // of 10 lies 160 lower.
    DrawText(page_.origin_x + s * a.X,
             page_.origin_y + s * a.Y - slot * page_.params->RowHeight() * s, angle, t, a.Height,
             a.Width, a.HAlign, a.VAlign, colour < 0 ? a.Colour : colour, s);
  }

  const SheetSettings& settings_;
  const TallyResult& tally_;
  engine::EngineDocument& doc_;
  std::vector<std::string> keys_;
  CellList& cells_;
  // CSV lines in output order: project name, headings, one record per row, then the total.
  std::vector<std::vector<std::string>> rows_;
  Page page_;
  // Row position on the current page, from 0. After the last row it names the free slot where End
  // puts the total.
  std::int32_t slot_ = 0;
  // Runs on across pages; BeginPage resets the slot but not this sum.
  std::int64_t grand_ = 0;
  std::string csv_name_;
  // Each part group by its representative, and the group of the row being drawn.
  std::unordered_map<std::int32_t, const std::vector<std::int32_t>*> group_of_;
  const std::vector<std::int32_t>* members_ = nullptr;
};

void Layout11Sheet::BeginPage(const OrderSheetPageStart& page) {
  // Kept because DrawAt needs the origin, scale and anchors later, when End draws the total.
  page_ = {page.page, page.origin_x, page.origin_y, page.scale, &page.params};
  slot_ = 0;
  cells_.AppendCell(24 * page.page + 25, 2, platform::Trim(settings_.project_name));
  cells_.AppendCell(24 * page.page + 25, 10, settings_.detail_number);
  // The font name is global state, so a name set by earlier drawing must not carry over into the
  // key headings.
  Globals().SheetFontName.clear();
  for (std::size_t k = 0; k < keys_.size() && k < kKeyColumns; ++k) {
    // Key k is headed at anchor 21 + k and its counts are drawn at 61 + k, so the shared index
    // ties a heading to its column.
    DrawAt(21 + static_cast<int>(k), TrimBlanks(keys_[k]), 90, 0);
  }
}

// Reads the texts on the representative and on the other members of its group, and also draws the
// joined notes itself, since the full list of notes is not returned to Row.
RowTexts Layout11Sheet::ReadRowTexts(const PlateRecord& plate, const OrderSheetRowView& row) {
  RowTexts t;
  // Both vectors are as long as the key list, because AddCount indexes them with a key's position.
  t.key_counts.assign(keys_.size(), 0);
  t.key_found.assign(keys_.size(), false);
  // The representative's texts say what the row shows; each further copy of the part, drawn
  // elsewhere, adds the pieces its own count texts ask for.
  std::vector<const PlateRecord*> plates = {&plate};
  if (members_ != nullptr) {
    // Starts at 1 because member 0 is the representative, which is in the list already. The
    // group's numbers must be valid indexes into PlateTable.
    for (std::size_t m = 1; m < members_->size(); ++m) {
      plates.push_back(&tally_.PlateTable[static_cast<std::size_t>((*members_)[m])]);
    }
  }
  std::unordered_set<std::int32_t> seen;  // an id listed twice still counts once
  std::vector<std::string> notes;         // drawn as one text: each over the other is unreadable
  for (const PlateRecord* from : plates) {
    for (std::int32_t id : from->InnerElementIds) {
      // The set spans all plates of the group, so a text shared by two copies is counted with the
      // first one that lists it.
      if (!seen.insert(id).second) continue;
      const engine::EngineElement* el = doc_.PeekElement(id);
      const auto attrs = doc_.GetAttributes(id);
      // An id may have no element or no attributes, or may belong to something other than a text;
      // it is passed over before anything is read from it.
      if (el == nullptr || !attrs || el->Kind() != engine::kKindText) continue;
      const std::string& text = el->TextString();
      const int colour = attrs->Colour();
      // The colour makes a text a candidate, and AddCount then drops it if it does not parse. This
      // stands before the test for copies below, because counts are taken from all plates.
      if (settings_.use_shot_colour && colour == settings_.shot_colour) AddCount(text, t);
      // Copies end here. Letters, holes and notes come from the representative, or they would be
      // repeated once per copy.
      if (from != &plate) continue;
      const std::string wide = TrimBlanks(platform::ToFullWidth(text));
      std::string count, diameter;
      // The tests from here on do not exclude one another, so one text may give a hole entry and a
      // letter as well.
      if (ReadHoleEntry(text, count, diameter)) {
        t.hole_counts.push_back(count);
        t.hole_diameters.push_back(diameter);
      }
      if (text.find("寸") != std::string::npos) {
        AddLetter(t.letters, "寸");
        t.size_mark = true;
      }
      if (text.find("現場") != std::string::npos) AddLetter(t.letters, "X");
      // These marks must be the whole text, unlike the searches around them, so a longer word
      // containing the character does not count. Comparing the widened text lets half-width
      // writing match too.
      if (wide == "オＫ" || wide == "ウＫ") AddLetter(t.letters, "K");
      if (wide == "オ" || wide == "ウ") AddLetter(t.letters, "ﾚ");
      if (text.find("曲げ") != std::string::npos) AddLetter(t.letters, "B");
      if (text.find("内") != std::string::npos && text.find("図") != std::string::npos)
        AddLetter(t.letters, "図");
      if (settings_.use_note_colour && colour == settings_.note_colour) {
        t.note = TrimBlanks(text);
        if (!t.note.empty()) notes.push_back(t.note);
      }
    }
  }
  if (!notes.empty()) row.draw_fitted(14, JoinedNotes(notes), "");  // the first font
  return t;
}

void Layout11Sheet::AddCount(const std::string& text, RowTexts& t) const {
  // Starts negative so that a text from which no number was read fails the test below.
  std::int32_t n = -1;
  const std::int32_t k = ParseCountText(text, keys_, n);
  if (k >= 0 && n >= 0) {
    t.key_counts[static_cast<std::size_t>(k)] += n;
    // A count of 0 leaves the sums alone but still marks the key as found.
    t.key_found[static_cast<std::size_t>(k)] = true;
    t.row_count += n;
  }
}

void Layout11Sheet::Row(const OrderSheetRowView& row) {
  const PlateRecord& p = row.plate;
  Globals().SheetFontName.clear();
  std::string mark = p.PartName;
  if (settings_.name_in_brackets)
    mark = TextBetweenBrackets(mark, platform::Trim(settings_.name_brackets));
  row.draw(1, mark);
  cells_.AppendCell(24 * page_.index + 29 + slot_, 1, mark);
  // Must come before the size and letters are drawn, since the "寸" mark decides the brackets and
  // the row count becomes the quantity.
  const RowTexts t = ReadRowTexts(p, row);
  grand_ += t.row_count;

  std::string prefix = MarkPrefix(p.ThicknessLabel);
  // Drops the last character of a longer prefix, so three characters leave two; a single character
  // is kept.
  if (platform::Len(prefix) > 1) prefix = platform::Left(prefix, platform::Len(prefix) - 1);
  row.draw(5, prefix);
  std::string thickness, width, length;
  // Without a thickness the whole size is left undrawn, and the three strings stay empty so the
  // CSV record keeps its field positions.
  if (p.Thickness > 0) {
    thickness = platform::FormatNumber(p.Thickness);
    width = platform::FormatNumber(RoundTo(p.SizeB, 0));
    length = platform::FormatNumber(RoundTo(p.SizeA, 0));
    row.draw(3, thickness);
    // The size normally reads "×(", width, ")", length across anchors 6 to 9; with the "寸" mark
    // the brackets go and the "×" stays.
    row.draw(6, t.size_mark ? "×" : "×(");
    row.draw(7, width);
    if (!t.size_mark) row.draw(8, ")");
    row.draw(9, length);
  }
  std::string quantity;
  // The frame's quantity decides whether a number appears, but the number shown is the sum of the
  // count texts.
  if (row.quantity > 0) {
    quantity = std::to_string(t.row_count);
    row.draw(15, quantity);
  }
  row.draw(2, p.Material);
  // Split by code points, as cutting the byte string could break a multi-byte letter. "XKﾚB図" puts
  // "XKﾚB" at anchor 10 and "図" at 11.
  const std::u32string letters = platform::ToCodePoints(t.letters);
  if (!TrimBlanks(t.letters).empty()) {
    row.draw(10, platform::FromCodePoints(std::u32string_view(letters).substr(0, 4)));
    if (letters.size() > 4) {
      row.draw(11, platform::FromCodePoints(std::u32string_view(letters).substr(4)));
    }
  }
  // A pair of count and diameter anchors for each of the two hole kinds the row has room for.
  const int hole_anchors[2][2] = {{12, 13}, {16, 17}};
  for (std::size_t h = 0; h < t.hole_counts.size() && h < 2; ++h) {
    row.draw(hole_anchors[h][0], t.hole_counts[h]);
    row.draw(hole_anchors[h][1], t.hole_diameters[h]);
  }
  // A third kind brings a warning, but the row goes on: two kinds are drawn and the CSV record
  // holds them all.
  if (t.hole_counts.size() > 2) {
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kTooManyHoleKindsMessage, ui::Buttons::kOk, "警告");
    }
  }
  std::vector<std::string> record = {"",
                                     mark,
                                     thickness,
                                     width,
                                     length,
                                     quantity,
                                     p.Material,
                                     t.letters,
                                     Joined(t.hole_counts),
                                     Joined(t.hole_diameters),
                                     t.note};
  // Runs over all 35 columns whatever the number of keys, so a record has 11 + 35 = 46 fields. A
  // found count of 0 is drawn on the sheet but left blank in the CSV.
  for (std::size_t k = 0; k < kKeyColumns; ++k) {
    const bool has = k < t.key_counts.size() && t.key_found[k];
    if (has) row.draw(61 + static_cast<int>(k), std::to_string(t.key_counts[k]));
    record.push_back(has && t.key_counts[k] > 0 ? std::to_string(t.key_counts[k]) : "");
  }
  rows_.push_back(std::move(record));
  // Advanced last, because the cell line and the drawing above belong to the current slot.
  ++slot_;
}

// Writes the total one slot below the last row, then turns the collected lines into the CSV item.
// It appends to the lines, so it must run once, after all rows.
void Layout11Sheet::End(engine::EngineDocument& doc, std::int32_t block, double x, double y) {
  DrawAt(9, "合計", 0, slot_, 8);
  DrawAt(15, std::to_string(grand_), 0, slot_, 8);
  // Four empty fields put the label under "長さ" and the sum under "員数".
  rows_.push_back({"", "", "", "", "合計", std::to_string(grand_)});
  csv_name_ = CsvTableName(block, rows_);
  csv_name_.pop_back();  // the total line closes the table without a "$"
  WriteOutputItem(doc, csv_name_, x, y, 3);
}

// Zero, negative and oversized entries are dropped, so the narrowing cast cannot lose digits:
// "12,0,-3,40" gives 12 and 40.
std::vector<std::int32_t> IdsOf(const std::string& list) {
  std::vector<std::int32_t> ids;
  for (const std::string& item : SplitToArray(list, ",")) {
    if (const auto v = platform::ParseInt(item);
        v && *v > 0 && *v <= std::numeric_limits<std::int32_t>::max()) {
      ids.push_back(static_cast<std::int32_t>(*v));
    }
  }
  return ids;
}

}  // namespace

const OrderSheetStyle& Layout11Style() {
  static const OrderSheetStyle style = [] {
    OrderSheetStyle s;
    s.layout = 11;
    s.row_order = RowOrderKind::kByName;
    s.template_font_rule = TemplateFont::kEngineFirst;
    s.placeholders = {{"$会社名称", HeaderField::kSupplier},
                      {"$工事名", HeaderField::kProjectName},
                      {"$作成日", HeaderField::kSheetDateAsTyped},
                      {"$作成者", HeaderField::kNone},
                      {"$明細番号", HeaderField::kDetailAndRunningNumber},
                      {"$工事番号", HeaderField::kNone},
                      {"$区分2", HeaderField::kNone},
                      {"$区分", HeaderField::kNone},
                      {"$年", HeaderField::kNone},
                      {"$月", HeaderField::kNone},
                      {"略号", HeaderField::kNone},
                      {"$部位", HeaderField::kNone},
                      {"$日付", HeaderField::kTextAsWritten},
                      {"$元号", HeaderField::kTextAsWritten}};
    s.omitted_texts = {"切板発注書"};
    s.columns = ItemColumns::kNone;
    // Its rows' columns and the key counts (the key names at 21 .. 55 head the page).
    s.row_anchors = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (std::size_t k = 0; k < kKeyColumns; ++k) s.row_anchors.push_back(61 + static_cast<int>(k));
    s.anchor_colours = true;
    s.figure_cell = false;
    s.area_label = HeaderField::kDetailNumber;
    s.print_area_less_margin = true;
    return s;
  }();
  return style;
}

Layout11Run RunLayout11(double x, double y, TallyResult& tally, const SheetSettings& settings,
                        const SheetTemplate& table, const std::vector<std::int32_t>& count_text_ids,
                        CellList& cells, PanelWriteBack& write_back) {
  Layout11Run run;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return run;
  // A template without rows or without the print area's page size is said before the count
  // texts are looked for.
  if (!CheckSheetTemplate(Layout11Style(),
                          ReadTemplateParameters(table.entities, DrawingScale(*doc),
                                                 Layout11Style().parameter_gate),
                          table)) {
    return run;
  }
  // Without part groups the frame says so; without count texts there is no column to draw. A run
  // for the template checks alone goes on to the frame's checks.
  const bool drawing = settings.template_check == nullptr;
  if (drawing && tally.PartGroupCount() > 0 && count_text_ids.empty()) {
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kNoCountTextsMessage, ui::Buttons::kOk, "警告");
    }
    return run;
  }
  std::vector<std::string> keys;
  if (drawing && tally.PartGroupCount() > 0) {
    // Comes before the sheet is built, because the constructor writes the CSV headings from the
    // keys.
    keys = AssignCountTexts(*doc, tally, count_text_ids, settings.outline_colour);
  }
  // Filled in place of the caller's list, which thus stays as it was when nothing is drawn.
  CellList built;
  Layout11Sheet sheet(settings, tally, *doc, std::move(keys), built);
  CellList unused;
  run.sheet = RunOrderSheet(Layout11Style(), x, y, tally, settings, table, unused, sheet.Hooks());
  if (!run.sheet.drawn) return run;
  run.csv_table_name = sheet.CsvName();
  cells = std::move(built);
  // Starting at 5, three pages end at 7. The sum is made in 64 bits so that a large start cannot
  // overflow.
  const std::int64_t last = std::int64_t{RunningNumberStart(settings)} + run.sheet.pages - 1;
  if (auto next = NextRunningNumber(run.sheet, last)) write_back.running_number = next;
  return run;
}

void OrderSheet_Layout11(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                         CellList& cells, PanelWriteBack& write_back) {
  // The coordinates are passed on by value, so the caller's x and y keep their values.
  RunLayout11(x, y, tally, settings, LoadedTemplate(), IdsOf(PanelRequest().CountTextIds), cells,
              write_back);
}

}  // namespace zelvart
