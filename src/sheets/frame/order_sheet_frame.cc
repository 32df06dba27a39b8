// The order-sheet frame shared by the list layouts.
#include "sheets/frame/order_sheet_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "engine/text_box.h"
#include "host/app_folder.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/element_geometry.h"
#include "host/fixed_decimals.h"
#include "host/globals.h"
#include "host/output_group_scope.h"
#include "host/output_target.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "host/text_alignment.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/end_message.h"
#include "sheets/frame/output_items.h"
#include "sheets/frame/pager.h"
#include "sheets/parts_list.h"
#include "sheets/plate_sketch.h"
#include "sheets/row_order.h"
#include "tally/plate_size.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Checks a sheet template, then draws one row per part group on as many copies of it as the rows
// need, along with cell values, a CSV table and row pictures where the style and target ask for
// them. RunOrderSheet builds an OrderSheetRunner, whose CheckTemplate must succeed before Run,
// because it fills the parameters, row list and group map that Run reads. Run opens an output
// group, starts pages through PlacePage and passes each row to a row writer, a hook or the frame's
// own drawing. The runner holds the page origin, row slot and totals, while font and text style
// flag are program globals restored by RunStateGuard.
constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string Trimmed(const std::string& s) { return platform::Trim(s); }

// Rows in order, each run of consecutive ones as "first～last": "29, 31～33".
std::string RowRuns(std::vector<std::int32_t> rows) {
  std::sort(rows.begin(), rows.end());
  // unique drops only neighbouring duplicates, hence the sort first. Rows 33, 31, 29, 32, 31
  // become 29, 31, 32, 33 and give "29, 31～33".
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::string text;
  for (std::size_t i = 0; i < rows.size();) {
    // j stops at the last row of the run that starts at i; a lone row leaves j equal to i and gets
    // no "～".
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(rows[i]);
    if (j > i) text += "～" + std::to_string(rows[j]);
    i = j + 1;
  }
  return text;
}

RowOrder RowsWithPrefix(const TallyResult& tally, const SheetSettings& settings,
                        const engine::EngineDocument& doc) {
  // Needed as an argument for the ordering call; the list is dropped here because the frame uses
  // just the order.
  std::vector<std::int32_t> plated;
  return OrderRowsWithPrefix(tally, settings, doc, plated);
}

// `page` counts from zero, so printed page numbers add one, while counted numbers add `page`
// itself to the first page's number.
std::string HeaderValue(const OrderSheetStyle& style, const SheetSettings& s, HeaderField field,
                        std::int32_t page) {
  switch (field) {
    case HeaderField::kSupplier:
      return Trimmed(s.supplier);
    case HeaderField::kClient:
      return Trimmed(s.client);
    case HeaderField::kProjectName:
      return Trimmed(s.project_name);
    case HeaderField::kSheetDate:
      // Layout 4 keeps the date as typed even when the style asks for era dates.
      return SheetDateText(Trimmed(s.sheet_date), style.era_date && s.layout_number != 4);
    case HeaderField::kAuthor:
      return Trimmed(s.author);
    case HeaderField::kDetailNumber:
      return Trimmed(s.detail_number);
    case HeaderField::kDeliveryPlace:
      return Trimmed(s.delivery_place);
    case HeaderField::kWorkZone:
      return Trimmed(s.work_zone);
    case HeaderField::kPageNumber:
      return std::to_string(page + 1);
    case HeaderField::kJobNumber:
      return Trimmed(s.job_number);
    case HeaderField::kFullScaleBy:
      return Trimmed(s.full_scale_by);
    case HeaderField::kPersonInCharge:
      return Trimmed(s.person_in_charge);
    case HeaderField::kProcessingTeam:
      return Trimmed(s.processing_team);
    case HeaderField::kStructureName:
      return Trimmed(s.structure_name);
    case HeaderField::kListNumberAndPage:
      return Trimmed(s.list_number) + std::to_string(page + 1);
    case HeaderField::kSheetDateAsTyped:
      return s.sheet_date;
    case HeaderField::kOrderer:
      return Trimmed(s.orderer);
    case HeaderField::kPrimeContractor:
      return Trimmed(s.prime_contractor);
    case HeaderField::kWorkArea:
      return Trimmed(s.work_area);
    case HeaderField::kListNumberCounted: {
      const std::string list = Trimmed(s.list_number);
      // A numeric list number counts up: "12" on the third page (page 2) gives "14". Text such as
      // "A-" gets the page number appended instead, "A-3". The sum is made in 64 bits so that a
      // number near the 32-bit limit does not overflow.
      if (const auto v = ListNumberValue(list)) return std::to_string(std::int64_t{*v} + page);
      return list + std::to_string(page + 1);
    }
    case HeaderField::kInspection:
      return Trimmed(s.inspection);
    case HeaderField::kCompanyName:
      return Trimmed(s.company_name);
    case HeaderField::kEngineeringStaff:
      return Trimmed(s.engineering_staff);
    case HeaderField::kProjectCode:
      return Trimmed(s.project_code);
    case HeaderField::kProcurement:
      return Trimmed(s.procurement);
    case HeaderField::kDistribution:
      return Trimmed(s.distribution);
    case HeaderField::kDetailAndRunningNumber: {
      const std::string detail = Trimmed(s.detail_number);
      // With detail number "D5", running number "7" and page 1 the result is "D5-8"; without a
      // detail number it is "8".
      const std::string running = std::to_string(std::int64_t{RunningNumberStart(s)} + page);
      return detail.empty() ? running : detail + "-" + running;
    }
    case HeaderField::kTextAsWritten:
      return "";  // FillHeaderPlaceholder keeps the text
    case HeaderField::kItemTitle:
      return Trimmed(s.item_title);
    case HeaderField::kFabricationPlace:
      return Trimmed(s.fabrication_place);
    case HeaderField::kFloorCount:
      return Trimmed(s.floor_count);
    case HeaderField::kListNumber2:
      return Trimmed(s.list_number2);
    case HeaderField::kListNumber2Counted:
      return IncrementCodeNumber(Trimmed(s.list_number2), page);
    case HeaderField::kOrderDate:
      return OrderDateText(Trimmed(s.sheet_date));
    case HeaderField::kCreationDate:
      return "作成   " + OrderDateText(Trimmed(s.sheet_date), " ");
    case HeaderField::kHeadSymbol:
      return Trimmed(s.head_symbol);
    case HeaderField::kWorkZone2:
      return Trimmed(s.work_zone2);
    case HeaderField::kLot:
      return Trimmed(s.lot);
    case HeaderField::kOrderSheetNumberCounted:
      return IncrementCodeNumber(Trimmed(s.order_sheet_number), page);
    case HeaderField::kHeadAndSheetNumber:
      return Trimmed(s.head_symbol) + "-" + Trimmed(s.order_sheet_number);
    case HeaderField::kProjectNumber:
      return Trimmed(s.project_number);
    case HeaderField::kMemberPosition:
      return Trimmed(s.member_position);
    case HeaderField::kJobNumber2:
      return Trimmed(s.job_number2);
    case HeaderField::kNone:
      return "";
  }
  // Reached just for a field value that no case names; without a default case the compiler can
  // still point out an enumerator left out above.
  return "";
}

// What a run changes in the program's state, put back however the run ends; once the output
// block is open, a run that fails midway still uses up its block number.
class RunStateGuard {
 public:
  RunStateGuard() : font_(Globals().SheetFontName), style_flag_(Globals().TextStyleFlag) {}
  ~RunStateGuard() {
    // Reached with the block open but not closed, as when an exception unwinds the run; the number
    // is skipped so the next run does not reuse the name of a half-drawn block.
    if (block_ && !closed_) Globals().OutputBlockCounter = *block_ + 1;
    Globals().SheetFontName = font_;
    Globals().TextStyleFlag = style_flag_;
  }
  RunStateGuard(const RunStateGuard&) = delete;
  RunStateGuard& operator=(const RunStateGuard&) = delete;
  void Opened(std::int32_t block) { block_ = block; }
  void Closed() {
    // Dereferences block_, so Opened must have been called. Advancing the counter here, not in the
    // destructor, gives a run started while the end message is up a fresh number, and the flag
    // keeps the destructor from setting the counter back afterwards.
    closed_ = true;
    Globals().OutputBlockCounter = *block_ + 1;
  }

 private:
  std::string font_;
  std::int16_t style_flag_;
  std::optional<std::int32_t> block_;
  bool closed_ = false;
};

// The state of one run.
class OrderSheetRunner {
 public:
  // The arguments are kept as references, so they must all outlive the runner. The drawing scale
  // is read once here and holds for the whole run.
  OrderSheetRunner(const OrderSheetStyle& style, TallyResult& tally, const SheetSettings& settings,
                   const SheetTemplate& sheet, CellList& cells, const OrderSheetHooks& hooks,
                   engine::EngineApp& engine, engine::EngineDocument& doc)
      : style_(style),
        hooks_(hooks),
        tally_(tally),
        settings_(settings),
        sheet_(sheet),
        table_(sheet.entities),
        cells_(cells),
        engine_(engine),
        doc_(doc),
        s_(DrawingScale(doc)) {}

