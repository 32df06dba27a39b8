// The output target that gates the element-drawing wrappers.
#include "host/output_target.h"

#include <utility>

namespace zelvart {
namespace {

OutputTargetSource& Source() {
  static OutputTargetSource source;
  return source;
}

}  // namespace

void SetOutputTargetSource(OutputTargetSource source) { Source() = std::move(source); }

std::string OutputTarget() { return Source() ? Source()() : std::string(kOutputTargetDrawing); }

bool OutputTargetIncludesDrawing() {
  return OutputTarget().find(kOutputTargetDrawing) != std::string::npos;
}

}  // namespace zelvart
