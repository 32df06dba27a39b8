// "GasetDisp": shows the plates that share a part name. Each pair of neighbouring plates of a
// duplicate-name group is joined by a temporary mark (five parallel lines and "重複" in a
// circle at the middle) until the user presses 終了; the run then goes on with the placement.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/document.h"
#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/front_end.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kDuplicateViewPrompt[] = "{MD1 ` 終了 }\r\n確認後、終了ﾎﾞﾀﾝを押下";
inline constexpr char kDuplicateMarkText[] = "重複";
// Mark geometry in drawing units, whatever the drawing scale.
inline constexpr double kMarkLineSpacing = 2.0;
inline constexpr double kMarkCircleRadius = 10.0;

// Draws the marks of `groups` (groups joined by "$", plate indices by ","): for every group,
// plate k - 1 joined to plate k. Indices that are not numbers or lie outside the plate table are
// skipped together with the marks that would touch them.
void DrawDuplicateMarks(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                        std::string_view groups, const TallyResult& tally);

// Start: prompt with the button 終了, the marks as a preview that ignores the pointer, step 1.
// Step 1: 終了 (mode button 1) finishes and leaves request "1"; Esc finishes without a request;
// any other input keeps it waiting. Without a drawing the command finishes at once.
void cmdGasetDisp_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                       std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