  // The template checks before anything is drawn (see CheckOrderSheetTemplate); they order the
  // rows the run draws.
  bool CheckTemplate();
  // Draws the sheet once CheckTemplate let it.
  OrderSheetRun Run(double x, double y);

 private:
  // Where the row's outline lands in its figure cell. While `usable` is false, the outline, the
  // plate sketch and the layout's figure texts are left out.
  struct Transform : FigureCellFit {
    bool usable = false;
  };

  // Anchor n sits in element n, with no shift and no bounds check. CheckTemplate has to have read
  // params_ first, and an anchor the frame draws at belongs in RowAnchors so that the template is
  // checked for it.
  const ColumnAnchor& Anchor(int n) const { return params_.Anchors[static_cast<std::size_t>(n)]; }
  double AnchorX(int n) const { return s_ * Anchor(n).X + origin_x_; }
  // Rows run downwards, so each slot lowers y by one row height. With scale 2, anchor Y 200,
  // origin 0, row height 10 and slot 3 this gives 400 - 60 = 340.
  double AnchorY(int n) const {
    return s_ * Anchor(n).Y + origin_y_ - row_on_page_ * params_.RowHeight() * s_;
  }
  int ColumnColour(int n) const { return style_.anchor_colours ? Anchor(n).Colour : 7; }
  // Draws `text` at column anchor n of the current row; returns the text as drawn.
  std::string ColumnText(int n, std::string text, double dx = 0) {
    const ColumnAnchor& a = Anchor(n);
    // dx is added to an x that is already scaled, so it is in drawing units and not in template
    // units.
    DrawText(AnchorX(n) + dx, AnchorY(n), 0, text, a.Height, a.Width, a.HAlign, a.VAlign,
             ColumnColour(n), s_);
    return text;
  }
  // The row of the part group `members` as a layout's hooks see it, on the current page.
  SheetRow CurrentRow(const std::vector<std::int32_t>& members, std::int64_t quantity) const {
    // `members` must not be empty. The page is page_number_ - 1 because PlacePage has counted the
    // current page by the time its rows are drawn. The sheet column's shift enters here and not in
    // AnchorX, so a layout that uses several columns draws from this origin.
    return {tally_, members.front(),       members,   quantity,     params_,
            s_,     origin_x_ + column_x_, origin_y_, row_on_page_, page_number_ - 1};
  }
  // Each page takes a block of 24 spreadsheet rows and its first list row is row 29 of the first
  // block. Page 1, slot 0 is row 29; page 2, slot 3 is 24 + 29 + 3 = 56. PlacePage uses the same
  // step of 24 for the page's heading cells, so the two must change together.
  std::int32_t SpreadsheetRow() const { return 24 * (page_number_ - 1) + 29 + row_on_page_; }

  // The frame's own page rule, from the first row.
  Pager NewPager() const {
    // Counting the pages beforehand and drawing them both start from this one set-up, which keeps
    // the two page breaks in agreement.
    return Pager(style_.page_key ? Pager::Rule::kKeyOrFull : Pager::Rule::kEveryN,
                 params_.RowsPerPage(), style_.first_page_key);
  }
  std::string PageKey(const PlateRecord& first) const {
    return style_.page_key ? style_.page_key(first) : std::string();
  }
  // How the rows of `representatives` (in order) spread over the sheet.
  RowSpread Spread(std::span<const std::int32_t> representatives) const;
  // How the rows drawn spread; worked out once.
  RowSpread SpreadOfRows();
  void PlacePage(double x, double y, const std::vector<std::int32_t>& first);
  void CopyTemplatePage();
  void DrawPageTotal(std::size_t page);
  void DrawListRow(const PlateRecord& plate, std::int64_t quantity);
  CombinedRowTexts DrawCombinedRow(const PlateRecord& plate, std::int64_t quantity);
  Transform FitFigureCell(const PlateRecord& plate, double size_a_angle);
  void DrawInnerTexts(const PlateRecord& plate, const Transform& t);
  // The second and further colour-2 notes of a row as one text at anchor 10, joined by a
  // full-width space and narrowed to the room its cell leaves (template units) beside the first
  // note as drawn at anchor 9.
  void DrawFurtherNotes(const std::vector<std::string>& further, const std::string& note9,
                        std::string font);
  // Draws `text` in `font` at column anchor n of the row, narrowed to the room its cell leaves
  // (template units, not left of `left_limit`). The font is taken by value: a caller may hand
  // the sheet font itself, which the drawing swaps.
  void FittedText(int n, std::string text, std::string font, double left_limit = -kInf);
  double CellRoom(int n, double left_limit) const;
  // The length of `text` drawn in `font` at the anchor's height and the width factor given.
  double TextLength(const std::string& text, const ColumnAnchor& a, double width,
                    std::string_view font) const;
  // Stages the row's picture and names it in the row's cell; a picture refused at once is
  // noted, its row names none, and the run goes on with the next.
  void ExportRowPicture(const Transform& t);
  // Puts the row pictures staged in place; the rows of those that could not be no longer name
  // them. One box reports the first failure and every row left without its picture.
  void CommitRowPictures();
  void NoPicture(std::int32_t row, const std::string& path, const std::string& error);

  const OrderSheetStyle& style_;
  const OrderSheetHooks& hooks_;
  TallyResult& tally_;
  const SheetSettings& settings_;
  const SheetTemplate& sheet_;
  const std::vector<TemplateEntity>& table_;  // the template's entities
  CellList& cells_;
  engine::EngineApp& engine_;
  engine::EngineDocument& doc_;
  // Drawing units per template unit.
  double s_;
  // Empty until CheckTemplate reads it; the anchor helpers and Run depend on it.
  TemplateParameters params_;
  // The rows to draw (the representatives of part groups, in order), each one's part group, and
  // how they spread over the sheet.
  std::vector<std::int32_t> drawn_rows_;
  // Maps a group's first member, a row of PlateTable, to the group's index in PartGroups.
  std::unordered_map<std::int32_t, std::int32_t> group_of_;
  std::optional<RowSpread> spread_;
  int outline_colour_ = 0;
  // Characters in the longest thickness text, at least 1; the combined size column is padded to
  // it.
  int thickness_width_ = 1;
  // Pages begun so far. Inside PlacePage it is still the zero-based index of the page being set
  // up; afterwards it is that page's number counted from 1.
  std::int32_t page_number_ = 0;
  // Zero-based slot of the current row on its page.
  std::int32_t row_on_page_ = 0;
  double column_x_ = 0;  // the current sheet column's shift from the page origin
  double origin_x_ = 0, origin_y_ = 0, dx_ = 0, dy_ = 0;
  PageTotals totals_;
  // Where the total of the page in progress goes. It is kept apart from the origin because that
  // total is drawn after the next page has moved the origin.
  double total_x_ = 0, total_y_ = 0;
  // One origin per page begun, in page order; the page totals index it and the print area name is
  // built from it.
  std::vector<engine::Vec2> origins_;
  std::optional<CsvTableBuilder> csv_;
  bool pictures_ = false;  // the target holds "ｴｸｾﾙ": row pictures are written
  std::unordered_map<std::string, std::int32_t> picture_rows_;  // staged picture -> its row
  std::vector<std::int32_t> rows_without_picture_;
  std::string picture_failure_path_, picture_failure_;  // the first picture that failed, why
  // The row pictures reach the disk together once the rows are drawn: one flush for the run
  // instead of two a picture. An old picture is still replaced only by a new one on disk whole.
  platform::WriteBatch picture_batch_;
  // Without the drawing target, a copy of the drawing takes the sheet so the rows can be
  // pictured as they would be drawn.
  std::unique_ptr<engine::EngineDocument> picture_drawing_;
  // Runs parallel to style_.keyword_marks: matcher m belongs to mark m.
  std::vector<KeywordMatcher> mark_matchers_;
  engine::EngineElementList rotated_loop_;           // the row's outline turned for its figure cell
  std::set<std::pair<double, double>> drawn_marks_;  // for the layout's row writer
};

// Parameters come first since the checks after them read them, and the rows are ordered before the
// last check because that one needs their number. Called once per runner: a second call would
// append to drawn_rows_ again.
bool OrderSheetRunner::CheckTemplate() {
  params_ = ReadTemplateParameters(table_, s_, style_.parameter_gate);
  if (!CheckSheetTemplate(style_, params_, sheet_)) return false;
  // A layout's own order wins over the style's, and ordering by name is what remains when no other
  // kind is set. The hook is called for a check-only run as well as for a drawing one.
  const RowOrder rows =
      hooks_.order_rows                               ? hooks_.order_rows()
      : style_.row_order == RowOrderKind::kByGroup    ? OrderRowsByGroup(tally_)
      : style_.row_order == RowOrderKind::kByFields   ? OrderRowsByFields(tally_, settings_)
      : style_.row_order == RowOrderKind::kByMaterial ? OrderRowsByMaterial(tally_, settings_)
      : style_.row_order == RowOrderKind::kWithPrefix ? RowsWithPrefix(tally_, settings_, doc_)
                                                      : OrderRowsByName(tally_, settings_, &doc_);
  for (std::int32_t g = 0; g < tally_.PartGroupCount(); ++g) {
    const auto& members = tally_.PartGroups[static_cast<std::size_t>(g)];
    // Keyed by the first member, which stands for the group. Empty groups get no entry, so the
    // `front()` calls in Run never meet one.
    if (!members.empty()) group_of_.emplace(members.front(), g);
  }
  // The rows drawn: those that name a part group (a group's representative).
  for (const std::int32_t row : rows) {
    if (group_of_.count(row)) drawn_rows_.push_back(row);
  }
  // A layout that supplies its own page origins does not step by the page direction, so no step is
  // checked for it.
  const PageStep step = hooks_.page_origin ? PageStep::kNone : PageStepOf(settings_.page_direction);
  // The spread is passed as a callable, so it need not be worked out unless the check asks for it.
  return ReportTemplateFault(
      TemplateSizesFault(params_, step, static_cast<std::int64_t>(drawn_rows_.size()),
                         [this] { return SpreadOfRows(); }),
      sheet_);
}

