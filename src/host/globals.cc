// The program-wide state every subsystem reads.
#include "host/globals.h"

namespace zelvart {
namespace {

constexpr std::uint32_t Packed(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

}  // namespace

ProgramGlobals& Globals() {
  static ProgramGlobals globals;
  return globals;
}

void ResetGlobals() { Globals() = ProgramGlobals(); }

ColourTableType StandardColourTable() {
  return {0,
          Packed(0, 0, 0),
          Packed(255, 0, 0),
          Packed(0, 255, 0),
          Packed(255, 255, 0),
          Packed(0, 0, 255),
          Packed(255, 0, 255),
          Packed(0, 255, 255),
          Packed(255, 255, 255),
          Packed(139, 0, 139),
          Packed(222, 184, 135),
          Packed(255, 140, 0),
          Packed(143, 188, 143),
          Packed(65, 105, 225),
          Packed(106, 90, 205),
          Packed(192, 192, 192),
          Packed(128, 128, 128)};
}

}  // namespace zelvart
