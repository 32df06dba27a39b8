// The drawing-file and view commands of the first command class.
#include "commands/view_file_commands.h"

#include <cstdlib>
#include <string>

#include "engine/runtime/engine_host.h"
#include "engine/runtime/protocol.h"
#include "host/drawing_view.h"
#include "host/globals.h"
#include "platform/files.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventClick;
using engine::kEventPoint;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// Each procedure is a step function: the engine passes in a state and an input, and the procedure
// writes the next state back. One-shot commands do their work in a single call and set
// kStateFinish. The interactive ones prompt and choose an input mode at kStateStart, then wait in
// states 0 and 1, with picked points kept in the command's argument list between calls. Setting
// kStateStart again after a view change makes the command prompt afresh.
constexpr std::int16_t kStopButton = 0;

void Prompt(engine::EngineApp& engine, const std::string& text) {
  engine.SetPrompt(text + kStopButtonText);
}

// Prefers the view the input came from, so a pan or zoom lands where the user clicked; input that
// carries no view falls back to the engine's own.
engine::EngineViewControl& InputView(engine::EngineApp& engine, const engine::EngineInput& in) {
  return in.ViewControl() != nullptr ? *in.ViewControl() : engine.ViewControl();
}

// Shared body of undo and redo. The finish state is set before the document check, so the command
// ends even with nothing open; a call in any state but the start one does nothing.
void UndoOrRedo(engine::EngineApp& engine, std::int16_t& state, bool undo) {
  if (state != kStateStart) return;
  engine::EngineDocument* doc = engine.ActiveDocument();
  state = kStateFinish;
  if (doc == nullptr) return;  // nothing open: nothing to step through
  engine::EngineUndoResult r = undo ? doc->Undo() : doc->Redo();
  // A failed step beeps but does not return early, so the repaint follows either way.
  if (r.success == 0) engine.Beep();
  engine.ViewControl().Repaint();
}

}  // namespace

// The match is exact and case-sensitive. A new view command has to be listed here too, or it will
// not count as one that may run over a waiting command.
bool RunsOverRunningCommand(std::string_view name) {
  return name == "_REFRESH" || name == "_BASEVIEW" || name == "_SCROOL" || name == "_ZOOMING" ||
         name == "_ZOOM";
}

void cmdNewZRW_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                    std::int16_t& state, const engine::EngineInput& /*input*/) {
  // A release call must not create the drawing again; any other state runs the whole command.
  if (state == kStateRelease) return;
  engine::EngineArgList args;
  args.Clear();
  args.SetItem(0, Globals().CurrentDrawingPath);
  args.SetItem(1, "基図");
  // 841 by 594 is the A1 sheet in millimetres, lying on its long side.
  args.SetItem(2, std::int32_t{841});
  args.SetItem(3, std::int32_t{594});
  args.SetItem(4, std::int32_t{1});
  args.SetItem(5, "大コメント");
  args.SetItem(6, "小コメント");
  args.SetItem(7, Globals().NewDrawingArg7);
  args.SetItem(8, std::int32_t{0});
  args.SetItem(9, std::int32_t{0});
  engine.ExecCommand("%CreateZRW_", &args, true);
  state = kStateFinish;
}

void cmdOpnZRW_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                    std::int16_t& state, const engine::EngineInput& /*input*/) {
  if (state == kStateRelease) return;
  // The drawing is held by its name as the system reads it from here on (absolute, links on the
  // way followed, ".." after them), so what is written beside it (exports, saved inputs) finds
  // its folder, and every check and write of it reaches the file that was read.
  Globals().CurrentDrawingPath =
      platform::ResolvedPath(Globals().CurrentDrawingPath, /*follow_link=*/false);
  engine::EngineArgList args;
  args.Clear();
  // Only key 0 is filled: opening passes the path alone, where cmdNewZRW_Proc gives the same
  // command the sheet size and comments as well.
  args.SetItem(0, Globals().CurrentDrawingPath);
  engine.ExecCommand("%CreateZRW_", &args, true);
  state = kStateFinish;
}

void cmdStop_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                  std::int16_t& state, const engine::EngineInput& /*input*/) {
  if (state == kStateRelease) return;
  state = kStateFinish;
  engine.CancelInput();
  // A long run that lets events run (the tally) stops where it stands.
  if (ui::App* forms = Globals().Forms) forms->StopBusyRun();
  if (Globals().DraxonX != nullptr) {
    Globals().DraxonX->FocusMainWindow();
  } else {
    engine.front_end().SetFocus();
  }
  engine.QueryAfterStop();
}

void cmdUndo_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                  std::int16_t& state, const engine::EngineInput& /*input*/) {
  UndoOrRedo(engine, state, true);
}

void cmdRedo_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                  std::int16_t& state, const engine::EngineInput& /*input*/) {
  UndoOrRedo(engine, state, false);
}

void cmdRefresh_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                     std::int16_t& state, const engine::EngineInput& /*input*/) {
  if (state != kStateStart) return;
  state = kStateFinish;
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) return;
  // The redraw depends on the document asking for it; the view refresh below runs in either case.
  if (doc->NeedsRedraw()) doc->Redraw();
  doc->RefreshView(0, nullptr, 1, 0, 0, 0);
}

