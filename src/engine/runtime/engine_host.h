// EngineHost: the engine control the program starts — initialise, activate, the main window
// handle, terminate, the "close" notification and the four keystroke commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime/arg_list.h"

namespace zelvart::engine {

class EngineApp;

class EngineHost {
 public:
  using NotifyHandler = std::function<void(std::string_view name, const EngineArgValue& value1,
                                           const EngineArgValue& value2)>;

  explicit EngineHost(EngineApp& app) : app_(app) {}

  // Initialize(programFolder, settingsFile, windowTitle); false for an empty program folder.
  bool Initialize(std::string program_folder, std::string settings_file = "ZelvartPro.INI",
                  std::string window_title = "ゼルヴァートプロ ");
  void Activate();
  // The front end's main-window handle (opaque, non-zero while initialised).
  std::intptr_t MainWindow() const;
  void Terminate();
  // Gives the keyboard focus back to the main window (handlers do this after each start step
  // and after closing a dialog).
  void FocusMainWindow();

  // The program's handler of Notify(name, value1, value2).
  void OnNotify(NotifyHandler handler) { on_notify_ = std::move(handler); }
  // Raises Notify; the front end calls WindowClosed when its main window is closed.
  void Notify(std::string_view name, const EngineArgValue& value1 = {},
              const EngineArgValue& value2 = {});
  void WindowClosed() { Notify("close"); }

  // Keystrokes: exactly "%WC" (close an empty unnamed drawing), "{bs}" (clear the command
  // line), "%FU" (page setup) and "%FP" (print the active drawing). Anything else is ignored
  // and answers false.
  bool SendKeys(std::string_view keys);

  EngineApp& app() { return app_; }
  const std::string& program_folder() const { return program_folder_; }
  const std::string& settings_file() const { return settings_file_; }
  const std::string& window_title() const { return window_title_; }
  bool initialized() const { return initialized_; }
  bool active() const { return active_; }
  bool terminated() const { return terminated_; }

 private:
  EngineApp& app_;
  NotifyHandler on_notify_;
  std::string program_folder_;
  std::string settings_file_;
  std::string window_title_;
  bool initialized_ = false;
  bool active_ = false;
  bool terminated_ = false;
};

}  // namespace zelvart::engine
