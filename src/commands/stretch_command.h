// "SINSYUKU": lengthens or shortens a line, arc, elliptic arc or free curve by moving the end
// nearer to the pick, to a shown point or by a typed distance (an arc also by an angle), with
// the stretched element following the pointer as a preview.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/element.h"
#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

// The stretched element of `e` (kind 2 to 5) whose moving end `moving_end` (0 start, 1 end)
// goes to the curve parameter t. An arc or elliptic arc starts at the fixed end and turns in
// the old sense when the end moved, the opposite sense when the start moved; a new end within
// the tolerance of the fixed end gives the full curve. Empty (no value) for an elliptic arc
// whose new end is its centre and for other kinds.
std::optional<engine::EngineElement> StretchedElement(const engine::EngineElement& e,
                                                      int moving_end, double t);

// The stretch preview's rubber band (created by the command's first start, dropped on
// release); its Update stores "Xm", "Ym", its Draw draws the element of "hEnty" stretched at
// end "wingF" to the pointer, colour 2, line type 1, on the current layer.
std::shared_ptr<engine::EngineRubberBand>& TndkSinsyukuRubber();
void TndkSinsyukuRubber_Update(engine::EngineRubberBand& rubber, double x, double y, bool& accept);
void TndkSinsyukuRubber_Draw(engine::EngineRubberBand& rubber, engine::EngineDocument* doc,
                             engine::EngineDrawEnv& env);

// The refusal of a typed shortening that reaches the fixed end (see cmdSINSYUKU_Proc).
inline constexpr const char* kShorteningRefusal = "伸縮後の要素の長さが0以下になります!!";

// Begin: a value typed for an arc is a length (CommandMode 1); with a drawing, sign 0 is
// cleared and the drawing repainted.
void cmdSINSYUKU_Begin(engine::EngineApp& engine);
// Start "伸縮要素を指示" (step 1, picks of kinds 2 to 5; a closed element starts over). Step 2:
// the new end as a point or pick, a distance in field D3 (kept in StretchValue as the field's
// next initial value), MD2 on an arc switches length and angle. Esc or mode 0 finishes. A
// stretch that would put the element outside the readers' coordinate range changes nothing: the
// box "伸縮後の要素が座標の範囲(±1E+15)の外になります!!" ("警告"), and step 2 asks again. A typed
// shortening (a negative length or angle) that reaches the fixed end changes nothing either: the
// box kShorteningRefusal ("警告"), and the command starts over as after any attempt.
void cmdSINSYUKU_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                      std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