RowSpread OrderSheetRunner::SpreadOfRows() {
  // The result is kept, so the first call must come after drawn_rows_ is complete.
  if (!spread_) spread_ = Spread(drawn_rows_);
  return *spread_;
}

// Every refusal comes before BeginGroup: a refused run returns `run` as constructed, uses no block
// number and leaves no group behind. The order from BeginGroup down to EndGroup matters, since the
// rows, the last page total and the output items all belong to the one block.
OrderSheetRun OrderSheetRunner::Run(double x, double y) {
  OrderSheetRun run;
  if (style_.outline_colour) {
    outline_colour_ = *style_.outline_colour;
  } else {
    outline_colour_ = settings_.use_outline_colour ? settings_.outline_colour : 0;
  }
  if (style_.columns == ItemColumns::kCombined) {
    // Measured over the whole plate table, not just the rows drawn, so one width serves every size
    // text. Thickness texts "9" and "12" give 2.
    for (const PlateRecord& r : tally_.PlateTable) {
      thickness_width_ = std::max(
          thickness_width_, static_cast<int>(platform::Len(platform::FormatNumber(r.Thickness))));
    }
  }
  std::optional<std::int64_t> sheet_number;
  if (style_.numbered_sheets) {
    sheet_number = FirstSheetNumber(settings_);
    const std::int64_t pages = SpreadOfRows().pages;
    // The number following the last sheet has to fit 32 bits as well, because it is returned in
    // next_sheet_number. Starting at 2147483600, 47 pages end exactly on the limit and pass, while
    // 48 are refused.
    if (!sheet_number || *sheet_number + pages > std::numeric_limits<std::int32_t>::max()) {
      if (ui::App* forms = Globals().Forms) {
        forms->MsgBox(kRunningNumberMessage, ui::Buttons::kOk, "警告");
      }
      return run;
    }
  }
  const bool spreadsheet =
      style_.fills_cells && settings_.output_target.find("ｴｸｾﾙ") != std::string::npos;
  // A layout with its own row writer skips the frame's figure cell, so there is no row picture to
  // take.
  pictures_ = spreadsheet && style_.row_writer == nullptr;
  // A warning, not a refusal: the run goes on after the box. Beyond this number of rows a page's
  // list no longer fits its block of the spreadsheet.
  if (spreadsheet && params_.RowsPerPage() > style_.spreadsheet_rows) {
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kSpreadsheetRowsMessage, ui::Buttons::kOk, "警告");
    }
  }
  for (const KeywordMark& m : style_.keyword_marks)
    mark_matchers_.emplace_back(settings_.*m.keywords);
  std::optional<DrawingSinkScope> sink;
  if (pictures_ && !OutputTargetIncludesDrawing()) {
    picture_drawing_ = std::make_unique<engine::EngineDocument>(doc_);
    // The copy is detached from the display and the sink sends the drawing calls to it, so the
    // rows can be pictured without appearing in the user's drawing.
    picture_drawing_->SetDisplay(nullptr);
    sink.emplace(*picture_drawing_);
  }
  // Must precede the run font below, as its constructor stores the font and flag to be put back.
  RunStateGuard guard;
  if (!style_.run_font.empty()) Globals().SheetFontName = style_.run_font;
  if (style_.fills_cells) {
    // Cells left in the list from an earlier use are dropped before the heading cells go in. This
    // comes before the check for rows, so a run without plates still leaves the two headings.
    cells_.Clear();
    cells_.AppendCell(4, 3, HeaderValue(style_, settings_, style_.company, 0));
    cells_.AppendCell(6, 3, HeaderValue(style_, settings_, HeaderField::kProjectName, 0));
  }
  // Groups that give no row (none of them a plate) leave nothing to draw: no block, no items.
  if (drawn_rows_.empty()) {
    if (ui::App* forms = Globals().Forms) forms->MsgBox(kNoPlatesMessage, ui::Buttons::kOk, "警告");
    return run;
  }
  if (style_.csv_table) {
    // Six fields to a line, matching the column names below and the six texts DrawCombinedRow adds
    // per row.
    csv_.emplace(6);
    csv_->AddHeaderLine({Trimmed(settings_.project_name)});
    csv_->AddHeaderLine({HeaderValue(style_, settings_, style_.csv_date, 0)});
    csv_->AddHeaderLine({"ﾏｰｸ", "材質", "板厚", "横x縦", "枚数", "重量"});
  }
  // Read once and used for the block, the print area and the CSV table, so the names of one run
  // share a number.
  const std::int32_t n = Globals().OutputBlockCounter;
  const std::string block = OutputBlockName(n);
  OutputGroupScope scope(engine_);
  doc_.BeginGroup(block);
  // Told after BeginGroup has returned: if opening the group throws, the number stays free.
  guard.Opened(n);
  // A fresh pager, since the one that counted the pages has already moved through the rows.
  Pager pager = NewPager();
  for (const std::int32_t row : drawn_rows_) {
    const auto& members = tally_.PartGroups[static_cast<std::size_t>(group_of_.at(row))];
    const std::int32_t rep = members.front();
    const PlateRecord& first = tally_.PlateTable[static_cast<std::size_t>(rep)];
    // A placing hook decides page, slot and column; otherwise the pager decides the page and the
    // slot counts up. The slot is set after PlacePage because PlacePage resets it to zero.
    if (hooks_.place_row) {
      const RowPlace place = hooks_.place_row(first, params_.RowsPerPage());
      if (place.new_page) PlacePage(x, y, members);
      row_on_page_ = place.slot;
      column_x_ = place.column * params_.ColumnWidth() * s_;
    } else if (pager.BeginsPage(PageKey(first))) {
      PlacePage(x, y, members);
    }
    if (hooks_.on_row_start) hooks_.on_row_start(rep);
    // A group is drawn as a single row whose quantity is the sum over its members: 3, 4 and 5
    // plates give 12. The sum is kept in 64 bits.
    std::int64_t quantity = 0;
    for (std::int32_t m : members)
      quantity += tally_.PlateTable[static_cast<std::size_t>(m)].Quantity;
    // Called before the drawing below reads SizeA and SizeB of the row; the angle it returns is
    // the one FitFigureCell turns the outline by.
    const double size_a_angle = ComputePlateSizeAndAngle(tally_, rep);
    const PlateRecord& plate = tally_.PlateTable[static_cast<std::size_t>(rep)];
    CombinedRowTexts texts;
    // A row writer takes over the whole row and goes before the draw_row hook. Both branches leave
    // the loop body early, so each has to advance the slot itself.
    if (style_.row_writer != nullptr) {
      ItemRow item{plate,     rep,       quantity, page_number_ - 1, row_on_page_, SpreadsheetRow(),
                   origin_x_, origin_y_, s_,       params_,          settings_,    tally_,
                   doc_,      cells_,    block,    drawn_marks_};
      style_.row_writer(item);
      ++row_on_page_;
      continue;
    }
    if (hooks_.draw_row) {
      hooks_.draw_row(CurrentRow(members, quantity));
      ++row_on_page_;
      continue;
    }
    if (style_.columns == ItemColumns::kList) {
      DrawListRow(plate, quantity);
    } else if (style_.columns == ItemColumns::kCombined) {
      texts = DrawCombinedRow(plate, quantity);
    }
    // Fitted before the inner texts, which hand the fit on to the layout's figure texts.
    const Transform t = style_.figure_cell ? FitFigureCell(plate, size_a_angle) : Transform{};
    // The hook replaces DrawInnerTexts, so its layout handles notes and keyword circles itself.
    // The callbacks draw at the current row's slot and are meant for use during the call.
    if (hooks_.on_row) {
      hooks_.on_row({plate, quantity, texts,
                     [this](int anchor, const std::string& text) { ColumnText(anchor, text); },
                     [this](int anchor, const std::string& text, const std::string& font) {
                       FittedText(anchor, text, font);
                     }});
    } else {
      DrawInnerTexts(plate, t);
    }
    // The picture is staged before the plate sketch is drawn; swapping the two would change what
    // the saved region can hold.
    if (style_.fills_cells) ExportRowPicture(t);
    if (t.usable) {
      DrawPlateSketch(doc_, tally_, settings_, rep, t.angle, t.sketch_cx, t.sketch_cy, t.cell_cx,
                      t.cell_cy, t.scale);
    }
    ++row_on_page_;
  }
  CommitRowPictures();
  // PlacePage draws a page's total when the next page begins, so the last page's total is still
  // due here. The test on page_number_ also keeps the index from wrapping when origins_ is empty.
  if (page_number_ > 0 && style_.row_writer == nullptr) DrawPageTotal(origins_.size() - 1);
  if (hooks_.after_rows) hooks_.after_rows();
  std::optional<std::string> label = HeaderValue(style_, settings_, style_.area_label, 0);
  const double margin = style_.print_area_less_margin ? params_.SheetMargin() : 0;
  run.print_area_name = PrintAreaName(n, label, params_.SheetWidth() - margin,
                                      params_.SheetHeight() - margin, origins_, 1);
  WriteOutputItem(doc_, run.print_area_name, x, y, style_.print_area_colour);
  if (csv_) {
    run.csv_table_name = csv_->Name(n);
    WriteOutputItem(doc_, run.csv_table_name, x, y, 3);
  }
  if (hooks_.on_output_items) hooks_.on_output_items(doc_, n, x, y);
  doc_.EndGroup(block);
  // Closed once the group has ended and before the end message, so the block number is used up
  // before anything else can run.
  guard.Closed();
  sink.reset();  // what runs while the end message is up draws as the target says
  run.drawn = true;
  run.pages = page_number_;
  // The check made before drawing, on first number plus counted pages, is what lets this narrow to
  // 32 bits.
  if (sheet_number) run.next_sheet_number = static_cast<std::int32_t>(*sheet_number + page_number_);
  // Asks for the output target alone, unlike `spreadsheet` above, so a style that fills no cells
  // can name the file too.
  const bool file =
      style_.end_message_names_file && settings_.output_target.find("ｴｸｾﾙ") != std::string::npos;
  ShowSheetEndMessage(file ? kSheetFileDoneMessage : kSheetDoneMessage, settings_.end_message);
  doc_.AllClearEntySign(1);
  return run;
}

