// The start-up form Draxon_Form: fills the program globals, starts the engine, registers the
// system's commands, opens the drawing named on the command line (or chosen in the open-file
// dialog), zooms to it and hands over to the command panel; on the engine's "close"
// notification it releases everything in a fixed order and ends the program. It stays hidden.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/history_files.h"
#include "ui/form.h"

namespace zelvart {

// An engine command class held by the start-up form for the whole run; releasing it removes its
// command group from the engine.
class HostedCommandClass {
 public:
  virtual ~HostedCommandClass() = default;
};

// What start-up needs of the layers above the host (the program wires them).
struct StartupHooks {
  // Create ClassUserCAD and ClassUserCAD2 on the running engine.
  std::function<std::unique_ptr<HostedCommandClass>(engine::EngineApp&)> create_user_cad;
  std::function<std::unique_ptr<HostedCommandClass>(engine::EngineApp&)> create_user_cad2;
  // Shows the command panel modeless, owned by the engine window. Until the panel is connected
  // here, start-up ends after the zoom.
  std::function<void()> show_panel;
};

// The drawing a command-line text names: the text unchanged when it is an existing file;
// otherwise the text without enclosing blanks and double quotes when that is an existing file
// (desktops quote paths with blanks); nullopt when neither exists. The name comes back read as
// the system reads it (platform::ResolvedPath, its last part as named), as every later check and
// write of the drawing takes it. The caller has checked that the trimmed text is not empty.
std::optional<std::string> ResolveCommandLineDrawing(std::string_view command_line);
// Whether the text names a folder (as given, or without enclosing blanks and quotes).
bool CommandLineNamesFolder(std::string_view command_line);

inline constexpr char kMainWindowTitle[] = "ゼルヴァートプロ ";

class Draxon_Form : public ui::Form {
 public:
  explicit Draxon_Form(ui::App& app);
  ~Draxon_Form() override;

  // The front end the engine reports to (not owned) and the hooks; call before Form_Load.
  void Configure(engine::FrontEnd* front_end, StartupHooks hooks);

  // The program folder's globals: PictureFolder, SaveFolder (settings key "SaveHolderName"),
  // the colour table, TextStyleFlag, and the header-field history files. AppFolder() must be
  // set before. The drawing the command-line text names (the text Form_Load is to be given) is
  // kept from every write from here on, as an open drawing's file is, until Form_Load has opened
  // it: no file written at start-up (the settings file, a history file) reaches it through a
  // link.
  void Form_Initialize(std::string_view command_line = {});

  enum class LoadOutcome {
    kRunning,      // the engine runs; a drawing is open unless it could not be read
    kMissingFile,  // the command line named no existing file: reported, program ended
  };
  // The program's start-up with the command-line text (the drawing path, unchanged).
  LoadOutcome Form_Load(std::string_view command_line);

  // The engine control's notification: "close" releases the command classes, shuts the engine
  // down and ends the program at once. Other names are ignored.
  void DraxonX_Notify(std::string_view name);

  engine::EngineApp* Engine() const { return engine_.get(); }
  engine::EngineHost* Host() const { return host_.get(); }
  bool Closed() const { return closed_; }
  const HistoryFilesResult& HistoryFiles() const { return history_files_; }

 private:
  void Teardown();

  engine::FrontEnd* front_end_ = nullptr;
  StartupHooks hooks_;
  std::unique_ptr<engine::EngineApp> engine_;
  std::unique_ptr<engine::EngineHost> host_;
  std::unique_ptr<HostedCommandClass> user_cad_;
  std::unique_ptr<HostedCommandClass> user_cad2_;
  // A released engine is kept until the form goes, so callers still holding it (the input
  // driver that delivered "close") never see it freed under them.
  std::unique_ptr<engine::EngineApp> released_engine_;
  HistoryFilesResult history_files_;
  // The drawing named on the command line, kept from writes until it is open.
  std::optional<engine::DrawingToOpen> drawing_to_open_;
  bool closed_ = false;
};

}  // namespace zelvart
