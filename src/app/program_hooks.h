// How start-up reaches the layers above the host: the two command classes it creates and the
// command panel it shows. The panel connects here (and its output-target box to the drawing
// wrappers' SetOutputTargetSource) when it is built.
#pragma once

#include "host/startup_form.h"

namespace zelvart::app {

StartupHooks ProgramStartupHooks();

}  // namespace zelvart::app