// A dry run of the page breaks: nothing is drawn and no runner state changes. The result holds the
// number of pages and whether a second sheet column is used.
RowSpread OrderSheetRunner::Spread(std::span<const std::int32_t> representatives) const {
  const auto count = static_cast<std::int64_t>(representatives.size());
  // Without a fresh placer the layout's breaks cannot be rehearsed without calling the placer the
  // drawing uses. The widest spread is assumed instead, one page per row: three rows give 3 pages
  // and a second column.
  if (hooks_.place_row && !hooks_.fresh_row_placer) return {count, count > 1};
  if (hooks_.place_row) {
    // A placer of its own, so the one that places the drawn rows is not advanced by the count.
    RowPlacer place = hooks_.fresh_row_placer();
    RowSpread spread;
    for (const std::int32_t row : representatives) {
      const RowPlace p =
          place(tally_.PlateTable[static_cast<std::size_t>(row)], params_.RowsPerPage());
      if (p.new_page) ++spread.pages;
      if (p.column > 0) spread.second_column = true;
    }
    return spread;
  }
  Pager pager = NewPager();
  for (const std::int32_t row : representatives) {
    // Called for its effect on the pager's count; the answer itself is not needed.
    pager.BeginsPage(PageKey(tally_.PlateTable[static_cast<std::size_t>(row)]));
  }
  return {pager.Pages(), false};
}

// Starts page k. The page before gets its total after the new template copy is drawn, so total_x_,
// total_y_ and totals_ must keep the old page's values until that is done. page_number_ goes up
// last because the code above it, CopyTemplatePage included, uses it as the zero-based page index.
void OrderSheetRunner::PlacePage(double x, double y, const std::vector<std::int32_t>& first) {
  row_on_page_ = 0;
  const std::int32_t k = page_number_;
  if (style_.fills_cells) {
    const std::string company = HeaderValue(style_, settings_, style_.company, k);
    // Page k's heading cells sit in its block of 24 rows: for k = 1 they are in rows 49, 50 and
    // 71.
    cells_.AppendCell(24 * k + 25, 2, Trimmed(settings_.project_name));
    cells_.AppendCell(24 * k + 25, 10, settings_.detail_number);
    cells_.AppendCell(24 * k + 26, 13,
                      style_.page_block_date_as_shown
                          ? HeaderValue(style_, settings_, HeaderField::kSheetDate, k)
                          : Trimmed(settings_.sheet_date));
    cells_.AppendCell(24 * k + 26, 16, Trimmed(settings_.author));
    cells_.AppendCell(24 * k + 47, 9, company);
  }
  const std::string& direction = settings_.page_direction;
  // Pages step up, right or down by whole sheets, measured from the first. Upwards with sheet
  // height 297 and scale 1, page k = 2 lies at y + 594. A text with none of the three words leaves
  // the offset at zero.
  if (direction.find("上") != std::string::npos) {
    dx_ = 0;
    dy_ = k * params_.SheetHeight() * s_;
  } else if (direction.find("右") != std::string::npos) {
    dx_ = k * params_.SheetWidth() * s_;
    dy_ = 0;
  } else if (direction.find("下") != std::string::npos) {
    dx_ = 0;
    dy_ = -k * params_.SheetHeight() * s_;
  }
  if (hooks_.on_page_start) {
    SheetRow row = CurrentRow(first, 0);
    // CurrentRow takes the page from page_number_ - 1, but page k is not counted yet, so page and
    // slot are set by hand. The hook runs before the origin moves to the new page.
    row.page = k;
    row.slot = 0;
    hooks_.on_page_start(row);
  }
  origin_x_ = x + dx_;
  origin_y_ = y + dy_;
  // Replaces both coordinates, so the stepped offset has no effect when a layout gives its own
  // origins.
  if (hooks_.page_origin) std::tie(origin_x_, origin_y_) = hooks_.page_origin(k, x, y);
  origins_.push_back({origin_x_, origin_y_});
  CopyTemplatePage();
  // The new origin is already in the list, so the page just finished is the second from the end.
  if (page_number_ > 0 && style_.row_writer == nullptr) DrawPageTotal(origins_.size() - 2);
  if (hooks_.on_page_begun) hooks_.on_page_begun({k, origin_x_, origin_y_, s_, params_});
  total_x_ = s_ * Anchor(11).X + origin_x_;
  // The total stands one slot below the last row, at the weight anchor. With anchor Y 200, 10 rows
  // of height 12, origin 0 and scale 1, y is 200 - 120 = 80.
  total_y_ = s_ * Anchor(11).Y + origin_y_ - params_.RowsPerPage() * params_.RowHeight() * s_;
  totals_ = {};
  ++page_number_;
}

