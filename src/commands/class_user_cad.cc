// The two engine command classes.
#include "commands/class_user_cad.h"

#include "commands/curve_split_command.h"
#include "commands/cut_plate_placement.h"
#include "commands/gaset_disp_command.h"
#include "commands/measure_commands.h"
#include "commands/part_list_place_command.h"
#include "commands/range_select_command.h"
#include "commands/selection_edit_commands.h"
#include "commands/stretch_command.h"
#include "commands/tally_session.h"
#include "commands/text_commands.h"
#include "commands/view_file_commands.h"
#include "engine/runtime/protocol.h"
#include "host/output_group_scope.h"

namespace zelvart {
namespace {

// Turns fixed tables of command rows into live engine commands that last as long as their class
// object. A constructor passes its static rows to Register, which adds each one to the engine's
// command table, wires its handlers and returns the pointers in row order. Lookup by name depends
// on that order. The handlers and the destructors keep using the engine by reference, so it must
// outlive both classes.
std::vector<engine::EngineCommand*> Register(engine::EngineApp& engine,
                                             const std::vector<CommandRow>& rows,
                                             const char* group) {
  std::vector<engine::EngineCommand*> commands;
  try {
    for (const CommandRow& row : rows) {
      engine::EngineCommand& cmd = engine.CommandTable().Add(row.name, group, 0, 1);
      ConnectProc(engine, cmd, row.proc);
      ConnectBeginEnd(engine, cmd, row.begin, row.end);
      cmd.SetRunsOverCommands(RunsOverRunningCommand(row.name));
      commands.push_back(&cmd);
    }
  } catch (...) {
    // A throw from here leaves the constructor unfinished, so the class's destructor never runs
    // and the rows already added have to be taken out now.
    if (!commands.empty()) engine.CommandTable().Remove(group, "");
    throw;
  }
  return commands;
}

// Matches the name exactly, case included, and takes the pointer at the row's index: "MOVEFREE" is
// at index 11 of the first table, so commands[11] is returned. Checking both sizes makes a cleared
// list give null.
engine::EngineCommand* FindRow(const std::vector<CommandRow>& rows,
                               const std::vector<engine::EngineCommand*>& commands,
                               std::string_view name) {
  for (std::size_t i = 0; i < rows.size() && i < commands.size(); ++i) {
    if (name == rows[i].name) return commands[i];
  }
  return nullptr;
}

}  // namespace

void ConnectProc(engine::EngineApp& engine, engine::EngineCommand& command, SystemProc proc) {
  engine::EngineCommand* cmd = &command;  // owned by the table; outlives its handlers
  command.OnProc([&engine, cmd, proc](std::int16_t& state, const engine::EngineInput& input) {
    if (proc == nullptr) {
      // A release call keeps its state; any other call to a row without a proc is turned into a
      // finish.
      if (state != engine::kStateRelease) state = engine::kStateFinish;
      return;
    }
    OutputGroupScope groups(engine);
    proc(engine, *cmd, state, input);
  });
}

void ConnectBeginEnd(engine::EngineApp& engine, engine::EngineCommand& command, SystemEvent begin,
                     SystemEvent end) {
  // Null is tested once, at connection; ConnectProc tests it inside the handler because a row
  // without a proc must still finish.
  if (begin != nullptr) {
    command.OnBegin([&engine, begin](const engine::EngineArgList*) { begin(engine); });
  }
  if (end != nullptr) command.OnEnd([&engine, end] { end(engine); });
}

const std::vector<CommandRow>& ClassUserCAD::Rows() {
  // Built once, on the first call. Shorter rows take null handlers from CommandRow's defaults; an
  // explicit nullptr skips Begin in order to reach End.
  static const std::vector<CommandRow> kRows = {
      {"@DNEWZRW", cmdNewZRW_Proc},
      {"@OPNZRW", cmdOpnZRW_Proc},
      {"@STOP", cmdStop_Proc},
      {"_UNDO", cmdUndo_Proc},
      {"_REDO", cmdRedo_Proc},
      {"_REFRESH", cmdRefresh_Proc},
      {"_BASEVIEW", cmdBaseV_Proc},
      {"_SCROOL", cmdScrool_Proc},
      {"_ZOOMING", cmdZooming_Proc},
      {"_ZOOM", cmdZoom_Proc},
      {"SENSYU", cmdSensyu_Proc, cmdSensyu_Begin, cmdSensyu_End},
      {"MOVEFREE", cmdMOVEFREE_Proc, cmdMOVEFREE_Begin, cmdMOVEFREE_End},
      {"SINSYUKU", cmdSINSYUKU_Proc, cmdSINSYUKU_Begin},
      {"Buhinzu", cmdBuhinzu_Proc, nullptr, EndRunUnlessRequested},
      {"HaniSelect", cmdHaniSelect_Proc, nullptr, EndRunUnlessRequested},
      {"GasetDisp", cmdGasetDisp_Proc, nullptr, EndRunUnlessRequested},
      {"MojiInput", cmdMojiAutoInput_Proc},
      {"CurveBunkai", cmdCurveBunkai_Proc},
      {"MojiSizeEdit", cmdMojiSizeEdit_Proc},
      {"GasetSakuzu", cmdGasetSakuzu_Proc, nullptr, EndRunUnlessRequested},
  };
  return kRows;
}

ClassUserCAD::ClassUserCAD(engine::EngineApp& engine)
    : engine_(engine), commands_(Register(engine, Rows(), kGroup)) {}

ClassUserCAD::~ClassUserCAD() {
  // The table owns the command objects, so the plain pointers in commands_ must not be used after
  // this call.
  engine_.CommandTable().Remove(kGroup, "");
  commands_.clear();
}

engine::EngineCommand* ClassUserCAD::Command(std::string_view name) const {
  return FindRow(Rows(), commands_, name);
}

const std::vector<CommandRow>& ClassUserCAD2::Rows() {
  static const std::vector<CommandRow> kRows = {
      {"KYORI", cmdKYORI_Proc},
      {"KAKUDO", cmdKAKUDO_Proc},
      {"YousoInfo", cmdYousoInfo_Proc},
  };
  return kRows;
}

// Registers under its own group name, so each destructor names only its own class's rows.
ClassUserCAD2::ClassUserCAD2(engine::EngineApp& engine)
    : engine_(engine), commands_(Register(engine, Rows(), kGroup)) {}

ClassUserCAD2::~ClassUserCAD2() {
  engine_.CommandTable().Remove(kGroup, "");
  commands_.clear();
}

engine::EngineCommand* ClassUserCAD2::Command(std::string_view name) const {
  return FindRow(Rows(), commands_, name);
}

}  // namespace zelvart
