// Test fixture for system code: a headless forms application (manual loop, strict scripted
// boxes and dialogs), an engine with the headless front end and an open drawing, the program
// globals pointing at them, and a scratch program folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/output_target.h"
#include "platform/temp_dir.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::testing {

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    ResetGlobals();
    ClearFormStateStore();
    SetOutputTargetSource({});
    SetAppFolder(folder.path());
    ProgramGlobals& g = Globals();
    g.EngineRoot = &engine;
    g.DraxonX = &host;
    g.Forms = &forms;
    host.Initialize(folder.path());
  }
  ~HostTest() override {
    EXPECT_TRUE(boxes.Pending().empty()) << "a box the test expected was not shown";
    ResetGlobals();
    ClearFormStateStore();
    SetOutputTargetSource({});
    SetAppFolder("");
  }

  // A new empty drawing, active.
  engine::EngineDocument& NewDrawing(std::string path = "") {
    return engine.AddDocument(std::make_unique<engine::EngineDocument>(std::move(path)));
  }
  void SetTarget(std::string target) {
    SetOutputTargetSource([target] { return target; });
  }

  TempDir folder;
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App forms{loop, boxes, dialogs};
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine{&front_end};
  engine::EngineHost host{engine};
};

}  // namespace zelvart::testing