void OrderSheetRunner::CopyTemplatePage() {
  const auto map = [&](double tx, double ty, double& px, double& py) {
    // Scales a template point about the page origin by way of distance and angle. With scale 2 and
    // origin (100, 50), the point (3, 4) has distance 5 × 2 = 10 and lands on (106, 58).
    const double d = Distance(origin_x_, origin_y_, origin_x_ + tx, origin_y_ + ty) * s_;
    const double a = LineAngle(origin_x_, origin_y_, origin_x_ + tx, origin_y_ + ty);
    px = origin_x_ + d * std::cos(a);
    py = origin_y_ + d * std::sin(a);
  };
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (std::size_t index = 0; index < table_.size(); ++index) {
    const TemplateEntity& e = table_[index];
    switch (e.Kind) {
      case 2: {
        map(e.X1, e.Y1, x1, y1);
        map(e.X2, e.Y2, x2, y2);
        const std::int32_t id = DrawLine(x1, y1, x2, y2, e.LineType, e.Colour);
        // The hook receives the id of the line just drawn, so a layout can change it afterwards.
        if (hooks_.on_template_line) hooks_.on_template_line(id);
        break;
      }
      case 3:
        map(e.CentreX, e.CentreY, x1, y1);
        // The copy is scaled and shifted but not turned, so the radius is multiplied and the
        // angles go through unchanged.
        DrawArc(x1, y1, s_ * e.Radius, e.StartAngle, e.SweepAngle, e.LineType, e.Colour);
        break;
      case 1:
        DrawPoint(origin_x_ + s_ * e.CentreX, origin_y_ + s_ * e.CentreY, e.Colour);
        break;
      case 6: {
        double ax = 0, ay = 0;
        TemplateTextAnchor(e, ax, ay);
        map(ax, ay, x1, y1);
        // Degrees for DrawText; the template holds radians.
        const double angle = e.TextAngle * 180 / kPi;
        if (style_.raise_flagged_texts) Globals().TextStyleFlag = 0;
        // page_number_ is still the zero-based index of this page, as HeaderValue expects.
        std::string t = FillHeaderPlaceholder(style_, settings_, e.Text, page_number_);
        // Matched against the template's own text, not the filled one. A value from the hook
        // replaces the frame's, and no value keeps it. on_placeholder is told the position even if
        // the text turns out empty and is not drawn.
        if (hooks_.on_placeholder || hooks_.placeholder_value) {
          if (const Placeholder* p = MatchPlaceholder(style_, e.Text)) {
            if (hooks_.placeholder_value) {
              if (auto v = hooks_.placeholder_value(*p, page_number_)) {
                t = style_.widen_replacements ? platform::ToFullWidth(*v) : *v;
              }
            }
            if (hooks_.on_placeholder) hooks_.on_placeholder(*p, index, x1, y1);
          }
        }
        if (style_.flag_texts && engine::ConstantsObject().FormatFlag(e.TextFormat)) {
          Globals().TextStyleFlag = -1;
        }
        if (style_.raise_flagged_texts && engine::ConstantsObject().FormatFlag(e.TextFormat)) {
          Globals().TextStyleFlag = -1;
          // Moves the text up by three quarters of a template unit per character: a length of 4 at
          // scale 2 raises it by 6. The filled text is measured, so this must follow the
          // replacement.
          y1 += static_cast<double>(platform::Len(t)) * 0.75 * s_;
        }
        // Omitted texts are compared as the template writes them, before filling. The break leaves
        // the switch alone, so the flag reset at the end of the loop body still runs.
        if (t.empty() || std::find(style_.omitted_texts.begin(), style_.omitted_texts.end(),
                                   e.Text) != style_.omitted_texts.end()) {
          if (style_.raise_flagged_texts) Globals().TextStyleFlag = 0;
          break;
        }
        if (style_.template_font_rule == TemplateFont::kEngineFirst) {
          Globals().SheetFontName.clear();
        } else if (style_.template_font_rule == TemplateFont::kNamed) {
          const bool engine_font =
              style_.engine_font_text != nullptr && style_.engine_font_text(e.Text, t);
          const bool flagged =
              Globals().TextStyleFlag == -1 && !style_.flagged_template_font.empty();
          // The engine's own font goes first, then the font for flagged texts, then the template
          // font.
          Globals().SheetFontName = engine_font ? std::string()
                                    : flagged   ? style_.flagged_template_font
                                                : style_.template_font;
        }
        DrawText(x1, y1, angle, t, e.TextHeight, e.TextWidth, e.HAlign, e.VAlign, e.Colour, s_);
        // Cleared after each text so the named font does not reach the rows drawn later.
        if (style_.template_font_rule == TemplateFont::kNamed) Globals().SheetFontName.clear();
        if (style_.raise_flagged_texts) Globals().TextStyleFlag = 0;
        break;
      }
      default:
        break;
    }
    if (style_.flag_texts) Globals().TextStyleFlag = 0;  // after every text, drawn or not
  }
}

// `page` indexes origins_, while totals and position come from the fields PlacePage has not yet
// renewed. A hook replaces the whole drawing of the total, whether or not the style has page
// totals.
void OrderSheetRunner::DrawPageTotal(std::size_t page) {
  if (hooks_.on_page_total) {
    hooks_.on_page_total(
        {totals_, total_x_, total_y_, origins_[page].x, origins_[page].y, s_, params_});
    return;
  }
  if (!style_.page_totals) return;
  const ColumnAnchor& a = Anchor(11);
  // The sum is rounded again because adding one-decimal values in binary can leave a trace beyond
  // the first decimal.
  std::string text = FormatFixed(RoundTo(totals_.weight, 1), 1);
  const bool font = !style_.page_total_font.empty();
  if (font) Globals().SheetFontName = style_.page_total_font;
  DrawText(total_x_, total_y_, 0, text, a.Height, a.Width, a.HAlign, a.VAlign, ColumnColour(11),
           s_);
  if (font) Globals().SheetFontName.clear();
  // The CSV page ends with the same text the sheet shows.
  if (csv_) csv_->EndPage(text);
}

void OrderSheetRunner::DrawListRow(const PlateRecord& plate, std::int64_t quantity) {
  const std::int32_t row = SpreadsheetRow();
  // The spreadsheet gets the text ColumnText returns, so cell and sheet agree. Cell columns do not
  // follow anchor numbers: anchor 6 goes to column 7 and anchor 15 to column 10.
  const auto cell = [&](int column, const std::string& text) {
    if (style_.fills_cells) cells_.AppendCell(row, column, text);
  };
  cell(1, ColumnText(1, ItemName(plate, settings_)));
  const ListRowRules& rules = style_.list_row;
  // A layout without this rule shows every material.
  if (rules.material_shown == nullptr || rules.material_shown(plate)) {
    cell(2, ColumnText(2, plate.Material));
  }
  if (plate.Thickness > 0) {
    std::string prefix = MarkPrefix(plate.ThicknessLabel);
    // A label without a mark falls back to "PL-", so thickness 9 reads "PL-9". A zero thickness
    // writes nothing at all.
    if (prefix.empty()) prefix = "PL-";
    cell(5, ColumnText(5, prefix + platform::FormatNumber(plate.Thickness)));
  }
  if (plate.SizeA > 0 && plate.SizeB > 0) {
    // One of two circles is set: anchor 4 for a rectangle, anchor 3 for another shape. Without
    // both sizes the row gets neither circle nor crosses.
    if (IsRectangle(plate)) {
      cell(4, ColumnText(4, "○"));
    } else {
      cell(3, ColumnText(3, "○"));
    }
    cell(7, ColumnText(6, platform::FormatNumber(RoundTo(plate.SizeB, 0))));
    cell(9, ColumnText(7, platform::FormatNumber(RoundTo(plate.SizeA, 0))));
    ColumnText(13, "×");
    ColumnText(14, "×");
  }
  if (quantity > 0) {
    cell(10, ColumnText(15, std::to_string(quantity) + "枚"));
    const double weight = PlateWeightKg(plate, static_cast<double>(quantity));
    totals_.count += quantity;
    // The rounded row weight is added, so the page total equals the sum of the figures printed.
    // Two rows of 1.04 kg show 1.0 each and total 2.0, not 2.1.
    totals_.weight += RoundTo(weight, 1);
    cell(12, ColumnText(11, FormatFixed(RoundTo(weight, 1), 1)));
  }
  if (rules.marks != nullptr) {
    rules.marks(plate, [this](int n, const std::string& text) { ColumnText(n, text); });
  }
}

CombinedRowTexts OrderSheetRunner::DrawCombinedRow(const PlateRecord& plate,
                                                   std::int64_t quantity) {
  const CombinedRow& c = style_.combined;
  CombinedRowTexts texts;
  // Set for the whole row and cleared before returning, because the drawing calls take the font
  // from this global.
  Globals().SheetFontName = style_.row_font;
  texts.mark = platform::ToFullWidth(ItemName(plate, settings_));
  texts.material = platform::ToFullWidth(plate.Material);
  const std::string a = platform::FormatNumber(RoundTo(plate.SizeA, 0));
  const std::string b = platform::FormatNumber(RoundTo(plate.SizeB, 0));
  double shift = 0;
  if (quantity > 0) {
    texts.count =
        platform::ToFullWidth((quantity <= 9 ? " " : "") + std::to_string(quantity) + c.count_unit);
    // Counts of three digits or more start further left. The shift is in drawing units: at scale 2
    // the scaled form moves by 6, the plain form by 3.
    shift = quantity >= 100 ? (c.count_shift_scaled ? -3 * s_ : -3) : 0;
    const double weight = PlateWeightKg(plate, static_cast<double>(quantity));
    // The net figure comes from the unrounded weight: 20 kg at 85 percent gives 17. Its total is
    // kept even when the style has no anchor for the row's net weight.
    const double net = weight * plate.NetPercent / 100;
    totals_.count += quantity;
    totals_.weight += RoundTo(weight, 1);
    totals_.net_weight += RoundTo(net, 1);
    texts.weight = FormatFixed(RoundTo(weight, 1), 1);
    if (c.net_weight_anchor) texts.net_weight = FormatFixed(RoundTo(net, 1), 1);
  }
  // A layout's own column function replaces all the texts and circles below, but the CSV line and
  // the font reset still follow.
  if (c.columns != nullptr) {
    c.columns({plate, quantity, texts, settings_, thickness_width_, shift,
               [this](int n, const std::string& text, double dx) { ColumnText(n, text, dx); }});
  } else {
    // The texts as drawn (the second standard font widens them) go to the CSV table.
    texts.mark = ColumnText(1, texts.mark);
    texts.material = ColumnText(2, texts.material);
    std::string prefix = MarkPrefix(plate.ThicknessLabel);
    if (prefix.empty()) prefix = "PL-";
    const bool long_side_first = style_.size_long_side_first || c.long_side_first;
    // Rounding to as many decimals as the longest thickness text has characters removes noise
    // without cutting a digit that text shows.
    const std::string thickness = platform::FormatNumber(
        style_.size_long_side_first ? plate.Thickness : RoundTo(plate.Thickness, thickness_width_));
    const std::string& first = long_side_first ? a : b;
    const std::string& second = long_side_first ? b : a;
    // Padding keeps the columns of the size text in line. Thickness 9 at width 2 with sides 90 and
    // 300 gives "PL- 9x  90 x 300" before widening.
    const std::string size = prefix +
                             FixedWidth(thickness, static_cast<std::size_t>(thickness_width_)) +
                             "x" + FixedWidth(first, 4) + " x" + FixedWidth(second, 4);
    ColumnText(5, platform::ToFullWidth(size));
    const bool rectangle = IsRectangle(plate);
    // A layout's rule may return no anchor, which leaves the circle out; by default a rectangle is
    // marked at 19 and another shape at 18.
    const std::optional<int> shape_mark =
        c.shape_mark ? c.shape_mark(rectangle) : std::optional<int>(rectangle ? 19 : 18);
    if (shape_mark) ColumnText(*shape_mark, "○");
    if (quantity > 0) {
      texts.count = ColumnText(15, texts.count, shift);
      // The weights may use a font of their own, so the row font is set again after them.
      Globals().SheetFontName = c.weight_font;
      texts.weight = ColumnText(11, texts.weight);
      if (c.net_weight_anchor) {
        texts.net_weight = ColumnText(*c.net_weight_anchor, texts.net_weight);
      }
      if (!style_.row_font.empty()) Globals().SheetFontName = style_.row_font;
    }
    ColumnText(17, "○");
  }
  // A row without a count still ends its line: six fields whatever the row holds.
  if (csv_) {
    // The table lists SizeA before SizeB whichever side the sheet text puts first.
    csv_->AddRow({texts.mark, texts.material, platform::FormatNumber(plate.Thickness),
                  a + " x " + b, texts.count, texts.weight});
  }
  Globals().SheetFontName.clear();
  return texts;
}

