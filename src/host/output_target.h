// The output target that gates the element-drawing wrappers: "図面", "ｴｸｾﾙ" or "図面とｴｸｾﾙ".
#pragma once

#include <functional>
#include <string>

namespace zelvart {

// Where the output target's text comes from. The command panel connects its output-target box
// here when it loads; without a source the target is "図面".
using OutputTargetSource = std::function<std::string()>;
void SetOutputTargetSource(OutputTargetSource source);  // an empty function disconnects

inline constexpr char kOutputTargetDrawing[] = "図面";

// The output target's text now.
std::string OutputTarget();
// Whether the output target contains "図面" (the wrappers draw only then).
bool OutputTargetIncludesDrawing();

}  // namespace zelvart
