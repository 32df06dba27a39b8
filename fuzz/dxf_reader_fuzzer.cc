// Fuzz target: any bytes as a DXF file. The reader must not crash, hang or leak; what it reads
// must write out as DXF that it reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/document.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvart::engine;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  io::DxfReadOptions options;
  options.max_elements = 20000;  // block arrays explode quickly; keep each run short
  EngineDocument doc;
  io::DxfReadReport report = io::ImportDxf(bytes, doc, options);
  if (!report.ok) return 0;
  std::string written = io::WriteDxf(doc);
  EngineDocument again;
  io::DxfReadReport second = io::ImportDxf(written, again, options);
  if (!second.ok || again.LiveElementCount() != doc.LiveElementCount()) std::abort();
  return 0;
}
