// Commands a user starts by name.
#include "host/named_commands.h"

#include <string>

#include "engine/runtime/engine_app.h"
#include "platform/text.h"

namespace zelvart {

// Screens commands that a user names: RunNamedCommand asks IsProgramOnlyCommand first and hands
// the engine only the names that pass.
bool IsProgramOnlyCommand(std::string_view name) {
  for (const char* own : {"@DNEWZRW", "@OPNZRW", "@STOP"}) {
    // Compares the whole name, so "@stop" is refused while "@STOP2" goes on to the engine.
    if (platform::EqualsIgnoreAsciiCase(name, own)) return true;
  }
  return false;
}

std::string ProgramOnlyCommandRefusal(std::string_view name) {
  return "ｺﾏﾝﾄﾞ \"" + std::string(name) + "\" はﾌﾟﾛｸﾞﾗﾑが内部で使うｺﾏﾝﾄﾞです!!";
}

engine::ExecStatus RunNamedCommand(engine::EngineApp& engine, std::string_view name) {
  if (IsProgramOnlyCommand(name)) {
    engine.front_end().ReportError("ｴﾗｰ", ProgramOnlyCommandRefusal(name));
    return engine::ExecStatus::kRefused;
  }
  return engine.ExecCommand(name);
}

}  // namespace zelvart
