// The start-up form Draxon_Form.
#include "host/startup_form.h"

#include <vector>

#include "host/app_folder.h"
#include "host/document_files.h"
#include "host/drawing_view.h"
#include "host/globals.h"
#include "host/open_file_dialog.h"
#include "host/save_folder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {

namespace {

// The paths a command-line text may mean: as given, then without enclosing blanks and quotes.
std::vector<std::string> CommandLinePaths(std::string_view command_line) {
  std::string raw(command_line);
  std::string bare = platform::Trim(raw);
  if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') {
    bare = platform::Trim(bare.substr(1, bare.size() - 2));
  }
  if (bare.empty() || bare == raw) return {raw};
  return {raw, bare};
}

}  // namespace

std::optional<std::string> ResolveCommandLineDrawing(std::string_view command_line) {
  for (const std::string& path : CommandLinePaths(command_line)) {
    if (platform::FileExists(path)) return platform::ResolvedPath(path, /*follow_link=*/false);
  }
  return std::nullopt;
}

bool CommandLineNamesFolder(std::string_view command_line) {
  for (const std::string& path : CommandLinePaths(command_line)) {
    if (platform::FolderExists(path)) return true;
  }
  return false;
}

Draxon_Form::Draxon_Form(ui::App& app) : Form(app, "Draxon_Form") { SetCaption(kMainWindowTitle); }

Draxon_Form::~Draxon_Form() {
  ProgramGlobals& g = Globals();
  if (g.EngineRoot == engine_.get() || g.EngineRoot == released_engine_.get()) {
    g.EngineRoot = nullptr;
  }
  app().SetCallbackProbe(nullptr);
  if (g.DraxonX == host_.get()) g.DraxonX = nullptr;
  user_cad_.reset();
  user_cad2_.reset();
}

void Draxon_Form::Configure(engine::FrontEnd* front_end, StartupHooks hooks) {
  front_end_ = front_end;
  hooks_ = std::move(hooks);
}

void Draxon_Form::Form_Initialize(std::string_view command_line) {
  drawing_to_open_.reset();
  if (!platform::Trim(std::string(command_line)).empty()) {
    if (const std::optional<std::string> path = ResolveCommandLineDrawing(command_line)) {
      drawing_to_open_.emplace(*path);
    }
  }
  ProgramGlobals& g = Globals();
  g.Forms = &app();
  g.PictureFolder = platform::JoinPath(AppFolder(), "bmp");
  g.SaveFolder = ResolveSaveFolder(AppFolder());
  g.ColourTable = StandardColourTable();
  g.TextStyleFlag = 0;
  history_files_ = EnsureHistoryFiles(AppFolder());
}

Draxon_Form::LoadOutcome Draxon_Form::Form_Load(std::string_view command_line) {
  ProgramGlobals& g = Globals();
  Hide();
  engine_ = std::make_unique<engine::EngineApp>(front_end_);
  host_ = std::make_unique<engine::EngineHost>(*engine_);
  host_->OnNotify([this](std::string_view name, const engine::EngineArgValue&,
                         const engine::EngineArgValue&) { DraxonX_Notify(name); });
  host_->Initialize(AppFolder().empty() ? "." : AppFolder(), "ZelvartPro.INI", kMainWindowTitle);
  host_->Activate();
  app().loop().Pump();
  g.EngineRoot = engine_.get();
  // A command's callback that lets events run is a run: what the user asks for meanwhile waits.
  app().SetCallbackProbe([engine = engine_.get()] { return engine->InCallback(); });
  g.DraxonX = host_.get();
  engine_->SetOwnFileSave([engine = engine_.get()](engine::EngineDocument& doc) {
    return SaveOnClosing(*engine, doc);
  });
  engine_->Startup();
  g.EngineWindow = host_->MainWindow();

  std::string text(command_line);
  if (hooks_.create_user_cad) user_cad_ = hooks_.create_user_cad(*engine_);
  if (hooks_.create_user_cad2) user_cad2_ = hooks_.create_user_cad2(*engine_);

  if (platform::Trim(text).empty()) {
    engine_->ExecCommand("@STOP", nullptr, true);
    app().loop().Pump();
    host_->SendKeys("%WC");
    app().loop().Pump();
    host_->SendKeys("{bs}");
    OpenDrawingFile(*engine_,
                    ShowOpenFileDialog(app(), ui::WindowRef::Of(*this), kDrawingFileFilter, ""));
  } else {
    // The name as it was read for the guard, so the drawing opened is the file kept from writes.
    std::optional<std::string> path =
        drawing_to_open_ ? drawing_to_open_->path() : ResolveCommandLineDrawing(text);
    if (!path) {
      // A folder exists, so "no such file" would send the user looking for the wrong fault.
      app().MsgBox((CommandLineNamesFolder(text) ? "ﾌｫﾙﾀﾞは図面として開けません <"
                                                 : "ﾌｧｲﾙが存在しません <") +
                       text + ">",
                   ui::Buttons::kOk, "ｴﾗｰ報告");
      drawing_to_open_.reset();
      Teardown();
      return LoadOutcome::kMissingFile;
    }
    OpenDrawingFile(*engine_, *path);
    app().loop().Pump();
  }
  drawing_to_open_.reset();  // open now (the engine keeps it), or not to be opened
  ZoomDrawing(2, 0.1);
  app().loop().Pump();
  // The command panel takes over from here once it is connected.
  if (hooks_.show_panel) hooks_.show_panel();
  return LoadOutcome::kRunning;
}

void Draxon_Form::DraxonX_Notify(std::string_view name) {
  if (name != "close") return;
  Teardown();
}

void Draxon_Form::Teardown() {
  if (closed_) return;
  closed_ = true;
  user_cad_.reset();
  user_cad2_.reset();
  ProgramGlobals& g = Globals();
  if (engine_) {
    engine_->Shutdown();
    released_engine_ = std::move(engine_);
  }
  app().SetCallbackProbe(nullptr);
  g.EngineRoot = nullptr;
  if (host_) host_->Terminate();
  g.DraxonX = nullptr;
  app().EndProgram();
}

}  // namespace zelvart
