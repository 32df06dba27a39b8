// Timers and the manual loop: time order, coalescing, no re-entry, hold while modal, pumps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two timers and a button whose events are written to the shared log. The tests below read that
// log with Take(), and each timer entry carries the loop's time, as in "Timer Fast @200".
class TimerForm : public Form {
 public:
  explicit TimerForm(App& app) : Form(app, "TimerForm") {
    // The member initializers below run before this body, so Controls() already holds Fast, Slow
    // and Command1 here.
    for (Control* c : Controls()) Wire(*c, SharedLog());
  }
  Timer& Fast = Add<Timer>("Fast");
  Timer& Slow = Add<Timer>("Slow");
  Button& Command1 = Add<Button>("Command1");
};

class LoopTest : public UiTest {
 protected:
  // Shows the form at time 0 and sets both intervals; an interval of 0 leaves that timer stopped.
  // Take() comes last to discard the load and focus entries, so a test sees just what follows.
  TimerForm& Started(int fast_ms, int slow_ms) {
    TimerForm& f = app.Get<TimerForm>();
    f.Show();
    f.Fast.SetInterval(fast_ms);
    f.Slow.SetInterval(slow_ms);
    Take();
    return f;
  }
};

TEST_F(LoopTest, DueTicksRunInTimeOrder) {
  Started(200, 300);
  loop.Advance(600);
  // Both timers are due at 600, and Fast is expected first.
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @200", "Timer Slow @300", "Timer Fast @400",
                                  "Timer Fast @600", "Timer Slow @600"));
  EXPECT_EQ(loop.NowMs(), 600);
}

TEST_F(LoopTest, TicksCoalesceWhileTheThreadIsBusy) {
  TimerForm& f = Started(200, 0);
  // Five periods of 200 pass here, but the pump yields one tick, stamped with the time it runs
  // (1000) and not the time it first fell due (200).
  loop.Elapse(1000);  // a long run that does not let events run
  EXPECT_THAT(Take(), IsEmpty());
  loop.Pump();
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @1000"));
  // The next period counts from the late tick: 1000 + 200.
  EXPECT_EQ(loop.DueAt(f.Fast), 1200);
  loop.Advance(200);
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @1200"));
}

TEST_F(LoopTest, ATimerNeverReentersItsOwnHandler) {
  TimerForm& f = Started(200, 300);
  int fast_runs = 0;
  // This handler takes the place of the logging one, so no "Timer Fast" entry is expected.
  f.Fast.OnTimer([&] {
    ++fast_runs;
    log().push_back("Fast begins @" + std::to_string(loop.NowMs()));
    // Just the first run moves the clock, from 200 to 700. A second run doing the same would push
    // it on to 1200, beyond the 700 the test advances to.
    if (fast_runs == 1) {
      loop.Elapse(500);
      loop.Pump();  // the handler lets events run: Slow ticks, Fast does not
    }
    log().push_back("Fast ends");
  });
  loop.Advance(700);
  // Slow, due since 300, ticks inside Fast's handler. Fast, due again since 400, has to wait until
  // that handler returns, and then ticks once at 700.
  EXPECT_THAT(Take(), ElementsAre("Fast begins @200", "Timer Slow @700", "Fast ends",
                                  "Fast begins @700", "Fast ends"));
}

TEST_F(LoopTest, NoTickWhileAMessageBoxIsOpen) {
  TimerForm& f = Started(200, 300);
  f.Command1.OnClick([&] { app.MsgBox("集計完了!!\r\r\r", Buttons::kOk, "確認"); });
  // The callback runs while the box is open. Advancing there makes both timers due several times,
  // yet the log stays empty even after the box has closed, until the loop is pumped.
  boxes.Expect("確認", "集計完了!!", Answer::kOk, [&] {
    EXPECT_EQ(app.ModalDepth(), 1);
    loop.Advance(1000);
  });
  f.Command1.UserClick();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(boxes.Log().size(), 1u);
  EXPECT_EQ(loop.NowMs(), 1000);
  loop.Pump();  // held ticks fire once each afterwards
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @1000", "Timer Slow @1000"));
}

