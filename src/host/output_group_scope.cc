// Closes the output groups a piece of drawing code opened.
#include "host/output_group_scope.h"

#include <algorithm>
#include <string>

namespace zelvart {

// Notes the active drawing and how many groups it has open, then closes those above that count, at
// the latest on destruction.
OutputGroupScope::OutputGroupScope(engine::EngineApp& engine)
    : engine_(engine),
      doc_(engine.ActiveDocument()),
      open_at_start_(doc_ ? doc_->OpenGroups().size() : 0) {}

OutputGroupScope::~OutputGroupScope() { CloseOpened(); }

int OutputGroupScope::CloseOpened() {
  if (doc_ == nullptr) return 0;
  std::vector<engine::EngineDocument*> open = engine_.Documents();
  if (std::find(open.begin(), open.end(), doc_) == open.end()) return 0;  // closed meanwhile
  int closed = 0;
  while (doc_->OpenGroups().size() > open_at_start_) {
    // Copied, because ending the group can remove the entry that back() refers to.
    std::string name = doc_->OpenGroups().back();
    doc_->EndGroup(name);
    ++closed;
  }
  return closed;
}

}  // namespace zelvart
