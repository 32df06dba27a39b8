// Closes the output groups a piece of drawing code opened, however it ends (normally or by an
// exception), so a failed sheet run never leaves later elements inside its groups.
#pragma once

#include <cstddef>

#include "engine/runtime/engine_app.h"

namespace zelvart {

class OutputGroupScope {
 public:
  // Watches the drawing that is active now (none: the scope does nothing).
  explicit OutputGroupScope(engine::EngineApp& engine);
  ~OutputGroupScope();
  OutputGroupScope(const OutputGroupScope&) = delete;
  OutputGroupScope& operator=(const OutputGroupScope&) = delete;

  // Closes the groups opened since the scope began (innermost first); the drawing must still be
  // open. Returns how many were closed.
  int CloseOpened();

 private:
  engine::EngineApp& engine_;
  engine::EngineDocument* doc_;
  std::size_t open_at_start_;
};

}  // namespace zelvart
