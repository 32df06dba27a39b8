// EngineHost: initialisation state, notifications and keystroke commands.
#include "engine/runtime/engine_host.h"

#include "engine/runtime/engine_app.h"

namespace zelvart::engine {

// Keeps the host's life cycle in three flags and hands the real work to the EngineApp and its
// front end. MainWindow and FocusMainWindow work only between a successful Initialize and
// Terminate, and a later Initialize opens them again. Notify and SendKeys look at none of the
// flags.
bool EngineHost::Initialize(std::string program_folder, std::string settings_file,
                            std::string window_title) {
  if (program_folder.empty()) return false;
  program_folder_ = std::move(program_folder);
  settings_file_ = std::move(settings_file);
  window_title_ = std::move(window_title);
  initialized_ = true;
  terminated_ = false;
  // The flags and strings are set first, so whatever Startup reaches already finds this host
  // initialised.
  app_.Startup();
  return true;
}

void EngineHost::Activate() { active_ = initialized_; }

std::intptr_t EngineHost::MainWindow() const {
  if (!initialized_ || terminated_) return 0;
  std::intptr_t handle = app_.front_end().MainWindow();
  // 0 is kept for a host that is not running, so a front end reporting 0 yields 1.
  return handle != 0 ? handle : 1;
}

void EngineHost::Terminate() {
  active_ = false;
  terminated_ = true;
}

void EngineHost::FocusMainWindow() {
  if (initialized_ && !terminated_) app_.front_end().SetFocus();
}

void EngineHost::Notify(std::string_view name, const EngineArgValue& value1,
                        const EngineArgValue& value2) {
  if (on_notify_) on_notify_(name, value1, value2);
}

bool EngineHost::SendKeys(std::string_view keys) {
  if (keys == "%WC") {
    for (EngineDocument* doc : app_.Documents()) {
      // A path, a live element or a modification each keeps a drawing open, so closing has nothing
      // to ask about.
      if (doc->FilePath().empty() && doc->LiveElementCount() == 0 && !doc->IsModified()) {
        app_.CloseDocument(doc, /*ask=*/false);
      }
    }
    return true;
  }
  if (keys == "{bs}") return true;  // the headless command line is always empty
  if (keys == "%FU") return app_.ExecCommand("%PageSetup") == ExecStatus::kOk;
  if (keys == "%FP") return app_.ExecCommand("%Print") == ExecStatus::kOk;
  return false;
}

}  // namespace zelvart::engine
