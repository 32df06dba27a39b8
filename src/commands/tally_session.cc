// The result of the last tally run.
#include "commands/tally_session.h"

namespace zelvart {

TallyResult& SessionTally() {
  static TallyResult result;
  return result;
}

void ClearSessionTally() { SessionTally() = TallyResult{}; }

}  // namespace zelvart