OrderSheetRunner::Transform OrderSheetRunner::FitFigureCell(const PlateRecord& plate,
                                                            double size_a_angle) {
  Transform t;
  double a = size_a_angle;
  // Turning by half a circle leaves an edge on the same line, so an angle of pi or more is brought
  // down: 3.5 becomes about 0.36. Turning by its negative lays that edge level.
  if (a >= kPi) a -= kPi;
  t.angle = settings_.rotate_part_sketch ? -a : 0;
  engine::EngineElementList& loop = rotated_loop_;
  loop.Clear();  // the list is kept for the next rows; it must not keep this row's items
  RotateLoopCopy(plate.Elements, plate.ElementCount(), plate.CentroidX, plate.CentroidY, t.angle,
                 loop, 0);
  double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
  LoopExtents(min_x, min_y, max_x, max_y, loop, loop.Count());
  const double margin = style_.figure_margin * s_;
  const double w = max_x - min_x;
  const double h = max_y - min_y;
  // A side without extent gets an infinite scale, so the other side decides. Room of 60 by 30 for
  // an outline of 300 by 100 gives 0.2 and 0.3, and the smaller one fits both ways.
  const double sx = w > 0 ? (params_.FigureCellWidth() - 2 * margin) / w : INFINITY;
  const double sy = h > 0 ? (params_.FigureCellHeight() - 2 * margin) / h : INFINITY;
  t.scale = sx <= sy ? sx : sy;
  t.sketch_cx = (max_x + min_x) / 2;
  t.sketch_cy = (max_y + min_y) / 2;
  // The cell centre is set before the test below, so ExportRowPicture can still frame a row whose
  // outline cannot be fitted.
  t.cell_cx = AnchorX(12);
  t.cell_cy = AnchorY(12);
  // No extent, or a figure cell without room inside its margins: nothing can be fitted.
  t.usable = std::isfinite(t.scale) && t.scale > 0;
  if (!t.usable) return t;
  const auto map = [&](double px, double py, double& ox, double& oy) {
    // Scales about the centre of the turned outline and moves that centre to the middle of the
    // cell.
    const double d = Distance(t.sketch_cx, t.sketch_cy, px, py);
    const double u = LineAngle(t.sketch_cx, t.sketch_cy, px, py);
    ox = d * t.scale * std::cos(u) + t.cell_cx;
    oy = d * t.scale * std::sin(u) + t.cell_cy;
  };
  const int colour =
      style_.plate_outline_colour ? style_.plate_outline_colour(plate) : outline_colour_;
  // The loop is already turned, so arcs keep their angles and just their radius is scaled.
  // Elements that are neither line nor arc are passed over.
  for (const engine::EngineElement& el : loop.Items()) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (el.Kind() == engine::kKindLine) {
      map(el.StartX(), el.StartY(), x1, y1);
      map(el.EndX(), el.EndY(), x2, y2);
      DrawLine(x1, y1, x2, y2, 1, colour);
    } else if (el.Kind() == engine::kKindArc) {
      map(el.X(), el.Y(), x1, y1);
      DrawArc(x1, y1, el.Radius() * t.scale, el.StartAngle(), el.SweepAngle(), 1, colour);
    }
  }
  return t;
}

void OrderSheetRunner::DrawInnerTexts(const PlateRecord& plate, const Transform& t) {
  // Returns before notes_cells too, so a plate without inner elements adds no note cells.
  if (plate.InnerElementIds.empty()) return;
  const ListRowRules& rules = style_.list_row;
  RowNotes notes;
  std::string& anchor9 = notes.anchor9;
  std::string& anchor10 = notes.anchor10;
  std::string note9;                 // as drawn at anchor 9
  std::vector<std::string> further;  // the further notes, for anchor 10
  for (std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* el = doc_.PeekElement(id);
    const auto attrs = doc_.GetAttributes(id);
    // Ids whose element or attributes are gone, and elements other than texts, are passed over.
    if (el == nullptr || !attrs || el->Kind() != engine::kKindText) continue;
    if (attrs->Colour() == 2) {
      const std::string text = TrimBlanks(el->TextString());
      // A blank note leaves anchor9 empty, so the first note with text takes the place; the ones
      // after it are collected for anchor 10.
      if (anchor9.empty()) {
        anchor9 = text;
        note9 = ColumnText(9, text);
      } else {
        anchor10 = text;
        if (!text.empty()) further.push_back(text);
      }
    } else if (!mark_matchers_.empty()) {
      Globals().SheetFontName = style_.row_font;
      // One text can match several marks and then sets a circle for each. Texts of colour 2 are
      // notes and are not tested for keywords.
      for (std::size_t m = 0; m < mark_matchers_.size(); ++m) {
        if (mark_matchers_[m].Matches(el->TextString())) {
          ColumnText(style_.keyword_marks[m].anchor, "○");
        }
      }
      Globals().SheetFontName.clear();
    }
    // Called for notes and other texts alike, but needs a usable fit to place them in the figure
    // cell.
    if (rules.figure_text != nullptr && t.usable) rules.figure_text({doc_, id, plate, t, s_});
  }
  // The notes are drawn in the font the row's texts were.
  if (!further.empty()) DrawFurtherNotes(further, note9, Globals().SheetFontName);
  if (rules.notes_cells != nullptr) rules.notes_cells(notes, SpreadsheetRow(), cells_);
}

double OrderSheetRunner::TextLength(const std::string& text, const ColumnAnchor& a, double width,
                                    std::string_view font) const {
  // This font draws its text widened, so the widened form is measured. A spacing override of zero
  // means none is set, and 1.0 is used.
  const bool widened = font == kSecondStandardFontName;
  const double spacing = Globals().TextSpacingOverride != 0 ? Globals().TextSpacingOverride : 1.0;
  return engine::MeasureTextBox(widened ? platform::ToFullWidth(text) : text, a.Height, width,
                                spacing, false)
      .length;
}

// Works on the template's first row, in template units. A side with no rule has unlimited room, so
// text there is not narrowed. The result can be zero or negative when the left limit or the gaps
// use up the cell; FittedText tests for that.
double OrderSheetRunner::CellRoom(int n, double left_limit) const {
  const ColumnAnchor& a = Anchor(n);
  // The rules of the template on either side of the anchor, across its row.
  double left = left_limit, right = kInf;
  for (const TemplateEntity& e : table_) {
    // Just vertical lines that cross the anchor's height bound the cell. Of these the nearest on
    // each side counts.
    if (e.Kind != 2 || std::abs(e.X1 - e.X2) > 1e-9) continue;
    if (a.Y < std::min(e.Y1, e.Y2) || a.Y > std::max(e.Y1, e.Y2)) continue;
    if (e.X1 < a.X) left = std::max(left, e.X1);
    if (e.X1 > a.X) right = std::min(right, e.X1);
  }
  const double gap = a.Height / 4;  // clear of the rules and of a text to the left
  left += gap;
  right -= gap;
  // The remainder tells how the text lies: 0 runs right from the anchor, 1 is centred on it, 2
  // ends at it. Centred text is bound by its nearer side: rules at 10 and 50, height 4 and anchor
  // X 20 leave limits 11 and 49 and a room of 2 × 9 = 18.
  switch (AlignCode(a.HAlign, a.VAlign) % 3) {
    case 0:
      return right - a.X;
    case 1:
      return 2 * std::min(a.X - left, right - a.X);
    default:
      return a.X - left;
  }
}

