// The two engine command classes: creating one registers its command group with the engine's
// command table and connects the commands' handlers; releasing it removes the group.
//
// Every Proc handler runs inside an output-group scope, so groups a failing handler opened are
// closed; the engine catches the failure at the callback edge, reports it ("ｴﾗｰ") and finishes
// the command. Commands whose behaviour is not built yet finish at once when started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"
#include "host/startup_form.h"

namespace zelvart {

// A Proc handler of the system: the engine, the command object (its own argument list), the
// state and the input.
using SystemProc = void (*)(engine::EngineApp& engine, engine::EngineCommand& command,
                            std::int16_t& state, const engine::EngineInput& input);

// A Begin or End handler of the system (the engine's Begin argument is not read).
using SystemEvent = void (*)(engine::EngineApp& engine);

// One row of a command class's registration table.
struct CommandRow {
  const char* name;
  SystemProc proc;              // null: not built yet (finishes at once)
  SystemEvent begin = nullptr;  // raised when the command begins; null: none
  SystemEvent end = nullptr;    // raised when the command ends; null: none
};

class ClassUserCAD : public HostedCommandClass {
 public:
  static constexpr char kGroup[] = "mCAD";
  // The twenty rows, in registration order.
  static const std::vector<CommandRow>& Rows();

  // Registers the rows with the group "mCAD". An engine failure stops the registration at that
  // row and is passed on (the rows registered so far are removed again).
  explicit ClassUserCAD(engine::EngineApp& engine);
  ~ClassUserCAD() override;
  ClassUserCAD(const ClassUserCAD&) = delete;
  ClassUserCAD& operator=(const ClassUserCAD&) = delete;

  // The command object of a row (null after release or for a name not in the table).
  engine::EngineCommand* Command(std::string_view name) const;

  // The stretch marker's angle: the arctangent of y / x, and -pi/2 when x is 0 whatever y is.
  // A direction and its reverse give the same angle (the marker shows a line, not an arrow).
  static double atan2(double y, double x);

 private:
  engine::EngineApp& engine_;
  std::vector<engine::EngineCommand*> commands_;
};

class ClassUserCAD2 : public HostedCommandClass {
 public:
  static constexpr char kGroup[] = "mCAD2";
  static const std::vector<CommandRow>& Rows();

  explicit ClassUserCAD2(engine::EngineApp& engine);
  ~ClassUserCAD2() override;
  ClassUserCAD2(const ClassUserCAD2&) = delete;
  ClassUserCAD2& operator=(const ClassUserCAD2&) = delete;

  engine::EngineCommand* Command(std::string_view name) const;

 private:
  engine::EngineApp& engine_;
  std::vector<engine::EngineCommand*> commands_;
};

// Connects `proc` as the Proc handler of `command`, wrapped in an output-group scope; a null
// proc finishes the command at once on every call.
void ConnectProc(engine::EngineApp& engine, engine::EngineCommand& command, SystemProc proc);

// Connects a row's Begin and End handlers (a null one is left unconnected).
void ConnectBeginEnd(engine::EngineApp& engine, engine::EngineCommand& command, SystemEvent begin,
                     SystemEvent end);

}  // namespace zelvart
