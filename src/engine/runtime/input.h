// EngineInput: what one input event hands to a command's Proc handler (event code, cursor,
// picked point and element, typed value, the drawing and view it came from).
#pragma once

#include <cstdint>

#include "engine/element.h"
#include "engine/geom.h"
#include "engine/runtime/protocol.h"

namespace zelvart::engine {

class EngineDocument;
class EngineViewControl;

class EngineInput {
 public:
  struct Data {
    std::int16_t event_code = kEventStartStep;
    double x = 0.0;
    double y = 0.0;
    int screen_x = 0;
    int screen_y = 0;
    EnginePoint picked_point;      // the point the engine took (snapped), else the cursor
    std::int32_t picked_id = 0;    // element picked; 0 none
    int picked_kind = 0;           // its kind
    EngineElement picked_element;  // point element at the pick position
    EngineElement snap_element;    // element the input snapped to (empty when none)
    double picked_value = 0.0;     // number typed into a numeric field
    int button = 0;                // 1 left, 2 right (raw clicks)
    EngineDocument* document = nullptr;
    EngineViewControl* view = nullptr;
  };

  EngineInput() = default;
  explicit EngineInput(Data data) : d_(std::move(data)) {}

  std::int16_t EventCode() const { return d_.event_code; }
  double X() const { return d_.x; }
  double Y() const { return d_.y; }
  int ScreenX() const { return d_.screen_x; }
  int ScreenY() const { return d_.screen_y; }
  const EnginePoint& PickedPoint() const { return d_.picked_point; }
  std::int32_t PickedId() const { return d_.picked_id; }
  int PickedKind() const { return d_.picked_kind; }
  const EngineElement& PickedElement() const { return d_.picked_element; }
  const EngineElement& SnapElement() const { return d_.snap_element; }
  double PickedValue() const { return d_.picked_value; }
  int Button() const { return d_.button; }
  EngineDocument* Document() const { return d_.document; }
  EngineViewControl* ViewControl() const { return d_.view; }
  const Data& data() const { return d_; }

 private:
  Data d_;
};

// Define(input, 1): the point element of an input, at the point the engine took.
inline EngineElement InputPointElement(const EngineInput& in) {
  EngineElement el;
  el.Define(in.PickedPoint().X(), in.PickedPoint().Y());
  return el;
}

}  // namespace zelvart::engine
