// Registered commands: EngineCommand (name, group, own argument list and the Begin / Proc / End
// handlers connected by the registering class) and EngineCommandTable (add, find, remove by
// group), plus EngineRubberBand with its Update / Draw handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document_display.h"
#include "engine/runtime/arg_list.h"
#include "engine/runtime/input.h"

namespace zelvart::engine {

class EngineApp;

class EngineCommand {
 public:
  // Begin(arg): the list passed to ExecCommand (may be null); not read by the handlers.
  using BeginHandler = std::function<void(const EngineArgList* arg)>;
  // Proc(state, input): state in = start step / release / own step; state out = next step,
  // unchanged (wait again), kStateStart (restart) or kStateFinish.
  using ProcHandler = std::function<void(std::int16_t& state, const EngineInput& input)>;
  using EndHandler = std::function<void()>;

  EngineCommand(std::string name, std::string group)
      : name_(std::move(name)), group_(std::move(group)) {}

  const std::string& Name() const { return name_; }
  const std::string& Group() const { return group_; }
  EngineArgList& Args() { return args_; }

  void OnBegin(BeginHandler h) { begin_ = std::move(h); }
  void OnProc(ProcHandler h) { proc_ = std::move(h); }
  void OnEnd(EndHandler h) { end_ = std::move(h); }
  const BeginHandler& begin_handler() const { return begin_; }
  const ProcHandler& proc_handler() const { return proc_; }
  const EndHandler& end_handler() const { return end_; }

  // False once the command was removed from the table (its object is released).
  bool IsRegistered() const { return registered_; }

  // A view command (zoom, pan, refresh): started while another command waits for input, it runs
  // over that command, which then goes on at its step as it was (see EngineApp::ExecCommand).
  void SetRunsOverCommands(bool on) { runs_over_ = on; }
  bool RunsOverCommands() const { return runs_over_; }

 private:
  friend class EngineCommandTable;
  std::string name_;
  std::string group_;
  EngineArgList args_;
  BeginHandler begin_;
  ProcHandler proc_;
  EndHandler end_;
  bool registered_ = true;
  bool runs_over_ = false;
};

class EngineCommandTable {
 public:
  explicit EngineCommandTable(EngineApp& app) : app_(app) {}
  EngineCommandTable(const EngineCommandTable&) = delete;
  EngineCommandTable& operator=(const EngineCommandTable&) = delete;

  // Add(name, group, 0, 1): registers a command and returns its object (owned by the table,
  // valid until its group is removed). Throws std::invalid_argument for an empty name or
  // group, or a name that is already registered.
  EngineCommand& Add(std::string_view name, std::string_view group, int unused1 = 0,
                     int unused2 = 1);
  // Remove(group, ""): removes every command of the group. A running command of the group is
  // ended first (its End is raised); then each command receives Proc(kStateRelease). Returns
  // the number removed.
  int Remove(std::string_view group, std::string_view unused = "");

  // Exact, case-sensitive lookup; null when not registered.
  EngineCommand* Find(std::string_view name) const;
  std::shared_ptr<EngineCommand> FindShared(std::string_view name) const;
  // Names in registration order (optionally of one group).
  std::vector<std::string> Names(std::string_view group = "") const;
  std::vector<std::string> Groups() const;

 private:
  EngineApp& app_;
  std::vector<std::shared_ptr<EngineCommand>> commands_;  // registration order
};

// A live preview a command starts with EngineApp::StartRubberBand. The engine calls Update with
// the cursor on every pointer move and Draw after an accepted Update, until the next
// CancelInput. A preview that only translates with the cursor (SetTranslatesOnly) is drawn once;
// after a later accepted Update what it drew is shown moved by the cursor's travel since then.
class EngineRubberBand {
 public:
  using UpdateHandler =
      std::function<void(EngineDocument* doc, double x, double y, double z, bool& accept)>;
  using DrawHandler = std::function<void(EngineDocument* doc, EngineDrawEnv& env)>;

  EngineArgList& Args() { return args_; }
  void OnUpdate(UpdateHandler h) { update_ = std::move(h); }
  void OnDraw(DrawHandler h) { draw_ = std::move(h); }
  const UpdateHandler& update_handler() const { return update_; }
  const DrawHandler& draw_handler() const { return draw_; }
  void SetTranslatesOnly(bool on) { translates_only_ = on; }
  bool translates_only() const { return translates_only_; }

 private:
  EngineArgList args_;
  bool translates_only_ = false;
  UpdateHandler update_;
  DrawHandler draw_;
};

}  // namespace zelvart::engine
