// Fuzz target: any bytes as a native drawing. The reader must not crash, hang or leak; a drawing
// it accepts must write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/document.h"
#include "engine/io/native_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvart::engine;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  EngineDocument doc;
  io::NativeReadReport report = io::ReadNative(bytes, doc);
  if (!report.ok) return 0;
  std::string first = io::WriteNative(doc);
  EngineDocument again;
  io::NativeReadReport second = io::ReadNative(first, again);
  if (!second.ok || !second.warnings.empty()) std::abort();
  if (io::WriteNative(again) != first) std::abort();
  return 0;
}
