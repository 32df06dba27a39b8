// The parts-list placement command.
#include "commands/part_list_place_command.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "commands/kukei_rubber.h"
#include "commands/tally_session.h"
#include "engine/output_items.h"
#include "engine/runtime/protocol.h"
#include "host/drawing_layers.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "output/output_connection.h"
#include "panel/panel_request.h"
#include "panel/sheet_settings.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/cut_method_code.h"
#include "sheets/frame/template_parameters.h"
#include "sheets/output_dispatcher.h"
#include "sheets/page_count.h"
#include "sheets/parts_list.h"
#include "sheets/row_order.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

constexpr std::int16_t kBasePointStep = 10;

// The preview of the running placement; made on first use, dropped when the engine releases
// the command.
std::shared_ptr<engine::EngineRubberBand>& KukeiRubber() {
  static std::shared_ptr<engine::EngineRubberBand> rubber;
  return rubber;
}

// Fills the block size keys for every layout but 13.
void SizeByPageCount(engine::EngineArgList& args, const SheetParameters& sheet, std::int32_t pages,
                     const std::string& direction) {
  args.SetItem("page", pages);
  const double n = static_cast<double>(pages);
  if (direction.find("上") != std::string::npos) {
    args.SetItem("takasa", n * sheet.height);
    args.SetItem("haba", sheet.width);
  } else if (direction.find("下") != std::string::npos) {
    args.SetItem("takasa", n * sheet.height);
    args.SetItem("takasa2", sheet.height);
    args.SetItem("haba", sheet.width);
  } else if (direction.find("右") != std::string::npos) {
    args.SetItem("takasa", sheet.height);
    args.SetItem("haba", n * sheet.width);
  }
}

// Layout 13: cut-method codes first; the block is sized by the layout's own pagination.
void SizeLayoutThirteen(engine::EngineArgList& args, const engine::EngineDocument& doc,
                        const SheetParameters& sheet, const SheetSettings& settings,
                        const std::vector<std::string>& hole_keywords) {
  TallyResult& tally = SessionTally();
  const double s = DrawingScale(doc);
  AssignCutMethodCodes(doc, tally, hole_keywords,
                       settings.use_cutout_colour ? settings.cutout_colour : 0);
  const RowOrder rows = OrderRowsByName(tally, settings, &doc);
  std::vector<double> heights;
  double extent = 0;
  const std::int32_t n =
      PaginateGroups(tally, settings, rows, sheet.rows_per_page, s, heights, extent);
  double sum = 0;
  for (std::int32_t i = 0; i < n && i < static_cast<std::int32_t>(heights.size()); ++i) {
    sum += heights[static_cast<std::size_t>(i)];
  }
  const double first = heights.empty() ? 0 : heights.front();
  args.SetItem("takasa", (s * 330 + sum - s * 530) / s);
  args.SetItem("takasa2", (first - s * 530) / s);
  args.SetItem("haba", extent / s);
}

// Returns false when the placement cannot start (the command then finishes).
bool StartPlacement(engine::EngineApp& engine, engine::EngineDocument& doc) {
  engine.CancelInput();
  ui::App* forms = Globals().Forms;
  // The preview is sized from the record the sheet is drawn from.
  const RunRecord* run = TalliedRun();
  if (run == nullptr) return false;
  const SheetSettings settings = run->sheet;
  const std::vector<std::string>& hole_keywords = settings.hole_keywords;
  // The order sheet's own checks come first, in the run's order: without part groups there is
  // nothing to place (the run's box), and a template it would refuse is refused, before the user
  // is asked for a base point.
  if (settings.layout_number >= 1) {
    if (SessionTally().PartGroupCount() == 0) {
      if (forms != nullptr) forms->MsgBox(kNoPlatesMessage, ui::Buttons::kOk, "警告");
      return false;
    }
    if (!CheckOutputTemplate(SessionTally(), settings)) return false;
  }
  // The box may have let events run: the drawing may be gone.
  if (engine.ActiveDocument() != &doc) return false;
  engine.SetPrompt(kBasePointPrompt);
  engine.SetInputMode(engine::kModeFreePoint, nullptr, engine::kFilterNone, 1);

  // The parts list takes no size from the template: values it cannot read only size the preview,
  // which then takes the defaults (an order sheet's template has passed its checks).
  const SheetParameters sheet =
      ReadSheetParameters(TemplateTable(), ParameterGateOf(settings.layout_number));
  if (settings.layout_number == 0 && !sheet.refused.empty() && forms != nullptr) {
    forms->MsgBox(RefusedSheetParametersMessage(sheet), ui::Buttons::kOk, "警告");
    if (engine.ActiveDocument() != &doc) return false;
  }

  std::shared_ptr<engine::EngineRubberBand>& rubber = KukeiRubber();
  if (!rubber) rubber = std::make_shared<engine::EngineRubberBand>();
  // Sizes of an earlier run must not outlive it (layout 13 sets no page count).
  engine::EngineArgList& args = rubber->Args();
  args.Clear();
  if (settings.layout_number == 13) {
    SizeLayoutThirteen(args, doc, sheet, settings, hole_keywords);
  } else {
    SizeByPageCount(args, sheet,
                    CountPartListPages(doc, SessionTally(), settings, sheet.rows_per_page),
                    settings.page_direction);
  }
  const int outline = settings.use_outline_colour ? settings.outline_colour : 0;
  ConnectPageBlockPreview(
      *rubber, std::make_shared<const PageBlockPreview>(doc, args, settings.page_direction, outline,
                                                        SessionTally()));
  engine.StartRubberBand(&doc, 1, rubber);
  FocusEngineWindow(&engine);
  return true;
}

