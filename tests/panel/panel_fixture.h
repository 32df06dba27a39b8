// Shared panel test fixture: a scratch program folder, a headless forms application (manual
// loop, strict scripted boxes), an engine with a silent front end, and writers for the
// program folder's CP932 files.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_front_end.h"
#include "engine/io/native_format.h"
#include "engine/runtime/engine_app.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/output_target.h"
#include "panel/com_menu_form.h"
#include "panel/notices.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_request.h"
#include "panel/template_loader.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::testing {

// A headless application with its own loop and strict boxes.
struct Session {
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App app{loop, boxes, dialogs};
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Globals().ColourTable = StandardColourTable();
    ResetPanelRequest();
    ClearFormStateStore();
    ClearTemplateTable();
    SetAppFolder(dir_.path());
    platform::SetClock(
        std::make_shared<platform::FixedClock>(platform::LocalDateTime{2026, 12, 12, 9, 30, 0}));
    engine_.Startup();
    Globals().EngineRoot = &engine_;
    NewSession();
    // A sound default installation: layout 0, one line per layout, a screen control file.
    PutLines("mykey.dat", {"0"});
    PutLines("mylist.dat", {"0$部品明細書$f0-1$部品名=部品名$02",
                            "4$書式A,書式B$f4-1,f4-2$部品名=発注番号$012", "10$書式X$f10-1$$0"});
    PutLines("frm/f0-Display.txt", {"0,ComMenu_Form,Cursor,2$3$4"});
    PutLines("frm/f4-Display.txt", {"4,ComMenu_Form,Cursor,2"});
    PutLines("frm/f10-Display.txt", {"10,ComMenu_Form,Cursor,2"});
  }
  void TearDown() override {
    session_.reset();
    Globals().Forms = nullptr;
    SetNewsHttp(nullptr);
    ClearPanelDialogOpeners();
    SetOutputTargetSource({});
    SetEngineWindowRectSource({});
    platform::SetClock(nullptr);
    SetAppFolder("");
    ResetGlobals();
  }

  // A fresh forms application (a restart of the program's front end).
  void NewSession() {
    session_.reset();
    session_ = std::make_unique<Session>();
    Globals().Forms = &session_->app;
    // As start-up does: a command's callback is a run.
    session_->app.SetCallbackProbe([this] { return engine_.InCallback(); });
  }
  ui::App& app() { return session_->app; }
  ui::ScriptedMessageBoxes& boxes() { return session_->boxes; }
  ui::ManualLoop& loop() { return session_->loop; }
  ui::ScriptedFileDialogs& dialogs() { return session_->dialogs; }

  // Writes UTF-8 lines as a CP932 file with CR LF under the program folder.
  std::string PutLines(const std::string& relative, const std::vector<std::string>& lines) {
    const std::string path = platform::JoinPath(dir_.path(), relative);
    platform::CreateFolders(platform::FolderOf(path));
    EXPECT_TRUE(platform::WriteFileKeepingOldBytes(path, platform::JoinFileLines(lines).bytes));
    return path;
  }
  std::string Path(const std::string& relative) const {
    return platform::JoinPath(dir_.path(), relative);
  }

  // Replaces the default installation with the shipped program folder's settings, lists, data
  // and forms.
  void UseShippedInstall() {
    const std::filesystem::path install(ZELVART_INSTALL_DIR);
    for (const char* name : {"ZelvartPro.INI", "mykey.dat", "mylist.dat", "data", "frm"}) {
      std::filesystem::copy(install / name, std::filesystem::path(dir_.path()) / name,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Loads and shows the panel (Form_Load, then the first activation).
  ComMenu_Form& OpenPanel() { return ShowComMenuPanel(app()); }

  // Registers a test command that counts its starts and finishes at once after `action`.
  int& StubCommand(const std::string& name, std::function<void()> action = {}) {
    int& starts = command_starts_[name];
    engine_.CommandTable()
        .Add(name, "test", 0, 1)
        .OnProc([&starts, action](std::int16_t& state, const engine::EngineInput&) {
          if (state == engine::kStateStart) {
            ++starts;
            if (action) action();
          }
          state = engine::kStateFinish;
        });
    return starts;
  }
  // "@OPNZRW" as the command classes register it: opens CurrentDrawingPath.
  void StubOpenCommand() {
    StubCommand("@OPNZRW", [this] {
      engine::EngineArgList args;
      args.SetItem(0, Globals().CurrentDrawingPath);
      engine_.ExecCommand("%CreateZRW_", &args);
    });
  }
  // Writes an empty native drawing under the program folder; returns its path.
  std::string WriteDrawing(const std::string& relative) {
    const std::string path = Path(relative);
    platform::CreateFolders(platform::FolderOf(path));
    EXPECT_TRUE(platform::WriteFileKeepingOldBytes(
        path, engine::io::WriteNative(engine::EngineDocument())));
    return path;
  }
  // Opens a drawing file in the engine, as start-up does.
  engine::EngineDocument& OpenDrawing(const std::string& path) {
    engine::EngineArgList args;
    args.SetItem(0, path);
    EXPECT_EQ(engine_.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
    return *engine_.ActiveDocument();
  }

  TempDir dir_;
  engine::HeadlessFrontEnd front_end_;
  engine::EngineApp engine_{&front_end_};
  std::map<std::string, int> command_starts_;
  std::unique_ptr<Session> session_;
};

}  // namespace zelvart::testing
