// Commands a user starts by name: the engine window's コマンド: line and a script's `exec`.
#pragma once

#include <string>
#include <string_view>

namespace zelvart::engine {
class EngineApp;
enum class ExecStatus;
}  // namespace zelvart::engine

namespace zelvart {

// Whether `name` (any case) is one of the commands only the program starts: "@DNEWZRW",
// "@OPNZRW" and "@STOP" act on the drawing path and the running command as the program set them
// just before (a new drawing under the shown drawing's file name, an opening without its save
// question), never as a user would mean them.
bool IsProgramOnlyCommand(std::string_view name);

// The box that refuses a command only the program starts.
std::string ProgramOnlyCommandRefusal(std::string_view name);

// Starts the command a user named: a command only the program starts is refused with the
// engine's box ("ｴﾗｰ", kRefused) and nothing runs; any other name as EngineApp::ExecCommand.
engine::ExecStatus RunNamedCommand(engine::EngineApp& engine, std::string_view name);

}  // namespace zelvart
