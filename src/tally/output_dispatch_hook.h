// The connection from the tally to the output dispatcher: when the output target holds no
// drawing output, a run hands over by calling the dispatcher itself with the origin.
#pragma once

#include <functional>
#include <utility>

namespace zelvart {

// The dispatcher entry: base point (x, y) of the output; no result.
using OutputDispatchHook = std::function<void(double x, double y)>;

// Connects the dispatcher (the sheets connect theirs at start-up); an empty hook disconnects.
// Returns the hook connected before.
OutputDispatchHook SetOutputDispatchHook(OutputDispatchHook hook);

// Calls the connected dispatcher; false when none is connected.
bool CallOutputDispatch(double x, double y);

// Connects a hook for one scope (tests) and puts the previous one back.
class ScopedOutputDispatchHook {
 public:
  explicit ScopedOutputDispatchHook(OutputDispatchHook hook)
      : previous_(SetOutputDispatchHook(std::move(hook))) {}
  ~ScopedOutputDispatchHook() { SetOutputDispatchHook(std::move(previous_)); }
  ScopedOutputDispatchHook(const ScopedOutputDispatchHook&) = delete;
  ScopedOutputDispatchHook& operator=(const ScopedOutputDispatchHook&) = delete;

 private:
  OutputDispatchHook previous_;
};

}  // namespace zelvart
