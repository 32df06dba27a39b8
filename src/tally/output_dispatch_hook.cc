// The connected output dispatcher.
#include "tally/output_dispatch_hook.h"

namespace zelvart {
namespace {

OutputDispatchHook& Hook() {
  static OutputDispatchHook hook;
  return hook;
}

}  // namespace

OutputDispatchHook SetOutputDispatchHook(OutputDispatchHook hook) {
  OutputDispatchHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

bool CallOutputDispatch(double x, double y) {
  // A copy, so a dispatcher that reconnects while it runs does not destroy itself.
  const OutputDispatchHook hook = Hook();
  if (!hook) return false;
  hook(x, y);
  return true;
}

}  // namespace zelvart
