// Headless input driver.
#include "engine/headless/input_driver.h"

namespace zelvart::engine {

// Forwards user-like input to EngineApp and decides what a refusal means. Inputs sent through
// Check throw in strict mode with the engine's reason, and otherwise hand the status back;
// kIgnored is returned in both modes, so callers must look at it. Close and Keys go to the
// optional host instead.
InputStatus InputDriver::Check(InputStatus status, std::string_view what) {
  if (status == InputStatus::kRefused && strict_) {
    throw InputDriverError(std::string(what) + " refused: " + app_.last_refusal());
  }
  return status;
}

// The status is returned unchecked even in strict mode, so the caller has to test it.
ExecStatus InputDriver::Exec(std::string_view name, const EngineArgList* args) {
  return app_.ExecCommand(name, args);
}

void InputDriver::Move(double x, double y) { app_.MoveCursor(x, y); }

InputStatus InputDriver::Point(double x, double y) { return Check(app_.SendPoint(x, y), "point"); }

InputStatus InputDriver::Pick(std::int32_t id) {
  // The document waiting for input takes precedence over the active one, since the id has to be
  // looked up where the pick will count.
  EngineDocument* doc = app_.ArmedDocument() ? app_.ArmedDocument() : app_.ActiveDocument();
  // An unknown id is not an error here: the pick is still sent, with the default point, and the
  // engine judges it.
  const EngineElement* el = doc ? doc->PeekElement(id) : nullptr;
  Vec2 at;
  if (el != nullptr) {
    switch (el->Kind()) {
      case kKindLine:
      case kKindArc:
      case kKindEllipse:
      case kKindSpline:
        at = el->Evaluate(0.5);
        break;
      default:
        at = {el->X(), el->Y()};
    }
  }
  return Pick(id, at.x, at.y);
}

InputStatus InputDriver::Pick(std::int32_t id, double x, double y) {
  return Check(app_.SendPick(id, x, y), "pick");
}

InputStatus InputDriver::PickAt(double x, double y) { return Check(app_.SendPickAt(x, y), "pick"); }

InputStatus InputDriver::Button(int n) { return Check(app_.SendButton(n, strict_), "button"); }

InputStatus InputDriver::Field(int k, std::string_view text) {
  return Check(app_.SendField(k, text), "field");
}

InputStatus InputDriver::Cancel() { return Check(app_.SendCancel(), "cancel"); }

InputStatus InputDriver::Click(int button, double x, double y) {
  return Check(app_.SendClick(button, x, y), "click");
}

void InputDriver::Close() {
  // Throws whether or not strict mode is on, as there is nothing to forward to.
  if (host_ == nullptr) throw InputDriverError("close needs an engine host");
  host_->WindowClosed();
}

bool InputDriver::Keys(std::string_view keys) {
  if (host_ == nullptr) throw InputDriverError("keys need an engine host");
  // False comes back as a plain result, without a throw; the script runner turns it into a failed
  // line.
  return host_->SendKeys(keys);
}

std::string InputDriver::Running() const {
  const EngineCommand* cmd = app_.RunningCommand();
  return cmd ? cmd->Name() : std::string();
}

}  // namespace zelvart::engine
