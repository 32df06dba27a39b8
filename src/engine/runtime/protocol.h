// Named values of the command state protocol: states, input event codes, input modes and pick
// filters, written in the 16/32-bit forms the command handlers exchange with the engine.
#pragma once

#include <cstdint>

namespace zelvart::engine {

// Proc states (16-bit, passed by reference). The hex comments give the unsigned bit patterns.
inline constexpr std::int16_t kStateStart = -32768;    // 0x8000: start step (start or restart)
inline constexpr std::int16_t kStateRelease = -32767;  // 0x8001: the command object is released
inline constexpr std::int16_t kStateFinish = -32299;   // 0x81D5: finish the command

// Input event codes (EngineInput::EventCode). 0..9 are mode buttons MDn of the prompt, other
// small positive numbers are entry fields Dk.
inline constexpr std::int16_t kEventStartStep = -1;   // the input passed with the start step
inline constexpr std::int16_t kEventCancel = -32767;  // 0x8001: input cancelled (Esc)
inline constexpr std::int16_t kEventPoint = -32766;   // 0x8002: a point was given
inline constexpr std::int16_t kEventPick = -32765;    // 0x8003: a point on an element was given
inline constexpr std::int16_t kEventClick = -32762;   // 0x8006: a raw mouse click
inline constexpr int kMaxModeButton = 9;

// Input mode bits (SetInputMode). Bits 0x1 and 0x80000000 ask for the snapping crosshair
// cursor; they change nothing in what is accepted.
inline constexpr std::int32_t kModeCursor = 0x1;
inline constexpr std::int32_t kModePoint = 0x2;   // free points (event kEventPoint)
inline constexpr std::int32_t kModePick = 0x4;    // element picks (event kEventPick)
inline constexpr std::int32_t kModeClick = 0x20;  // raw mouse clicks (event kEventClick)
inline constexpr std::int32_t kModeCrosshair = static_cast<std::int32_t>(0x80000000u);

// The combinations the commands arm.
inline constexpr std::int32_t kModeFreePoint = static_cast<std::int32_t>(0x80000003u);
inline constexpr std::int32_t kModePointOrPick = static_cast<std::int32_t>(0x80000007u);
inline constexpr std::int32_t kModeMouseClick = 32;
inline constexpr std::int32_t kModePickOrPoint = 6;
inline constexpr std::int32_t kModeElementPick = 4;
inline constexpr std::int32_t kModePlainPoint = 2;

// Pick filters: bit (kind - 1) makes element kind `kind` pickable and snappable.
inline constexpr std::int32_t kFilterNone = 0;
inline constexpr std::int32_t kFilterPoints = 1;
inline constexpr std::int32_t kFilterLines = 2;
inline constexpr std::int32_t kFilterKinds2To5 = 30;
inline constexpr std::int32_t kFilterKinds1To5 = 31;
// Read as kind bits, 111 would leave out free curves (kind 5) although the curve split command
// arms it to pick splines and ellipses. The engine therefore reads 111 as "any element".
inline constexpr std::int32_t kFilterAnyElement = 111;
inline constexpr std::int32_t kFilterAll = 127;

// The kinds (as a kind-bit mask) a filter makes pickable.
constexpr std::int32_t PickableKindMask(std::int32_t filter) {
  return filter == kFilterAnyElement ? kFilterAll : (filter & kFilterAll);
}
constexpr bool FilterAcceptsKind(std::int32_t filter, int kind) {
  return kind >= 1 && kind <= 7 && (PickableKindMask(filter) & (1 << (kind - 1))) != 0;
}

}  // namespace zelvart::engine
