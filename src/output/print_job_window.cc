// The print-job window test.
#include "output/print_job_window.h"

#include <chrono>
#include <thread>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "host/window_titles.h"
#include "panel/panel_request.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {

// Detects the engine's print-job window by its title and blocks until it has gone. Each look
// rebuilds the shared WindowTitles string and searches its pieces, and the wait repeats that look,
// running the forms' messages in between.
bool FindPrintJobWindow(std::string& title) {
  title.clear();
  std::string& titles = PanelRequest().WindowTitles;
  titles.clear();
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return false;
  for (const TopLevelWindow& window : engine->front_end().TopLevelWindows()) {
    CollectWindowTitle(window, titles);
  }
  for (const std::string& t : platform::Split(titles, "$#")) {
    if (t.find("PrnZRW") != std::string::npos) {
      title = t;
      return true;
    }
  }
  return false;
}

bool WaitForPrintJob(int poll_ms, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string title;
  // The window is looked for before the deadline is tested, so a timeout of 0 still gives true
  // when none is open; without an engine the wait ends at once.
  while (FindPrintJobWindow(title)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (ui::App* forms = Globals().Forms) forms->loop().Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
  return true;
}

}  // namespace zelvart
