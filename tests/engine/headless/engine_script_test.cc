// Engine input scripts: a two-corner command driven by a script, and the line a bad script
// stops at.
#include "engine/headless/engine_script.h"

#include <gtest/gtest.h>

#include "../runtime/probe_command.h"
#include "engine/document.h"

namespace zelvart::engine::testing {
namespace {

// Drives a small two-step command through text scripts and checks its progress, then checks which
// line and message a failing script reports. SetUp prepares a drawing with one line and registers
// HANI: a point or pick in state 0 leads to state 1, where a field value goes to last_value_ and a
// button or cancel ends the run. Both tests hand RunEngineScript the fixture's driver and front
// end, so a command left running by one script is still there for the next unless it is ended.
class EngineScriptTest : public EngineFixture {
 protected:
  void SetUp() override {
    auto doc = std::make_unique<EngineDocument>("plan.zrw");
    EngineElement el;
    el.Define(0.0, 0.0, 100.0, 0.0);
    doc->AddElement(el, EngineAttributes(0, 1, 1, 1));
    doc->SetModified(false);
    app_.AddDocument(std::move(doc));
    app_.ViewControl().transform().Set(50, 0, 1.0);
    probe_.Add("HANI",
               {{kStateStart, ArmPoint("隅点１を指示", 0)},
                {0,
                 [this](std::int16_t& state, const EngineInput& in) {
                   if (in.EventCode() == kEventCancel) {
                     state = kStateFinish;
                   } else if (in.EventCode() == kEventPoint || in.EventCode() == kEventPick) {
                     app_.CancelInput();
                     // The script in the first test expects this text as "隅点２を指示 | 倍率": the braced
                     // parts are gone and the line break shows as a bar.
                     app_.SetPrompt("隅点２を指示  {MD1 ` 終了 }\r\n倍率 {F10/20D100 `N = `1}");
                     app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement);
                     state = 1;
                   }
                 }},
                {1, [this](std::int16_t& state, const EngineInput& in) {
                   if (in.EventCode() == 1 || in.EventCode() == kEventCancel) state = kStateFinish;
                   // Storing the value leaves the state at 1, so the script still needs its
                   // "button 1" line to end the command.
                   if (in.EventCode() == 100) last_value_ = in.PickedValue();
                 }}});
  }
  double last_value_ = 0;
};

TEST_F(EngineScriptTest, RunsAWholeCommand) {
  const char* script =
      "# range selection\r\n"
      "exec HANI\r\n"
      "expect running HANI\r\n"
      "expect prompt 隅点１を指示\r\n"
      "move 10 10\r\n"
      "pickat 50 1\r\n"
      "expect step 1\r\n"
      "expect prompt 隅点２を指示 | 倍率\r\n"
      "field 100 2.5\r\n"
      "button 1\r\n"
      "expect running\r\n"
      "expect errors 0\r\n";
  EngineScriptResult r = RunEngineScript(script, drv_, &fe_);
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_DOUBLE_EQ(last_value_, 2.5);
}

TEST_F(EngineScriptTest, StopsAtTheFirstBadLine) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"exec NOPE", 1, "NOPE: no such command"},
      {"exec HANI\npoint 1 x", 2, "\"x\" is not a number"},
      {"exec HANI\nbutton 1", 2, "button refused"},
      {"exec HANI\npoint 1 1\nfield 100 abc", 3, "field refused"},
      {"\n\nexec HANI\nexpect prompt 違う", 4, "prompt is \"隅点１を指示\""},
      {"exec HANI\ncancel\nexpect running HANI", 3, "no command runs"},
      {"jump 1 2", 1, "unknown action \"jump\""},
      {"exec HANI\nexpect step 1", 2, "step is 0"},
      {"open missing-file.dxf", 1, "%CreateZRW_: failed"},
      {"keys %XX", 1, "not understood"},
      {"exec HANI extra", 1, "unexpected \"extra\""},
      // Inputs for a command once none runs: a point given after the command ended.
      {"exec HANI\ncancel\npoint 1 1", 3, "point: no command is running"},
      {"pickat 50 1", 1, "pickat: no command is running"},
      {"pick 1", 1, "pick: no command is running"},
      {"button 1", 1, "button: no command is running"},
      {"field 100 2", 1, "field: no command is running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Some rows stop with HANI still running, such as the one expecting step 1; without this the
    // "no command is running" rows would depend on table order.
    app_.EndRunningCommands();
    EngineScriptResult r = RunEngineScript(c.script, drv_, &fe_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

}  // namespace
}  // namespace zelvart::engine::testing
