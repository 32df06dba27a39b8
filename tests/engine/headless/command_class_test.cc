// A command class written the way the system writes its own: it registers in its constructor,
// keeps its command object until the engine releases it, and removes its group when destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/headless_front_end.h"
#include "engine/headless/input_driver.h"
#include "engine/runtime/engine_app.h"

namespace zelvart::engine {
namespace {

class RangeCommands {
 public:
  RangeCommands(EngineApp& app, int* releases) : app_(app), releases_(releases) {
    cmd_ = &app_.CommandTable().Add("HaniSelect", "mCAD", 0, 1);
    cmd_->OnProc([this](std::int16_t& state, const EngineInput& in) { Proc(state, in); });
  }
  ~RangeCommands() { app_.CommandTable().Remove("mCAD", ""); }

  void Proc(std::int16_t& state, const EngineInput& in) {
    EngineArgList& args = cmd_->Args();
    if (state == kStateRelease) {
      cmd_ = nullptr;  // the engine releases the command object
      ++*releases_;
      return;
    }
    if (state == kStateStart) {
      if (app_.ActiveDocument() == nullptr) return;  // nothing armed: the command finishes
      app_.CancelInput();
      app_.SetPrompt("隅点１を指示");
      app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement, 1);
      state = 0;
    } else if (in.EventCode() == kEventCancel || in.EventCode() == 0) {
      state = kStateFinish;
    } else if (in.EventCode() == kEventPoint || in.EventCode() == kEventPick) {
      app_.CancelInput();
      if (state == 0) {
        args.SetItem("x1", in.PickedPoint().X());
        app_.SetPrompt("隅点２を指示");
        app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement, 1);
        state = 1;
      } else {
        width = in.PickedPoint().X() - args.ItemDouble("x1");
        state = kStateFinish;
      }
    }
  }

  EngineApp& app_;
  int* releases_;
  EngineCommand* cmd_ = nullptr;
  double width = 0;
};

TEST(CommandClassTest, RegistersRunsAndIsReleased) {
  HeadlessFrontEnd fe;
  EngineApp app(&fe);
  InputDriver drv(app);
  int releases = 0;
  auto range = std::make_unique<RangeCommands>(app, &releases);

  drv.Exec("HaniSelect");  // no drawing: the start step arms nothing and the command finishes
  EXPECT_EQ(drv.Running(), "");

  app.AddDocument(std::make_unique<EngineDocument>("plan.zrw"));
  drv.Exec("HaniSelect");
  EXPECT_EQ(drv.PromptText(), "隅点１を指示");
  drv.Point(10, 0);
  EXPECT_EQ(drv.PromptText(), "隅点２を指示");
  drv.Point(250, 40);
  EXPECT_EQ(drv.Running(), "");
  EXPECT_DOUBLE_EQ(range->width, 240);
  ASSERT_NE(range->cmd_, nullptr);  // an ordinary run keeps the command object

  drv.Exec("HaniSelect");
  EXPECT_EQ(releases, 0);
  range.reset();  // removal ends the run and releases the command once
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(drv.Running(), "");
  EXPECT_EQ(app.CommandTable().Find("HaniSelect"), nullptr);
  EXPECT_TRUE(fe.errors.empty());
}

}  // namespace
}  // namespace zelvart::engine
