// Command state protocol: start, steps, waiting, restart, finish, cancel, interruption, nested
// commands, handler failures and release, the undo step a command's changes make, driven
// through the headless input driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "engine/lists.h"
#include "engine/runtime/failure_detail.h"
#include "engine/runtime/protocol.h"
#include "probe_command.h"

namespace zelvart::engine::testing {
namespace {

using Log = std::vector<std::string>;

class ProtocolTest : public EngineFixture {
 protected:
  // A two-corner command: start arms a point; step 0 takes corner 1 and arms again; step 1
  // takes corner 2 and finishes; cancel finishes; other codes wait.
  void AddTwoCorner(const std::string& name = "TWO", bool begin_end = false) {
    Step corner1 = [this](std::int16_t& state, const EngineInput& in) {
      if (in.EventCode() == kEventCancel) {
        state = kStateFinish;
      } else if (in.EventCode() == kEventPoint) {
        app_.CancelInput();
        app_.SetPrompt("隅点２を指示");
        app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement);
        state = 1;
      } else if (in.EventCode() == 5) {
        state = kStateStart;  // restart
      }
    };
    Step corner2 = [](std::int16_t& state, const EngineInput& in) {
      if (in.EventCode() == kEventCancel || in.EventCode() == kEventPoint) state = kStateFinish;
    };
    probe_.Add(name, {{kStateStart, ArmPoint("隅点１を指示", 0)}, {0, corner1}, {1, corner2}},
               begin_end);
  }
};

TEST_F(ProtocolTest, StartStepsAndFinish) {
  AddTwoCorner("TWO", /*begin_end=*/true);
  ASSERT_EQ(drv_.Exec("TWO"), ExecStatus::kOk);
  EXPECT_EQ(drv_.Running(), "TWO");
  EXPECT_EQ(drv_.Step(), 0);
  EXPECT_EQ(drv_.PromptText(), "隅点１を指示");
  EXPECT_EQ(drv_.Mode(), kModePointOrPick);
  EXPECT_EQ(drv_.Filter(), kFilterAnyElement);

  drv_.SetStrict(false);
  EXPECT_EQ(drv_.Button(3), InputStatus::kDelivered);  // not handled: waits at the same step
  drv_.SetStrict(true);
  EXPECT_EQ(drv_.Step(), 0);
  EXPECT_TRUE(drv_.Armed());  // the arm lasts until CancelInput

  drv_.Point(0, 0);
  EXPECT_EQ(drv_.Step(), 1);
  EXPECT_EQ(drv_.PromptText(), "隅点２を指示");
  drv_.Point(10, 10);
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_EQ(drv_.PromptText(), "");
  EXPECT_FALSE(drv_.Armed());
  EXPECT_EQ(probe_.log,
            (Log{"TWO Begin", "TWO start/-", "TWO 0/3", "TWO 0/point", "TWO 1/point", "TWO End"}));
  // The command stays registered and runs again from the start.
  probe_.log.clear();
  drv_.Exec("TWO");
  EXPECT_EQ(probe_.log, (Log{"TWO Begin", "TWO start/-"}));
  EXPECT_TRUE(fe_.errors.empty());
}

TEST_F(ProtocolTest, RestartAndCancel) {
  AddTwoCorner();
  drv_.Exec("TWO");
  drv_.SetStrict(false);
  drv_.Button(5);  // step 0 answers the start state: the start step runs again at once
  EXPECT_EQ(drv_.Step(), 0);
  EXPECT_EQ(probe_.log, (Log{"TWO start/-", "TWO 0/5", "TWO start/-"}));
  EXPECT_EQ(fe_.LastPrompt(), "隅点１を指示");
  drv_.Cancel();
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_EQ(probe_.log.back(), "TWO 0/cancel");
}

TEST_F(ProtocolTest, StartStepReturningStartState) {
  struct Case {
    const char* what;
    bool arms;
    bool running_after;
  };
  for (const Case& c : {Case{"arms nothing: finished", false, false},
                        Case{"armed: waits at the start step", true, true}}) {
    SCOPED_TRACE(c.what);
    EngineApp app(&fe_);
    InputDriver drv(app);
    ProbeCommands probe(app, "g");
    bool arms = c.arms;
    probe.Add("S",
              {{kStateStart,
                [&](std::int16_t&, const EngineInput&) {
                  if (arms) app.SetInputMode(kModePlainPoint, nullptr, 0);
                }}},
              /*with_begin_end=*/true);
    drv.Exec("S");
    EXPECT_EQ(drv.Running(), c.running_after ? "S" : "");
    if (c.running_after) {
      drv.Point(1, 2);
      EXPECT_EQ(probe.log, (Log{"S Begin", "S start/-", "S start/point"}));
    } else {
      EXPECT_EQ(probe.log, (Log{"S Begin", "S start/-", "S End"}));
    }
  }
}

TEST_F(ProtocolTest, TopLevelStartEndsTheRunningCommand) {
  AddTwoCorner("A", true);
  AddTwoCorner("B", true);
  drv_.Exec("A");
  drv_.Point(0, 0);
  drv_.Exec("B");
  EXPECT_EQ(drv_.Running(), "B");
  EXPECT_EQ(drv_.Step(), 0);
  // A got its End, never a Proc for the interruption, and no release.
  EXPECT_EQ(probe_.log,
            (Log{"A Begin", "A start/-", "A 0/point", "A End", "B Begin", "B start/-"}));
  // Restarting the running command itself also starts it afresh.
  probe_.log.clear();
  drv_.Exec("B");
  EXPECT_EQ(probe_.log, (Log{"B End", "B Begin", "B start/-"}));
}

TEST_F(ProtocolTest, NestedCommandNeverEndsItsCaller) {
  // "STOP": cancels input and finishes at once (like the stop command).
  probe_.Add("STOP", {{kStateStart, [this](std::int16_t& state, const EngineInput&) {
                         app_.CancelInput();
                         state = kStateFinish;
                       }}});
  // "ASK": interactive, waits for one point.
  probe_.Add(
      "ASK",
      {{kStateStart, ArmPoint("点を指示", 0, kModePlainPoint, 0)}, {0, Return(kStateFinish)}},
      true);
  // "CALLER": its start step arms, then runs STOP nested; step 0 runs ASK nested.
  probe_.Add("CALLER",
             {{kStateStart,
               [this](std::int16_t& state, const EngineInput& in) {
                 app_.SetPrompt("部材基準点をクリック");
                 app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement);
                 EXPECT_EQ(app_.ExecCommand("STOP"), ExecStatus::kOk);
                 state = 0;
               }},
              {0,
               [this](std::int16_t& state, const EngineInput& in) {
                 if (in.EventCode() == kEventPoint) {
                   app_.ExecCommand("ASK");
                   state = 1;
                 }
               }},
              {1, Return(kStateFinish)}},
             true);
  drv_.Exec("CALLER");
  EXPECT_EQ(drv_.Running(), "CALLER");
  EXPECT_EQ(drv_.PromptText(), "部材基準点をクリック");  // STOP's CancelInput was undone
  EXPECT_TRUE(drv_.Armed());
  drv_.Point(5, 5);
  EXPECT_EQ(drv_.Running(), "ASK");  // the nested interactive command takes the input
  EXPECT_EQ(drv_.PromptText(), "点を指示");
  drv_.Point(6, 6);
  EXPECT_EQ(drv_.Running(), "CALLER");  // back to the caller, its prompt and arm restored
  EXPECT_EQ(drv_.Step(), 1);
  EXPECT_EQ(drv_.PromptText(), "部材基準点をクリック");
  drv_.Point(7, 7);
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_EQ(probe_.log,
            (Log{"CALLER Begin", "CALLER start/-", "STOP start/-", "CALLER 0/point", "ASK Begin",
                 "ASK start/-", "ASK 0/point", "ASK End", "CALLER 1/point", "CALLER End"}));
}

