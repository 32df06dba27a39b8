// The test for the engine's print-job window.
#pragma once

#include <string>

namespace zelvart {

// True while a print-job window is open (a top-level window whose title contains "PrnZRW");
// `title` then holds its title, else it is empty. The titles of the desktop's top-level windows
// are left in PanelRequest().WindowTitles, joined by "$#".
bool FindPrintJobWindow(std::string& title);

// Waits until no print-job window is open: asks again every `poll_ms` milliseconds, letting
// window messages run between, for at most `timeout_ms`. False when the window was still open.
bool WaitForPrintJob(int poll_ms = 50, int timeout_ms = 60000);

}  // namespace zelvart
