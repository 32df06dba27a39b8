// The measuring commands of the second command class: "KYORI" (distance of two points),
// "KAKUDO" (angle between two lines in the region a third point picks) and "YousoInfo"
// (geometry, length, layer and groups of an element). Each shows its result modal and asks
// again.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart {

inline constexpr char kParallelLinesMessage[] = "平行線は不可です！";
inline constexpr char kAngleTitle[] = "角度測定";

// The measured angle (radians) between the lines V->A and V->B in the region holding p: the
// angle between the arms when the direction from V to p lies between them (edges included),
// else the rest of the full turn.
double RegionAngle(double ax, double ay, double vx, double vy, double bx, double by, double px,
                   double py);

// A number rounded half to even to `digits` decimals (the distance window's rounding).
double RoundHalfEvenTo(double value, int digits);

// The geometry line of "YousoInfo" for a line or arc ("" for other kinds).
std::string ElementGeometryLine(const engine::EngineElement& el, std::int32_t id);

// Group names cut into pieces of 140 characters, each preceded by a carriage return.
std::string GroupNameLines(const std::string& names);

// "点1を指示", "点2を指示" (marker at each, rubber line between), then Kyori_Form. Esc finishes.
void cmdKYORI_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                   const engine::EngineInput& input);
// "直線１を指示", "直線２を指示", "領域を指示", then the angle in a box "角度測定" (degrees to 6
// decimals and "°"); parallel lines or one line twice: "平行線は不可です！". Esc finishes.
void cmdKAKUDO_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input);
// "要素を指示", then Youso_Form for the picked element. Esc finishes.
void cmdYousoInfo_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                       std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
