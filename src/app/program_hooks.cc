// How start-up reaches the layers above the host.
#include "app/program_hooks.h"

#include <memory>

#include "commands/class_user_cad.h"

namespace zelvart::app {

StartupHooks ProgramStartupHooks() {
  StartupHooks hooks;
  hooks.create_user_cad = [](engine::EngineApp& engine) -> std::unique_ptr<HostedCommandClass> {
    return std::make_unique<ClassUserCAD>(engine);
  };
  hooks.create_user_cad2 = [](engine::EngineApp& engine) -> std::unique_ptr<HostedCommandClass> {
    return std::make_unique<ClassUserCAD2>(engine);
  };
  // show_panel stays empty until the command panel exists: start-up then ends after the zoom.
  return hooks;
}

}  // namespace zelvart::app
