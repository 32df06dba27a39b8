// The drawing the engine window shows, and the stamp that tells it apart from every other drawing
// and from its own earlier states, which requests and dialogs take with what they take from it.
#pragma once

#include <cstdint>

#include "engine/document.h"

namespace zelvart {

// Which drawing (EngineDocument::Serial, 0 for none) in which state (EngineDocument::Revision).
struct DrawingStamp {
  std::uint64_t serial = 0;
  std::uint64_t revision = 0;

  // The same drawing, whatever was changed in it since.
  bool SameDrawing(const DrawingStamp& other) const { return serial == other.serial; }
  friend bool operator==(const DrawingStamp&, const DrawingStamp&) = default;
};

// The stamp of `doc` as it is now; {0, 0} for none.
DrawingStamp StampOf(const engine::EngineDocument* doc);

// The engine's active drawing, the one shown; null when none is open.
engine::EngineDocument* ShownDrawing();
// StampOf(ShownDrawing()).
DrawingStamp ShownDrawingStamp();

}  // namespace zelvart