TEST_F(ProtocolTest, ACommandStartedByAnEndHandlerKeepsRunning) {
  AddTwoCorner("NEXT");
  EngineCommand& first = probe_.Add("FIRST", {{kStateStart, Return(kStateFinish)}});
  first.OnEnd([this] { app_.ExecCommand("NEXT"); });
  drv_.Exec("FIRST");
  EXPECT_EQ(drv_.Running(), "NEXT");
  EXPECT_EQ(drv_.PromptText(), "隅点１を指示");
  EXPECT_TRUE(drv_.Armed());
}

TEST_F(ProtocolTest, HandlerFailuresFinishTheCommandAndAreReported) {
  struct Case {
    const char* what;
    bool throw_in_begin;
    bool throw_in_start;
    bool throw_in_step;
  };
  for (const Case& c : {Case{"Begin", true, false, false}, Case{"start step", false, true, false},
                        Case{"own step", false, false, true}}) {
    SCOPED_TRACE(c.what);
    HeadlessFrontEnd fe;
    EngineApp app(&fe);
    InputDriver drv(app);
    int ends = 0;
    EngineCommand& cmd = app.CommandTable().Add("BAD", "g");
    cmd.OnBegin([&](const EngineArgList*) {
      if (c.throw_in_begin) throw std::runtime_error("begin failed");
    });
    cmd.OnProc([&](std::int16_t& state, const EngineInput&) {
      if (state == kStateStart) {
        if (c.throw_in_start) throw std::runtime_error("start failed");
        app.SetPrompt("点を指示");
        app.SetInputMode(kModePlainPoint, nullptr, 0);
        state = 0;
      } else if (state == 0) {
        if (c.throw_in_step) throw std::out_of_range("step failed");
      }
    });
    cmd.OnEnd([&] { ++ends; });
    ExecStatus st = drv.Exec("BAD");
    if (c.throw_in_step) {
      EXPECT_EQ(st, ExecStatus::kOk);
      EXPECT_EQ(drv.Point(1, 1), InputStatus::kDelivered);
    } else {
      EXPECT_EQ(st, ExecStatus::kFailed);
    }
    EXPECT_EQ(drv.Running(), "");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(drv.PromptText(), "");
    ASSERT_EQ(fe.errors.size(), 1u);
    // The user reads what went wrong, not the command's internal name.
    EXPECT_EQ(fe.errors[0].find("BAD"), std::string::npos) << fe.errors[0];
    EXPECT_NE(fe.errors[0].find("処理中にｴﾗｰが発生しました!!"), std::string::npos);
    EXPECT_NE(fe.errors[0].find("failed"), std::string::npos);
    EXPECT_EQ(fe.errors[0].rfind("ｴﾗｰ", 0), 0u);
    // The command can run again.
    EXPECT_NE(app.CommandTable().Find("BAD"), nullptr);
  }
}