void OrderSheetRunner::FittedText(int n, std::string text, std::string font, double left_limit) {
  const ColumnAnchor& a = Anchor(n);
  // Narrower characters, never lower ones, keep the text inside its cell.
  double width = a.Width;
  const double room = CellRoom(n, left_limit);
  const double length = TextLength(text, a, width, font);
  // Length 50 in a room of 40 scales the width factor by 0.8. Without positive room the text keeps
  // its normal width, since a factor of zero or below would make no sense.
  if (room > 0 && length > room) width *= room / length;
  // Drawn in the font it was measured in.
  const std::string drawing_font = std::exchange(Globals().SheetFontName, font);
  DrawText(AnchorX(n), AnchorY(n), 0, text, a.Height, width, a.HAlign, a.VAlign, ColumnColour(n),
           s_);
  Globals().SheetFontName = drawing_font;
}

void OrderSheetRunner::DrawFurtherNotes(const std::vector<std::string>& further,
                                        const std::string& note9, std::string font) {
  const std::string text = JoinedNotes(further);
  // The first note, on the same line to the left, ends the room too.
  const ColumnAnchor& a = Anchor(10);
  const ColumnAnchor& n9 = Anchor(9);
  double left = -kInf;
  // Counts as the same line when the two anchors differ in height by less than one character.
  if (!note9.empty() && n9.X < a.X && std::abs(n9.Y - a.Y) < a.Height) {
    const double length = TextLength(note9, n9, n9.Width, font);
    const int h9 = AlignCode(n9.HAlign, n9.VAlign) % 3;
    // The right edge of the first note by its alignment. With X 10 and length 30 it is 40 when the
    // text starts at the anchor, 25 when centred and 10 when it ends there.
    left = h9 == 0 ? n9.X + length : h9 == 1 ? n9.X + length / 2 : n9.X;
  }
  FittedText(10, text, std::move(font), left);
}

void OrderSheetRunner::ExportRowPicture(const Transform& t) {
  if (!pictures_) return;
  const std::int32_t row = SpreadsheetRow();
  // Named after the spreadsheet row, for example "d29.EMF" for the first row, so a later run
  // writes to the same names.
  const std::string path =
      platform::JoinPath(AppFolder(), "frm", "d" + std::to_string(row) + ".EMF");
  // Must be the drawing the row was drawn on: the copy when the target leaves the drawing out,
  // otherwise the document itself.
  engine::EngineDocument& drawing = picture_drawing_ ? *picture_drawing_ : doc_;
  const engine::EngineLayerGroup group = drawing.GetLayerGroup(0);
  // The region is 34.5 template units wide and one row high, centred on the figure cell. Dividing
  // by the scale returns to template units, and half a unit is taken off each edge to stay clear
  // of the rules: at row height 12 it measures 33.5 by 11.
  const double left0 = t.cell_cx - 34.5 / 2 * s_;
  const double bottom0 = t.cell_cy - params_.RowHeight() / 2 * s_;
  const engine::EngineRect region =
      engine_.MakeRect(left0 / s_ + 0.5 + group.OffsetX(), bottom0 / s_ + 0.5 + group.OffsetY(),
                       (left0 + 34.5 * s_) / s_ - 0.5 + group.OffsetX(),
                       (bottom0 + params_.RowHeight() * s_) / s_ - 0.5 + group.OffsetY());
  std::string error;
  engine::ExecStatus status = engine::ExecStatus::kFailed;
  {
    // The save is staged in the batch while this scope lives, so the braces must enclose the save
    // and nothing more.
    const platform::WriteBatch::Scope staged(picture_batch_);
    status = engine_.SaveAsQuietly(drawing, path, 6, error, &region, 100.0);
  }
  if (status != engine::ExecStatus::kOk) {
    NoPicture(row, path, error);
    return;
  }
  // Recorded after a successful save alone; CommitRowPictures uses the path to find the row again
  // if the write fails later.
  picture_rows_[path] = row;
  cells_.AppendCell(row, 17, path);
}

void OrderSheetRunner::NoPicture(std::int32_t row, const std::string& path,
                                 const std::string& error) {
  // The report names one file and its reason, so those of the first failure are kept while every
  // row is listed.
  if (rows_without_picture_.empty()) {
    picture_failure_path_ = path;
    picture_failure_ = error;
  }
  rows_without_picture_.push_back(row);
}

// Must run after the last row is staged. Both kinds of failure, at staging and at commit, end in
// the same report.
void OrderSheetRunner::CommitRowPictures() {
  const std::vector<platform::WriteBatch::Failure> failures = picture_batch_.Commit();
  std::unordered_set<std::int32_t> unwritten;  // rows staged, named, and not put in place
  for (const platform::WriteBatch::Failure& f : failures) {
    const auto staged = picture_rows_.find(f.path);
    // A path that no row was recorded for has no cell to withdraw.
    if (staged == picture_rows_.end()) continue;
    NoPicture(staged->second, f.path, f.error);
    unwritten.insert(staged->second);
  }
  picture_rows_.clear();
  if (!unwritten.empty()) {
    // A picture not written is named by no row: an older one under its name is another run's.
    const std::vector<Cell> named = cells_.Cells();
    // `named` is a copy, so the list can be emptied and filled again in the old order without the
    // withdrawn picture cells.
    cells_.Clear();
    for (const Cell& c : named) {
      if (c.column != 17 || !unwritten.contains(c.row)) cells_.AppendCell(c.row, c.column, c.text);
    }
  }
  if (rows_without_picture_.empty()) return;
  std::string why = picture_failure_;
  if (!why.empty()) why += "\n";
  // Rows that failed at commit are noted after those that failed at staging, so the list can be
  // out of order; RowRuns sorts it.
  engine_.ReportSaveFailure(picture_failure_path_,
                            why + kRowsWithoutPictureMessage + RowRuns(rows_without_picture_));
}

}  // namespace

std::string MaterialPageKey(const PlateRecord& plate) { return plate.Material; }

// Lists the anchors the template must provide for the rows. It has to follow the drawing code: an
// anchor newly used there and not added here would go unchecked. Anchors that a layout's own
// columns or hooks draw at come in through row_anchors.
std::vector<int> RowAnchors(const OrderSheetStyle& style) {
  std::vector<int> anchors = style.row_anchors;
  const auto add = [&](std::initializer_list<int> list) {
    anchors.insert(anchors.end(), list.begin(), list.end());
  };
  if (style.columns == ItemColumns::kList) {
    add({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14, 15});  // DrawListRow, the notes
  } else if (style.columns == ItemColumns::kCombined) {
    // The notes at 9 and 10 do not depend on the column function, while the other anchors are used
    // just when the frame draws the columns itself.
    add({9, 10});
    if (style.combined.columns == nullptr) add({1, 2, 5, 11, 15, 17, 18, 19});
    if (style.combined.net_weight_anchor) add({*style.combined.net_weight_anchor});
  }
  for (const KeywordMark& mark : style.keyword_marks) add({mark.anchor});
  return anchors;
}

std::vector<RowParameter> RowParameters(const OrderSheetStyle& style) {
  std::vector<RowParameter> read = style.row_parameters;
  if (style.figure_cell) {
    // The margin lies on both sides of the figure, so a margin of 2 asks for a figure cell larger
    // than 4 each way. FitFigureCell subtracts the same amount.
    const double margins = 2 * style.figure_margin;
    read.push_back({SheetParameter::kFigureCellWidth, margins});
    read.push_back({SheetParameter::kFigureCellHeight, margins});
  }
  return read;
}

bool CheckSheetTemplate(const OrderSheetStyle& style, const TemplateParameters& params,
                        const SheetTemplate& sheet) {
  const bool less_margin = style.print_area_less_margin;
  // The checks stop at the first fault, so at most one is reported, and a later check can count on
  // the earlier ones having passed. The frame check applies just when the print area leaves the
  // margin out.
  return CheckTemplateRows(params, sheet, RowAnchors(style)) &&
         ReportTemplateFault(PrintAreaSizesFault(params, less_margin), sheet) &&
         (!less_margin ||
          ReportTemplateFault(PrintAreaFrameFault(params, sheet.entities), sheet)) &&
         ReportTemplateFault(RowParametersFault(params, RowParameters(style)), sheet);
}

std::string JoinedNotes(const std::vector<std::string>& notes) {
  std::string text;
  // The separator is a full-width space and goes in front of each note but the first; no notes
  // give an empty text.
  for (const std::string& note : notes) text += (text.empty() ? "" : "　") + note;
  return text;
}

std::string ItemName(const PlateRecord& plate, const SheetSettings& settings) {
  if (!settings.name_in_brackets) return plate.PartName;
  return TextBetweenBrackets(plate.PartName, platform::Trim(settings.name_brackets));
}

double ItemRow::AnchorX(int n) const {
  return scale * params.Anchors[static_cast<std::size_t>(n)].X + origin_x;
}

// `first_row` gives the height of slot 0 whatever row is current, for things placed once per page.
double ItemRow::AnchorY(int n, bool first_row) const {
  const double y = scale * params.Anchors[static_cast<std::size_t>(n)].Y + origin_y;
  return first_row ? y : y - row_on_page * params.RowHeight() * scale;
}

