// InputDriver: drives the engine the way a user at the window would — run commands, move the
// pointer, give points, pick elements, press prompt buttons, type into fields, cancel, click,
// close the window, send keys — and exposes what the running command shows and armed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"

namespace zelvart::engine {

// Thrown in strict mode for an input the engine refused (not armed, not on the prompt, not a
// valid value): a test that gives such an input has a fault.
class InputDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputDriver {
 public:
  // The host is optional (Close and Keys need it).
  explicit InputDriver(EngineApp& app, EngineHost* host = nullptr) : app_(app), host_(host) {}

  // In strict mode (the default) every refused input throws InputDriverError; otherwise it
  // returns kRefused and nothing happens.
  void SetStrict(bool strict) { strict_ = strict; }

  ExecStatus Exec(std::string_view name, const EngineArgList* args = nullptr);
  // Pointer move: rubber band Update and Draw, box / line / drag previews follow.
  void Move(double x, double y);
  InputStatus Point(double x, double y);
  // Pick of an element at its own reference point (line middle, point, text anchor ...).
  InputStatus Pick(std::int32_t id);
  InputStatus Pick(std::int32_t id, double x, double y);
  // Hit test honouring the armed filter; a free point when nothing is there and points are
  // armed.
  InputStatus PickAt(double x, double y);
  InputStatus Button(int n);
  InputStatus Field(int k, std::string_view text);
  InputStatus Cancel();
  InputStatus Click(int button, double x, double y);
  // The main window is closed (Notify "close").
  void Close();
  bool Keys(std::string_view keys);

  // ---- observation ----
  // Name of the command receiving input; "" when none runs.
  std::string Running() const;
  std::int16_t Step() const { return app_.CurrentStep(); }
  const Prompt& CurrentPrompt() const { return app_.CurrentPrompt(); }
  const std::string& PromptText() const { return app_.PromptText(); }
  bool Armed() const { return app_.InputArmed(); }
  std::int32_t Mode() const { return app_.ArmedMode(); }
  std::int32_t Filter() const { return app_.ArmedFilter(); }
  EngineDocument* ArmedDocument() const { return app_.ArmedDocument(); }
  bool RubberBandActive() const { return app_.RubberBandActive(); }
  bool DragActive() const { return app_.DragActive(); }
  // The temporary elements of the last rubber-band Draw, where they are shown (valid until the
  // next call).
  const std::vector<TempItem>& TempElements() const {
    const TemporaryDrawing& temp = app_.TempDrawing();
    shown_.clear();
    for (std::size_t i = 0; i < temp.items.size(); ++i) shown_.push_back(temp.ShownItem(i));
    return shown_;
  }
  const TemporaryDrawing& Temp() const { return app_.TempDrawing(); }
  EngineApp& app() { return app_; }

 private:
  InputStatus Check(InputStatus status, std::string_view what);

  EngineApp& app_;
  EngineHost* host_;
  bool strict_ = true;
  mutable std::vector<TempItem> shown_;  // of the last TempElements
};

}  // namespace zelvart::engine
