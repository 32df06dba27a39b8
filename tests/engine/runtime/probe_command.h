// Test helper: command classes whose handlers run small scripts and log every call the engine
// makes, and a fixture with an engine, a recording front end and the input driver.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_front_end.h"
#include "engine/headless/input_driver.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"

namespace zelvart::engine::testing {

using Step = std::function<void(std::int16_t& state, const EngineInput& in)>;

inline std::string StateName(std::int16_t s) {
  if (s == kStateStart) return "start";
  if (s == kStateRelease) return "release";
  if (s == kStateFinish) return "finish";
  return std::to_string(s);
}

inline std::string EventName(std::int16_t e) {
  if (e == kEventStartStep) return "-";
  if (e == kEventCancel) return "cancel";
  if (e == kEventPoint) return "point";
  if (e == kEventPick) return "pick";
  if (e == kEventClick) return "click";
  return std::to_string(e);
}

// Registers commands in a group; each Proc call is logged as "NAME state/event" and then runs
// the script entry for the incoming state (none: state left unchanged).
class ProbeCommands {
 public:
  ProbeCommands(EngineApp& app, std::string group) : app_(app), group_(std::move(group)) {}

  EngineCommand& Add(const std::string& name, std::map<std::int16_t, Step> script,
                     bool with_begin_end = false) {
    EngineCommand& cmd = app_.CommandTable().Add(name, group_, 0, 1);
    scripts_[name] = std::move(script);
    cmd.OnProc([this, name](std::int16_t& state, const EngineInput& in) {
      log.push_back(name + " " + StateName(state) + "/" + EventName(in.EventCode()));
      auto& script = scripts_[name];
      auto it = script.find(state);
      if (it != script.end()) it->second(state, in);
    });
    if (with_begin_end) {
      cmd.OnBegin([this, name](const EngineArgList*) { log.push_back(name + " Begin"); });
      cmd.OnEnd([this, name] { log.push_back(name + " End"); });
    }
    return cmd;
  }

  std::vector<std::string> log;

 private:
  EngineApp& app_;
  std::string group_;
  std::map<std::string, std::map<std::int16_t, Step>> scripts_;
};

class EngineFixture : public ::testing::Test {
 protected:
  HeadlessFrontEnd fe_;
  EngineApp app_{&fe_};
  EngineHost host_{app_};
  InputDriver drv_{app_, &host_};
  ProbeCommands probe_{app_, "mTest"};

  // Start step of a two-corner command: prompt, point arm, first step 0.
  Step ArmPoint(std::string prompt, std::int16_t next, std::int32_t mode = kModePointOrPick,
                std::int32_t filter = kFilterAnyElement) {
    return [this, prompt, next, mode, filter](std::int16_t& state, const EngineInput& in) {
      app_.CancelInput();
      app_.SetPrompt(prompt);
      app_.SetInputMode(mode, in.Document(), filter, 1);
      state = next;
    };
  }
  static Step Return(std::int16_t next) {
    return [next](std::int16_t& state, const EngineInput&) { state = next; };
  }
  // Finishes on cancel, goes to `next` on a point, ignores the rest.
  Step OnPoint(std::int16_t next) {
    return [this, next](std::int16_t& state, const EngineInput& in) {
      if (in.EventCode() == kEventCancel) {
        state = kStateFinish;
      } else if (in.EventCode() == kEventPoint || in.EventCode() == kEventPick) {
        app_.CancelInput();
        state = next;
      }
    };
  }
};

}  // namespace zelvart::engine::testing