std::string ItemRow::Text(int n, std::string text) const {
  const ColumnAnchor& a = params.Anchors[static_cast<std::size_t>(n)];
  // Uses the anchor's own colour, whereas the runner's ColumnText follows the style's colour
  // switch. Returns the text as DrawText leaves it.
  DrawText(AnchorX(n), AnchorY(n), 0, text, a.Height, a.Width, a.HAlign, a.VAlign, a.Colour, scale);
  return text;
}

std::optional<std::int64_t> FirstSheetNumber(const SheetSettings& settings) {
  // Text that is not a number starts at 1. A number that is negative or beyond 32 bits gives no
  // value, and Run then refuses: "abc" gives 1, "-3" gives none.
  if (!platform::ParseDouble(platform::Trim(settings.running_number))) return 1;
  const std::optional<std::int32_t> n = ListNumberValue(settings.running_number);
  if (!n || *n < 0) return std::nullopt;
  return *n;
}

std::int32_t RunningNumberStart(const SheetSettings& settings) {
  // More lenient than FirstSheetNumber: a number out of range also falls back to 1, and a negative
  // one is kept.
  return ListNumberValue(settings.running_number).value_or(1);
}

std::optional<std::int32_t> ListNumberValue(const std::string& text) {
  const auto v = platform::ParseDouble(platform::Trim(text));
  if (!v) return std::nullopt;
  // A half goes to the even neighbour: "2.5" gives 2 and "3.5" gives 4. The range is tested on the
  // double because converting an out-of-range value to an integer is undefined.
  const double whole = platform::RoundHalfEven(*v);
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

std::string FixedWidth(const std::string& text, std::size_t width) {
  std::string t = text;
  const std::size_t len = platform::Len(t);
  // Pads on the left and never cuts: "90" at width 4 becomes "  90", and a longer text comes back
  // whole.
  if (len < width) t.insert(0, width - len, ' ');
  return t;
}

std::string SheetDateText(const std::string& d, bool era_date) {
  if (!era_date) return d;
  const auto digits = [](const std::string& s) -> std::optional<std::int64_t> {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return platform::ParseInt(s);
  };
  // Positions are fixed and count from 1: year 1 to 4, month 6 to 7, day 9 to 10. The characters
  // between them are not looked at.
  const std::string month = platform::Mid(d, 6, 2);
  const std::string day = platform::Mid(d, 9, 2);
  const auto y = digits(platform::Left(d, 4));
  const auto m = digits(month);
  const auto dd = digits(day);
  // Whatever does not have this shape is returned as typed, for example a month of one digit.
  if (!y || !m || !dd || platform::Len(month) != 2 || platform::Len(day) != 2) return d;
  // One number that sorts like the date: "2024/05/07" gives 20240507, which is past 20190501, so
  // the year is 2024 - 2018 = 6 and the text "令和6年05月07日". "2019/04/30" falls just before that and
  // gives year 31 of the era below.
  const std::int64_t stamp = *y * 10000 + *m * 100 + *dd;
  const char* era = nullptr;
  std::int64_t first_year = 0;
  if (stamp >= 20190501) {
    era = "令和";
    first_year = 2018;
  } else if (stamp >= 19890108) {
    era = "平成";
    first_year = 1988;
  } else {
    // Dates before the earlier era stay as typed.
    return d;
  }
  return era + std::to_string(*y - first_year) + "年" + month + "月" + day + "日";
}

std::string OrderDateText(const std::string& d, std::string_view gap) {
  // The parts: four digits, one or two, one or two, with one separator kind between them.
  const std::u32string cps = platform::ToCodePoints(d);
  // Starts with one empty part so that back() is valid from the first character. Each separator
  // opens another part.
  std::vector<std::int64_t> parts(1, 0);
  std::vector<std::size_t> lengths(1, 0);
  std::u32string separators;
  for (char32_t c : cps) {
    if (c >= U'0' && c <= U'9') {
      // The limit of four digits also keeps the number from overflowing on long input.
      if (lengths.back() >= 4) return d;
      parts.back() = parts.back() * 10 + (c - U'0');
      ++lengths.back();
    } else {
      // A separator with no digits before it, leading or doubled, means this is no date and the
      // text is returned unchanged.
      if (lengths.back() == 0) return d;
      separators.push_back(c);
      parts.push_back(0);
      lengths.push_back(0);
    }
  }
  const bool kanji = separators == U"年月日";
  if (!kanji) {
    if (separators.size() != 2 || separators[0] != separators[1] ||
        std::u32string_view(U"/-.").find(separators[0]) == std::u32string_view::npos) {
      return d;
    }
  }
  // The closing 日 opens a fourth part that must stay empty; the forms with "/", "-" or "." have
  // exactly three parts.
  if (lengths.size() != (kanji ? 4u : 3u) || (kanji && lengths[3] != 0)) return d;
  if (lengths[0] != 4 || lengths[1] > 2 || lengths[2] > 2 || lengths[1] == 0 || lengths[2] == 0) {
    return d;
  }
  const std::int64_t y = parts[0], m = parts[1], day = parts[2];
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first, so the index into kDays stays in range. February allows 29 here and
  // the leap year test follows.
  if (m < 1 || m > 12 || day < 1 || day > kDays[m - 1]) return d;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && day == 29 && !leap) return d;
  const auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // "2024/5/7" becomes "2024年05月07日"; a gap of one space puts that space before the month and
  // before the day.
  return std::to_string(y) + "年" + std::string(gap) + two(m) + "月" + std::string(gap) + two(day) +
         "日";
}

// The first entry that matches wins, so in the style's list a narrower marker must stand before a
// broader one. The pointer returned leads into that list and is good as long as the style is.
const Placeholder* MatchPlaceholder(const OrderSheetStyle& style, const std::string& text) {
  std::string half;  // the half-width text, made when an entry first asks for it
  for (const Placeholder& p : style.placeholders) {
    if (p.text == PlaceholderText::kHalfWidth && half.empty()) half = platform::ToHalfWidth(text);
    const std::string& t = p.text == PlaceholderText::kHalfWidth ? half : text;
    bool hit = p.match == PlaceholderMatch::kEquals ? t == p.marker
                                                    : t.find(p.marker) != std::string::npos;
    // So far just the marker has been found; this kind needs the second part as well, in either
    // order.
    if (hit && p.match == PlaceholderMatch::kBothParts)
      hit = p.second != nullptr && t.find(p.second) != std::string::npos;
    if (hit) return &p;
  }
  return nullptr;
}

std::string FillHeaderPlaceholder(const OrderSheetStyle& style, const SheetSettings& settings,
                                  const std::string& text, std::int32_t page) {
  const bool takes_part = text.find('$') != std::string::npos ||
                          (style.accepts_wide_dollar && text.find("＄") != std::string::npos);
  // Text without a dollar sign is fixed wording of the template and passes through without being
  // widened.
  if (!takes_part) return text;
  const Placeholder* p = MatchPlaceholder(style, text);
  if (p != nullptr && p->field == HeaderField::kTextAsWritten) return text;
  // A text with a dollar sign that matches no entry ends up empty, or widened from empty, so the
  // raw marker does not appear on the sheet.
  std::string result;
  if (p != nullptr) {
    // An entry's own function goes before its field.
    result = p->value ? p->value(settings, page) : HeaderValue(style, settings, p->field, page);
  }
  return style.widen_replacements ? platform::ToFullWidth(result) : result;
}

std::optional<std::string> NextRunningNumber(const OrderSheetRun& run,
                                             std::int64_t last_list_number) {
  // Computed in 64 bits so the limit test works: 41 gives "42", while the largest 32-bit number
  // has no successor and gives none, as does a run that drew nothing.
  const std::int64_t next = last_list_number + 1;
  if (!run.drawn || next > std::numeric_limits<std::int32_t>::max() ||
      next < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return std::to_string(next);
}

OrderSheetRun RunOrderSheet(const OrderSheetStyle& style, double x, double y, TallyResult& tally,
                            const SheetSettings& settings, const SheetTemplate& sheet,
                            CellList& cells, const OrderSheetHooks& hooks) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return {};
  // With a check requested the call answers it and draws nothing, so this must stay ahead of the
  // message about missing plates and of the drawing.
  if (settings.template_check != nullptr) {
    settings.template_check->passed = CheckOrderSheetTemplate(style, tally, settings, sheet, hooks);
    return {};
  }
  if (tally.PartGroupCount() == 0) {
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kNoPlatesMessage, ui::Buttons::kOk, "警告");
    }
    return {};
  }
  OrderSheetRunner runner(style, tally, settings, sheet, cells, hooks, *engine, *doc);
  if (!runner.CheckTemplate()) return {};
  return runner.Run(x, y);
}

bool CheckOrderSheetTemplate(const OrderSheetStyle& style, TallyResult& tally,
                             const SheetSettings& settings, const SheetTemplate& sheet,
                             const OrderSheetHooks& hooks) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // With no drawing open there is no scale to check against, so the template is let through;
  // RunOrderSheet draws nothing in that case either.
  if (doc == nullptr) return true;
  // The runner needs a cell list to refer to, but CheckTemplate writes no cells, so the caller's
  // list stays out of it.
  CellList none;
  return OrderSheetRunner(style, tally, settings, sheet, none, hooks, *engine, *doc)
      .CheckTemplate();
}

}  // namespace zelvart
