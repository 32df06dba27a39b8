// The drawing-file and view commands of the first command class: new drawing, open drawing,
// stop, undo, redo, refresh, zoom to everything, pan, zoom by clicks and zoom to a window.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

// The guidance text the interactive view commands put after every prompt.
inline constexpr char kStopButtonText[] = "        {MD0 `コマンド中止}";

// The view commands that run over a waiting command ("_REFRESH", "_BASEVIEW", "_SCROOL",
// "_ZOOMING", "_ZOOM"): the user changes the view and the command goes on where it was. Undo and
// redo are not among them: they change the drawing, so they end the running command first.
bool RunsOverRunningCommand(std::string_view name);

// "@DNEWZRW": a new drawing at CurrentDrawingPath (A1 sheet, NewDrawingArg7 as key 7) through
// "%CreateZRW_"; then finishes.
void cmdNewZRW_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input);
// "@OPNZRW": opens the drawing at CurrentDrawingPath through "%CreateZRW_"; then finishes. A
// relative path is first made absolute (in CurrentDrawingPath too): every way of opening a
// drawing comes here, so the drawing is held by its absolute path. An empty path opens nothing;
// a drawing that cannot be read is reported by the engine.
void cmdOpnZRW_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input);
// "@STOP": finishes at once, cancels the pending input and prompt, asks a long run that lets
// events run to stop (ui::App::StopBusyRun), focuses the engine window.
void cmdStop_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                  const engine::EngineInput& input);
// "_UNDO" / "_REDO": one step back or forward in the active drawing (a beep when there is none),
// then repaint; without a drawing they just finish.
void cmdUndo_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                  const engine::EngineInput& input);
void cmdRedo_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                  const engine::EngineInput& input);
// "_REFRESH": redraws the active drawing when it needs it and refreshes its view.
void cmdRefresh_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                     const engine::EngineInput& input);
// "_BASEVIEW": zooms exactly to the extents of the drawing's live elements.
void cmdBaseV_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                   const engine::EngineInput& input);
// "_SCROOL": pans by the vector between two points ("ここを", "ここまで"), again and again.
void cmdScrool_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input);
// "_ZOOMING": a left click zooms in by 1.5, a right click out by 0.5 around the click.
void cmdZooming_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                     const engine::EngineInput& input);
// "_ZOOM": zooms to a window of two corners ("隅点１を指示", "隅点２を指示"); corners less
// than 3 screen units apart in both directions beep and finish.
void cmdZoom_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                  const engine::EngineInput& input);

}  // namespace zelvart