void cmdBaseV_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                   std::int16_t& state, const engine::EngineInput& /*input*/) {
  if (state != kStateStart) return;
  state = kStateFinish;
  engine::EngineViewControl& view = engine.ViewControl();
  if (view.Document() == nullptr) return;
  DrawingExtents e;
  // Without extents there is no window to zoom to, so the view stays as it is.
  if (FindDrawingExtents(*view.Document(), e)) view.ZoomWindow(e.min_x, e.min_y, e.max_x, e.max_y);
}

void cmdScrool_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input) {
  engine::EngineArgList& args = command.Args();
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    Prompt(engine, "ここを");
    engine.SetInputMode(engine::kModeFreePoint, nullptr, 0, 1);
    state = 0;
    return;
  }
  std::int16_t code = input.EventCode();
  // Other events leave the state alone, so the command keeps waiting for its point.
  if (code != kStopButton && code != kEventCancel && code != kEventPoint) return;
  if (code != kEventPoint) {
    state = kStateFinish;
    engine.CancelInput();
    return;
  }
  if (state == 0) {
    // The first point has to outlive this call, so it is stored in keys 0 and 1; the second joins
    // it in keys 2 and 3.
    args.SetItem(0, input.X());
    args.SetItem(1, input.Y());
    engine.StartRubberLine(input.Document(), 0, engine.MakePoint(input.X(), input.Y()));
    Prompt(engine, "ここまで");
    engine.SetInputMode(engine::kModeFreePoint, input.Document(), 0, 1);
    state = 1;
    return;
  }
  args.SetItem(2, input.X());
  args.SetItem(3, input.Y());
  engine.CancelInput();
  // Start point first, then end point: picks at (10, 10) and (30, 10) pass 10, 10, 30, 10, a
  // vector of 20 along x.
  InputView(engine, input)
      .Pan(args.ItemDouble(0), args.ItemDouble(1), args.ItemDouble(2), args.ItemDouble(3));
  // The next call prompts for a new first point, so panning repeats until stop or cancel.
  state = kStateStart;
}

void cmdZooming_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                     std::int16_t& state, const engine::EngineInput& input) {
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    Prompt(engine, "左ｸﾘｯｸ＝拡大  右ｸﾘｯｸ＝縮小");
    engine.SetInputMode(engine::kModeMouseClick, nullptr, 0, 1);
    state = 0;
    return;
  }
  if (input.EventCode() == kStopButton) {
    state = kStateFinish;
    return;
  }
  if (input.EventCode() != kEventClick) return;
  if (input.Button() == 1 || input.Button() == 2) {
    // The two factors are not inverses: a left click and then a right click give 1.5 * 0.5 = 0.75
    // of the first scale.
    InputView(engine, input).ZoomAt(input.X(), input.Y(), input.Button() == 1 ? 1.5 : 0.5);
    state = kStateStart;
  } else {
    state = kStateFinish;
  }
}

void cmdZoom_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                  const engine::EngineInput& input) {
  // Keys 0 to 3 hold the two corners in drawing coordinates for ZoomWindow, keys 4 to 7 the same
  // corners in screen units for the size test.
  engine::EngineArgList& args = command.Args();
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    Prompt(engine, "隅点１を指示");
    engine.SetInputMode(engine::kModeFreePoint, nullptr, 0, 1);
    state = 0;
    return;
  }
  // Only 0 and 1 are waiting states; anything else ends the command instead of being taken as a
  // second corner.
  if (state != 0 && state != 1) {
    state = kStateFinish;
    return;
  }
  std::int16_t code = input.EventCode();
  if (code != kStopButton && code != kEventCancel && code != kEventPoint) return;
  if (state == 0) {
    if (code != kEventPoint) {
      state = kStateFinish;
      return;
    }
    args.SetItem(0, input.X());
    args.SetItem(1, input.Y());
    args.SetItem(4, std::int32_t{input.ScreenX()});
    args.SetItem(5, std::int32_t{input.ScreenY()});
    engine.StartRubberBox(input.Document(), 0, engine.MakePoint(input.X(), input.Y()));
    Prompt(engine, "隅点２を指示");
    engine.SetInputMode(engine::kModeFreePoint, input.Document(), 0, 1);
    state = 1;
    return;
  }
  // The wait for the second corner is over whichever of the three events came, so the input is
  // cancelled before they are told apart.
  engine.CancelInput();
  if (code != kEventPoint) {
    state = kStateFinish;
    return;
  }
  args.SetItem(2, input.X());
  args.SetItem(3, input.Y());
  args.SetItem(6, std::int32_t{input.ScreenX()});
  args.SetItem(7, std::int32_t{input.ScreenY()});
  // One direction is enough: screen corners (100, 100) and (102, 140) differ by 2 and 40 and zoom,
  // while (100, 100) and (102, 101) differ by 2 and 1 and beep.
  if (std::abs(args.ItemInt(4) - args.ItemInt(6)) >= 3 ||
      std::abs(args.ItemInt(5) - args.ItemInt(7)) >= 3) {
    InputView(engine, input)
        .ZoomWindow(args.ItemDouble(0), args.ItemDouble(1), args.ItemDouble(2), args.ItemDouble(3));
    state = kStateStart;
  } else {
    engine.Beep();
    state = kStateFinish;
  }
}

}  // namespace zelvart
