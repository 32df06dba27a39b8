// The range selection that starts a tally run.
#include "commands/range_select_command.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "commands/tally_session.h"
#include "engine/runtime/protocol.h"
#include "host/element_geometry.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "host/window_selection.h"
#include "output/output_connection.h"
#include "panel/com_menu_form.h"
#include "panel/panel_request.h"
#include "panel/progress_window.h"
#include "tally/output_dispatch_hook.h"
#include "tally/tally_run.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

constexpr std::int16_t kFirstCorner = 0;
constexpr std::int16_t kSecondCorner = 1;
// Corners closer than this on screen in both directions give no window.
constexpr int kMinWindowPixels = 5;
constexpr double kWindowMargin = 0.001;

void Arm(engine::EngineApp& engine, const char* prompt, engine::EngineDocument* doc) {
  engine.SetPrompt(prompt);
  engine.SetInputMode(engine::kModePointOrPick, doc, engine::kFilterAnyElement, 1);
}

// A range selection starts a run: the one 集計実行 began for the drawing shown and that has not
// tallied yet, else one begun here with 集計実行's checks (a range selection started by name).
// False after a refusal's box. Without a panel there are no checks and no record.
bool RunReadyToTally() {
  ui::App* forms = Globals().Forms;
  ComMenu_Form* panel = forms != nullptr ? forms->Loaded<ComMenu_Form>() : nullptr;
  if (panel == nullptr) return true;
  if (const RunRecord* run = panel->LiveRun(); run != nullptr && !run->tallied) return true;
  return panel->BeginRun();
}

// The settings the tally takes: the live run's record; the defaults without a panel. Null after
// the box that says the run is gone (another drawing shown meanwhile).
std::optional<TallySettings> RunTallySettings(ui::App& forms) {
  ComMenu_Form* panel = forms.Loaded<ComMenu_Form>();
  if (panel == nullptr) {
    TallySettings settings;
    settings.layout_number = Globals().LayoutNumber;
    settings.output_target = "図面";
    return settings;
  }
  const RunRecord* run = panel->LiveRun();
  if (run == nullptr) {
    forms.MsgBox(kNoLiveRunMessage, ui::Buttons::kOk, "警告");
    return std::nullopt;
  }
  panel->MarkRunTallied();
  return run->tally;
}

// Runs the tally on the collected ids with the run's settings and leaves its requests in the
// panel request record. The tally hands over to the output dispatcher itself when the output
// goes to the workbook only.
void RunTallyOnSelection(engine::EngineDocument& doc, const engine::EngineLongList& ids,
                         std::int32_t count) {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;  // no forms: no boxes, no progress window, no run
  const std::optional<TallySettings> settings = RunTallySettings(*forms);
  if (!settings) return;
  const std::vector<std::int32_t>& held = ids.Items();
  std::vector<std::int32_t> selection(
      held.begin(), held.begin() + std::min<std::ptrdiff_t>(count, std::ssize(held)));
  GuidMsgProgress progress(*forms);
  TallyRequests requests;
  ScopedOutputDispatchHook hook(
      [](double x, double y) { DispatchOutputWithPanel(x, y, SessionTally()); });
  RunTally(&doc, selection, *settings, *forms, &progress, SessionTally(), requests);
  PanelRequestRecord& record = PanelRequest();
  record.CountTextIds = requests.CountTextIds;
  if (!requests.DuplicateNameGroups.empty()) {
    record.DuplicateNameGroups = requests.DuplicateNameGroups;
  }
  if (!requests.RequestCode.empty()) record.RequestCode = requests.RequestCode;
}

}  // namespace

void cmdHaniSelect_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                        std::int16_t& state, const engine::EngineInput& input) {
  engine::EngineArgList& args = command.Args();
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    if (engine.ActiveDocument() == nullptr || !RunReadyToTally() ||
        engine.ActiveDocument() == nullptr) {
      state = kStateFinish;
      return;
    }
    engine.CancelInput();
    FocusEngineWindow(&engine);
    Arm(engine, "隅点１を指示", input.Document());
    state = kFirstCorner;
    return;
  }
  if (state != kFirstCorner && state != kSecondCorner) {
    state = kStateFinish;
    return;
  }
  const std::int16_t code = input.EventCode();
  if (code != 0 && code != kEventCancel && code != kEventPoint && code != kEventPick) return;
  if (state == kFirstCorner) {
    if (code == 0 || code == kEventCancel) {
      engine.CancelInput();
      state = kStateFinish;
      return;
    }
    args.SetItem(0, input.X());
    args.SetItem(1, input.Y());
    args.SetItem(4, std::int32_t{input.ScreenX()});
    args.SetItem(5, std::int32_t{input.ScreenY()});
    args.SetItem(9, input.PickedPoint().X());
    args.SetItem(10, input.PickedPoint().Y());
    engine.StartRubberBox(input.Document(), 0,
                          engine.MakePoint(args.ItemDouble(0), args.ItemDouble(1)));
    Arm(engine, "隅点２を指示", input.Document());
    state = kSecondCorner;
    return;
  }

  engine.CancelInput();
  if (code == 0 || code == kEventCancel) {
    state = kStateFinish;
    return;
  }
  args.SetItem(2, input.X());
  args.SetItem(3, input.Y());
  args.SetItem(6, std::int32_t{input.ScreenX()});
  args.SetItem(7, std::int32_t{input.ScreenY()});
  args.SetItem(11, input.PickedPoint().X());
  args.SetItem(12, input.PickedPoint().Y());
  if (std::abs(args.ItemInt(4) - args.ItemInt(6)) < kMinWindowPixels &&
      std::abs(args.ItemInt(5) - args.ItemInt(7)) < kMinWindowPixels) {
    engine.Beep();
    state = kStateFinish;
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kWindowTooSmallMessage, ui::Buttons::kOk, "警告");
    }
    return;
  }
  double x1 = args.ItemDouble(9);
  double y1 = args.ItemDouble(10);
  double x2 = args.ItemDouble(11);
  double y2 = args.ItemDouble(12);
  if (x1 > x2) SwapDoubles(x1, x2);
  if (y1 > y2) SwapDoubles(y1, y2);
  engine::EnginePointList window;
  window.SetItem(0, engine.MakePoint(x1 - kWindowMargin, y1 - kWindowMargin));
  window.SetItem(1, engine.MakePoint(x2 + kWindowMargin, y1 - kWindowMargin));
  window.SetItem(2, engine.MakePoint(x2 + kWindowMargin, y2 + kWindowMargin));
  window.SetItem(3, engine.MakePoint(x1 - kWindowMargin, y2 + kWindowMargin));

  engine::EngineViewControl& view =
      input.ViewControl() != nullptr ? *input.ViewControl() : engine.ViewControl();
  view.ZoomWindow(args.ItemDouble(0), args.ItemDouble(1), args.ItemDouble(2), args.ItemDouble(3));

  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  engine::EngineLongList ids;
  const std::int32_t count = CollectElementsInWindow(*doc, window, 4, "", ids, 1);
  if (count == 0) {
    if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kNoElementsMessage, ui::Buttons::kOk, "警告");
    }
    state = kStateStart;
    return;
  }
  RunTallyOnSelection(*doc, ids, count);
  // The tally may have let events run; repaint the drawing that is still open.
  if (engine::EngineDocument* open = engine.ActiveDocument()) {
    open->Redraw();
    open->RefreshView(0, nullptr, 1, 0, 0, 0);
  }
  state = kStateFinish;
}

}  // namespace zelvart