TEST_F(ProtocolTest, GroupRemovalEndsAndReleasesEveryCommandOfTheGroup) {
  AddTwoCorner("A", true);
  AddTwoCorner("B", true);
  ProbeCommands other(app_, "mOther");
  other.Add("C", {});
  drv_.Exec("A");
  EXPECT_EQ(app_.CommandTable().Remove("mTest", ""), 2);
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_EQ(probe_.log, (Log{"A Begin", "A start/-", "A End", "A release/-", "B release/-"}));
  EXPECT_EQ(app_.CommandTable().Names(), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(other.log.empty());
  EXPECT_EQ(drv_.Exec("A"), ExecStatus::kUnknownCommand);
  // An ordinary run never sends the release state.
  other.log.clear();
  drv_.Exec("C");
  EXPECT_EQ(other.log, (Log{"C start/-"}));
}

TEST_F(ProtocolTest, RemovalFromInsideTheRunningHandlerIsSafe) {
  probe_.Add("SELF", {{kStateStart, ArmPoint("点を指示", 0, kModePlainPoint, 0)},
                      {0, [this](std::int16_t& state, const EngineInput&) {
                         app_.CommandTable().Remove("mTest");
                         state = 1;  // ignored: the command is gone
                       }}});
  drv_.Exec("SELF");
  drv_.Point(1, 1);
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_EQ(probe_.log, (Log{"SELF start/-", "SELF 0/point", "SELF release/-"}));
  EXPECT_EQ(app_.CommandTable().Find("SELF"), nullptr);
}

TEST_F(ProtocolTest, ShutdownReleasesAllCommandsOnce) {
  AddTwoCorner("A", true);
  ProbeCommands other(app_, "mOther");
  other.Add("C", {});
  drv_.Exec("A");
  app_.Shutdown();
  app_.Shutdown();
  EXPECT_EQ(probe_.log, (Log{"A Begin", "A start/-", "A End", "A release/-"}));
  EXPECT_EQ(other.log, (Log{"C release/-"}));
  EXPECT_EQ(drv_.Exec("C"), ExecStatus::kRefused);
}

TEST_F(ProtocolTest, BadInputLeavesTheEngineAsItWas) {
  AddTwoCorner();
  // Events with no command running are ignored.
  EXPECT_EQ(drv_.Point(1, 1), InputStatus::kIgnored);
  EXPECT_EQ(drv_.Cancel(), InputStatus::kIgnored);
  EXPECT_EQ(drv_.Field(100, "3"), InputStatus::kIgnored);
  app_.CancelInput();  // nothing armed: harmless
  EXPECT_TRUE(fe_.errors.empty());

  drv_.Exec("TWO");
  // An unknown name: a clear error, nothing runs, the running command stays.
  EXPECT_EQ(drv_.Exec("NOSUCH"), ExecStatus::kUnknownCommand);
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_NE(fe_.errors[0].find("NOSUCH"), std::string::npos);
  EXPECT_EQ(drv_.Running(), "TWO");
  EXPECT_EQ(drv_.Step(), 0);
  // Names are exact.
  EXPECT_EQ(drv_.Exec("two"), ExecStatus::kUnknownCommand);
  // Registering a name twice, or an empty name, fails.
  EXPECT_THROW(app_.CommandTable().Add("TWO", "other"), std::invalid_argument);
  EXPECT_THROW(app_.CommandTable().Add("", "other"), std::invalid_argument);
  EXPECT_EQ(app_.CommandTable().Names(), (std::vector<std::string>{"TWO"}));
}

TEST_F(ProtocolTest, RunawayNestingIsRefused) {
  int depth = 0;
  EngineCommand& cmd = app_.CommandTable().Add("REC", "g");
  cmd.OnProc([&](std::int16_t& state, const EngineInput&) {
    if (state != kStateStart) return;
    ++depth;
    app_.SetInputMode(kModePlainPoint, nullptr, 0);
    app_.ExecCommand("REC");
    state = 0;
  });
  drv_.Exec("REC");
  EXPECT_EQ(depth, EngineApp::kMaxNesting);
  EXPECT_FALSE(fe_.errors.empty());
}

// Whatever a command changes in its steps and in the commands it runs nested becomes one undo
// step when it ends, however it ends; an edit after it is a step of its own.
TEST_F(ProtocolTest, ACommandsChangesAreOneUndoStepWhenItEnds) {
  EngineDocument* doc = nullptr;
  auto add_line = [&doc](double y) {
    EngineElement line;
    line.Define(0, y, 10, y);
    doc->AddElement(line, MakeAttributes(0, 1, 1, 1));
  };
  probe_.Add("INNER", {{kStateStart, [&](std::int16_t& state, const EngineInput&) {
                          add_line(1);
                          state = kStateFinish;
                        }}});
  probe_.Add("OTHER", {{kStateStart, Return(kStateFinish)}});
  // "DRAW": a line at the start; on the first point one more and INNER nested; on the second
  // point one more, then it finishes (button 5 there: a line, then a failure).
  probe_.Add("DRAW", {{kStateStart,
                       [&](std::int16_t& state, const EngineInput& in) {
                         add_line(0);
                         ArmPoint("点を指示", 0)(state, in);
                       }},
                      {0,
                       [&](std::int16_t& state, const EngineInput& in) {
                         if (in.EventCode() != kEventPoint) return;
                         add_line(2);
                         app_.ExecCommand("INNER");
                         state = 1;
                       }},
                      {1, [&](std::int16_t& state, const EngineInput& in) {
                         if (in.EventCode() == kEventCancel) {
                           state = kStateFinish;
                           return;
                         }
                         add_line(3);
                         if (in.EventCode() == 5) throw std::runtime_error("step failed");
                         if (in.EventCode() == kEventPoint) state = kStateFinish;
                       }}});
  struct Case {
    const char* how;
    std::function<void()> end;
    std::int32_t lines;
  };
  const Case kCases[] = {
      {"finished", [this] { drv_.Point(2, 2); }, 4},
      {"Esc", [this] { drv_.Cancel(); }, 3},
      {"another command", [this] { drv_.Exec("OTHER"); }, 3},
      {"failure", [this] { drv_.Button(5); }, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    doc = &app_.AddDocument(std::make_unique<EngineDocument>());
    drv_.Exec("DRAW");
    drv_.Point(1, 1);
    drv_.SetStrict(false);
    c.end();
    drv_.SetStrict(true);
    EXPECT_EQ(drv_.Running(), "");
    ASSERT_EQ(doc->LiveElementCount(), c.lines);
    add_line(100);
    doc->CommitEdit();
    EXPECT_EQ(doc->Undo().success, 1);
    EXPECT_EQ(doc->LiveElementCount(), c.lines) << "only the later edit goes";
    EXPECT_EQ(doc->Undo().success, 1);
    EXPECT_EQ(doc->LiveElementCount(), 0) << "then the command's changes, all of them";
    EXPECT_EQ(doc->Undo().success, 0);
    EXPECT_EQ(doc->Redo().success, 1);
    EXPECT_EQ(doc->LiveElementCount(), c.lines);
    EXPECT_EQ(doc->Redo().success, 1);
    EXPECT_EQ(doc->LiveElementCount(), c.lines + 1);
  }
}

// The detail line below a failed callback's box: Japanese for what the engine itself throws.
TEST(FailureDetailTest, NamesMemoryAndListFaultsInJapanese) {
  EXPECT_EQ(FailureDetail(std::bad_alloc()), "ﾒﾓﾘが足りません");
  EngineLongList list;
  try {
    list.SetItem(-1, 0);
    FAIL() << "a negative index is refused";
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(FailureDetail(e), "詳細: ﾘｽﾄの番号が範囲外です (-1)");
  }
}

}  // namespace
}  // namespace zelvart::engine::testing