TEST_F(LoopTest, AModalFormsOwnTimerTicksOthersAreHeld) {
  Started(200, 0);
  // The script is registered by form name before the form is loaded. It has to unload the form, or
  // ShowModal() fails as in the next test.
  loop.OnModal("FormA", [&](Form& form) {
    loop.Advance(250);
    form.Unload();
  });
  FormA& a = app.Get<FormA>();
  a.Timer1.SetInterval(100);
  a.ShowModal();
  // The Command1 that loses the focus is TimerForm's. Fast falls due at 200 but is held while
  // FormA is modal, so it ticks once at 250, in the pump after the form has closed.
  EXPECT_THAT(Take(), ElementsAre("Load FormA", "LostFocus Command1", "Activate FormA",
                                  "GotFocus Text1", "Timer Timer1 @100", "Timer Timer1 @200",
                                  "QueryUnload FormA 1", "Unload FormA"));
  EXPECT_EQ(app.ModalDepth(), 0);
  loop.Pump();
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @250"));
}

TEST_F(LoopTest, AModalFormTheScriptLeavesOpenFailsInsteadOfHanging) {
  FormA& a = app.Get<FormA>();
  // No OnModal script is set, so nothing could close the form. The exception must also undo the
  // modal state, which the next two checks confirm.
  EXPECT_THROW(a.ShowModal(), std::logic_error);
  EXPECT_EQ(app.ModalDepth(), 0);
  EXPECT_FALSE(a.IsModal());
}

struct StopCase {
  const char* name;
  std::function<bool(TimerForm&)> act;  // returns the setter's result
  bool result;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from LoopTest.
class TimerStopTest : public LoopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TimerStopTest, StoppedTimersDoNotTick) {
  TimerForm& f = Started(200, 0);
  EXPECT_EQ(GetParam().act(f), GetParam().result);
  loop.Advance(1000);
  EXPECT_THAT(Take(), IsEmpty());
  // A timer with no tick scheduled reports -1.
  EXPECT_EQ(loop.DueAt(f.Fast), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerStopTest,
    ::testing::Values(StopCase{"IntervalZero", [](TimerForm& f) { return f.Fast.SetInterval(0); },
                               true},
                      StopCase{"Disabled",
                               [](TimerForm& f) {
                                 f.Fast.SetEnabled(false);
                                 return true;
                               },
                               true},
                      StopCase{"NegativeIntervalRefusedAfterStop",
                               [](TimerForm& f) {
                                 // Stopped first so that the shared no-tick check applies; the
                                 // false result is what shows the refusal.
                                 f.Fast.SetInterval(0);
                                 return f.Fast.SetInterval(-5);
                               },
                               false},
                      StopCase{"FormUnloaded", [](TimerForm& f) { return f.Unload(); }, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(LoopTest, RestartingATimerCountsFromNow) {
  TimerForm& f = Started(200, 0);
  loop.Advance(150);
  f.Fast.SetEnabled(false);
  // Switching on again at 150 starts a full new period, so the tick comes at 150 + 200 = 350 and
  // not at 200.
  f.Fast.SetEnabled(true);
  loop.Advance(200);
  EXPECT_THAT(Take(), ElementsAre("Timer Fast @350"));
}

TEST_F(LoopTest, PumpRunsUserActionsQueuedForIt) {
  TimerForm& f = Started(0, 0);
  loop.AtNextPump([&] { f.Command1.UserClick(); });
  loop.Post([&] { log().push_back("posted"); });
  loop.Advance(10);  // idle: posted events run, pump-only actions wait
  EXPECT_THAT(Take(), ElementsAre("posted"));
  loop.Pump();
  EXPECT_THAT(Take(), ElementsAre("Click Command1"));  // Command1 had the focus since Show
}

}  // namespace
}  // namespace zelvart::ui::testing