// The print area item of output block `block` among the elements from `first_id` on: the sheet
// drawn there, with its point's id and group name; nullopt when no sheet was drawn (its checks
// refused it, or the output target holds no drawing).
std::optional<CutPlateSheet> DrawnSheet(const engine::EngineDocument& doc, std::int32_t first_id,
                                        std::int32_t block) {
  const std::int32_t id = engine::FindPrintAreaPoint(doc, block, first_id);
  if (id == 0) return std::nullopt;
  CutPlateSheet sheet;
  sheet.print_area_id = id;
  sheet.print_area_name = doc.GetElementGroupName(id, 0);
  return sheet;
}

}  // namespace

SheetParameters ReadSheetParameters(const std::vector<TemplateEntity>& table, DollarGate gate) {
  SheetParameters params;
  const TemplateParameters t = ReadTemplateParameters(table, 1, gate);
  // A size the template gives must start with a number a double holds; rows per page must also
  // be 1 or more (they divide the rows into pages).
  const auto take = [&](SheetParameter which, auto&& usable, auto&& set) {
    const TemplateParameters::Source& source = t.SourceOf(which);
    if (!source.present) return;
    if (source.number && usable(t.Number(which))) {
      set(t.Number(which));
    } else {
      params.refused.push_back(source.text);
    }
  };
  const auto finite = [](double v) { return std::isfinite(v); };
  take(SheetParameter::kSheetHeight, finite, [&](double v) { params.height = v; });
  take(SheetParameter::kSheetWidth, finite, [&](double v) { params.width = v; });
  take(
      SheetParameter::kRowsPerPage, [](double v) { return v >= 1; },
      [&](double v) { params.rows_per_page = static_cast<std::int32_t>(v); });
  return params;
}

std::string RefusedSheetParametersMessage(const SheetParameters& params) {
  std::string text = "ﾃﾝﾌﾟﾚｰﾄの設定値が不正です!!";
  for (const std::string& refused : params.refused) text += "\r\n" + refused;
  text += "\r\n既定値(縦幅 294 / 横幅 209.9 / 行数 54)で作図します。";
  return text;
}

void cmdBuhinzu_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                     std::int16_t& state, const engine::EngineInput& input) {
  if (state == kStateRelease) {
    KukeiRubber().reset();
    return;
  }
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  if (state == kStateStart) {
    state = StartPlacement(engine, *doc) && engine.ActiveDocument() == doc ? kBasePointStep
                                                                           : kStateFinish;
    return;
  }
  if (state != kBasePointStep) {
    state = kStateFinish;
    return;
  }
  const std::int16_t code = input.EventCode();
  if (code == kEventCancel) {
    engine.CancelInput();
    state = kStateFinish;
    return;
  }
  if (code != kEventPoint && code != kEventPick) return;  // keeps waiting for the base point
  engine.CancelInput();
  double x = input.PickedPoint().X();
  double y = input.PickedPoint().Y();
  const std::int32_t first_id = doc->ElementCount() + 1;
  const std::int32_t block = Globals().OutputBlockCounter;
  DispatchOutputWithPanel(x, y, SessionTally());
  // Layout 8's page lists go with the sheet drawn, into the run's record.
  std::string lists = std::exchange(PanelRequest().PagePlateLists, std::string());
  state = kStateFinish;
  if (engine.ActiveDocument() != doc) return;
  doc->RefreshView(0, nullptr, 1, 0, 0, 0);
  doc->Redraw();
  // Only a sheet that is in the drawing has cut plates to place.
  if (Globals().LayoutNumber != 8) return;
  if (std::optional<CutPlateSheet> sheet = DrawnSheet(*doc, first_id, block)) {
    sheet->page_plate_lists = std::move(lists);
    PanelRequest().RequestCode = std::string(kRequestCutPlates);
    MarkRunCutPlatesDrawn(std::move(*sheet));
  }
}

}  // namespace zelvart
