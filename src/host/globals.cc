// The program-wide state every subsystem reads.
#include "host/globals.h"

#include "host/write_failures.h"

#include "engine/colours.h"

namespace zelvart {

ProgramGlobals& Globals() {
  static ProgramGlobals globals;
  return globals;
}

void ResetGlobals() {
  Globals() = ProgramGlobals();
  ForgetReportedWriteFailures();
}

ColourTableType StandardColourTable() { return engine::PackedEngineColours(); }

}  // namespace zelvart
