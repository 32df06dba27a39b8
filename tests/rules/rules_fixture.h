// Shared fixture of the rule editors' tests: a scratch program folder with a settings file, a
// headless forms application with strict boxes, an engine with an open drawing, and a stand-in
// for the command panel's 22 keyword boxes.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/headless/headless_front_end.h"
#include "engine/io/native_format.h"
#include "engine/runtime/engine_app.h"
#include "engine/text_attributes.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::testing {

// The panel's keyword boxes, by their panel names.
class PanelBoxes : public ui::Form {
 public:
  explicit PanelBoxes(ui::App& app) : Form(app, "PanelBoxes") {
    for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
      // The position in the array is the keyword field number, so tests can reach a box by index
      // instead of by its panel name.
      all[k] = &Add<ui::ComboBox>(std::string(kKeywordSetComboNames[k]));
    }
  }
  std::array<ui::ComboBox*, kKeywordSetSize> all{};
};

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first because the following lines store the colour table, the engine and the
    // forms in the globals.
    ResetGlobals();
    Globals().ColourTable = StandardColourTable();
    ClearFormStateStore();
    SetAppFolder(dir_.path());
    // The settings file holds just an empty section, so each test starts without stored values.
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir_.File("ZelvartPro.INI"), "[InputData]\r\n"));
    engine_.Startup();
    Globals().EngineRoot = &engine_;
    Globals().Forms = &app_;
    panel_ = &app_.Get<PanelBoxes>();
  }
  void TearDown() override {
    // A message box that a test expected but that never appeared fails the test here.
    EXPECT_THAT(boxes_.Pending(), ::testing::IsEmpty());
    // The fixture's members are destroyed only after TearDown, so the global pointer is dropped
    // while app_ still exists.
    Globals().Forms = nullptr;
    SetAppFolder("");
    ResetGlobals();
  }

  // Opens an empty drawing and returns it.
  engine::EngineDocument& OpenDrawing() {
    const std::string path = dir_.File("plan.zrw");
    // An empty document is written in the native format first, so that the engine opens a real
    // file through its own command.
    EXPECT_TRUE(platform::WriteFileKeepingOldBytes(
        path, engine::io::WriteNative(engine::EngineDocument())));
    engine::EngineArgList args;
    args.SetItem(0, path);
    EXPECT_EQ(engine_.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
    return *engine_.ActiveDocument();
  }
  static std::int32_t AddText(engine::EngineDocument& doc, const std::string& text) {
    engine::EngineTextAttributes attrs;
    attrs.SetHeight(5);
    engine::EngineElement el;
    el.Define(attrs, text, 1);
    return doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
  }
  // No path is passed: the value is looked up by section and key after SetUp has set the program
  // folder.
  std::string Ini(const std::string& key) const { return ReadIniValue("InputData", key); }

  TempDir dir_;
  engine::HeadlessFrontEnd front_end_;
  // Members are built in the order declared, so front_end_ must stay above engine_, and loop_,
  // boxes_ and dialogs_ above app_.
  engine::EngineApp engine_{&front_end_};
  ui::ManualLoop loop_;
  ui::ScriptedMessageBoxes boxes_;
  ui::ScriptedFileDialogs dialogs_;
  ui::App app_{loop_, boxes_, dialogs_};
  PanelBoxes* panel_ = nullptr;
};

}  // namespace zelvart::testing
