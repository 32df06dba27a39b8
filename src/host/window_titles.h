// Gathering the titles of the desktop's top-level windows, joined by "$#" (the print output
// looks among them for the engine's print-job window).
#pragma once

#include <string>

#include "engine/runtime/front_end.h"

namespace zelvart {

// What the window enumeration reports for one top-level window (the engine front end's).
using engine::TopLevelWindow;

// Called once per top-level window. A visible window without owner, with a title and whose class
// name does not begin with "Progman" (the desktop) adds its title, cut to 127 bytes in the
// system code page and trimmed of blanks, to `titles`, after "$#" when `titles` is not empty.
// Always returns true (the enumeration goes on).
bool CollectWindowTitle(const TopLevelWindow& window, std::string& titles);

}  // namespace zelvart
