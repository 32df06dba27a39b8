// How start-up reaches the layers above the host.
#include "app/program_hooks.h"

#include <memory>

#include "commands/class_user_cad.h"
#include "commands/color_chg_form.h"
#include "host/globals.h"
#include "output/output_connection.h"
#include "panel/com_menu_form.h"

namespace zelvart::app {

// The output dialogs are connected at once, but the colour change dialog only when start-up
// creates the first command class.
StartupHooks ProgramStartupHooks() {
  ConnectOutputDialogs();
  StartupHooks hooks;
  hooks.create_user_cad = [](engine::EngineApp& engine) -> std::unique_ptr<HostedCommandClass> {
    ConnectColourChangeDialog();
    return std::make_unique<ClassUserCAD>(engine);
  };
  hooks.create_user_cad2 = [](engine::EngineApp& engine) -> std::unique_ptr<HostedCommandClass> {
    return std::make_unique<ClassUserCAD2>(engine);
  };
  hooks.show_panel = [] {
    // Globals are read when the hook runs, because a script session resets them after the hooks
    // are built. With no forms set, no panel is shown.
    if (ui::App* forms = Globals().Forms) ShowComMenuPanel(*forms);
  };
  return hooks;
}

}  // namespace zelvart::app
