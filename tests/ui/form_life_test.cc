// Form life: auto-instances, QueryUnload reasons, unload inside own events, owners, program
// end, the busy guard, modality and the control registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct CloseCase {
  const char* name;
  std::vector<CloseReason> refuse;
  bool by_user;  // the close box, else Unload in code
  bool closed;
  EventLog events;
};

class QueryUnloadTest : public UiTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(QueryUnloadTest, ReasonDecidesAndCancelKeepsTheForm) {
  const CloseCase& c = GetParam();
  FormA& a = ShownA();
  a.refuse = c.refuse;
  const bool closed = c.by_user ? a.UserClose() : a.Unload();
  EXPECT_EQ(closed, c.closed);
  EXPECT_EQ(a.IsLoaded(), !c.closed);
  EXPECT_EQ(app.Loaded<FormA>() == &a, !c.closed);
  EventLog events = Take();
  std::erase_if(events, [](const std::string& e) { return e.starts_with("LostFocus"); });
  EXPECT_EQ(events, c.events);
}

const std::vector<CloseReason> kAll = {CloseReason::kCloseBox, CloseReason::kCode,
                                       CloseReason::kSystem};

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryUnloadTest,
    ::testing::Values(
        CloseCase{
            "CloseBoxRefused", {CloseReason::kCloseBox}, true, false, {"QueryUnload FormA 0"}},
        CloseCase{"CodeUnloadPassesWhereTheCloseBoxIsRefused",
                  {CloseReason::kCloseBox},
                  false,
                  true,
                  {"QueryUnload FormA 1", "Unload FormA"}},
        CloseCase{"PanelRefusesEveryClose", kAll, false, false, {"QueryUnload FormA 1"}},
        CloseCase{"PanelRefusesTheCloseBox", kAll, true, false, {"QueryUnload FormA 0"}},
        CloseCase{"DialogCloseBox", {}, true, true, {"QueryUnload FormA 0", "Unload FormA"}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, GetLoadsOnceAndLoadsAfreshAfterUnload) {
  FormA& first = app.Get<FormA>();
  first.Show();
  first.Show();
  EXPECT_EQ(&app.Get<FormA>(), &first);
  first.Check1.SetValue(1);
  EXPECT_THAT(Take(),
              ElementsAre("Load FormA", "Activate FormA", "GotFocus Text1", "Click Check1"));
  EXPECT_TRUE(first.Unload());
  EXPECT_EQ(app.Loaded<FormA>(), nullptr);
  // The unloaded instance is inert: setters work and raise nothing.
  first.Check1.SetValue(0);
  FormA& second = app.Get<FormA>();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(second.Check1.Value(), 0);  // design values again
  EXPECT_TRUE(second.Option3.Value());
  EXPECT_FALSE(second.Visible());  // touched, not shown
  EXPECT_THAT(Take(), ElementsAre("QueryUnload FormA 1", "Unload FormA", "Load FormA"));
}

TEST_F(UiTest, UnloadInsideTheFormsOwnClickIsSafe) {
  FormA& a = ShownA();
  a.Command1.OnClick([&] {
    log().push_back("OK clicked");
    a.Unload();
    a.Text1.SetText("after unload");  // the handler goes on with a finished form
    log().push_back("handler ends");
  });
  a.Command1.UserClick();
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text1", "GotFocus Command1", "OK clicked",
                                  "QueryUnload FormA 1", "Unload FormA", "handler ends"));
  EXPECT_EQ(app.Focused(), nullptr);
  EXPECT_EQ(app.ActiveForm(), nullptr);
  FormA& again = app.Get<FormA>();  // a new top-level event may free the old instance
  again.Show();
  again.Command1.UserClick();
  EXPECT_EQ(again.Text1.Text(), "");
}

TEST_F(UiTest, UnloadFromInsideQueryUnloadIsIgnored) {
  FormA& a = ShownA();
  bool inner = true;
  a.query_unload_hook = [&] { inner = a.Unload(); };
  EXPECT_TRUE(a.Unload());
  EXPECT_FALSE(inner);
  EXPECT_THAT(Take(), ElementsAre("QueryUnload FormA 1", "Unload FormA"));
}

TEST_F(UiTest, ClosedProgressWindowIsReloadedHiddenWhenTouched) {
  // A caller keeps updating the window after the user closed it; its final unload still runs
  // QueryUnload.
  FormA& shown = ShownA();
  EXPECT_TRUE(shown.UserClose());
  app.Get<FormA>().Label1.SetCaption("処理中です! しばらくお待ちください ! (50%)");
  EXPECT_FALSE(app.Get<FormA>().Visible());
  EXPECT_TRUE(app.Get<FormA>().Unload());
  EXPECT_THAT(Take(), ElementsAre("QueryUnload FormA 0", "Unload FormA", "Load FormA",
                                  "QueryUnload FormA 1", "Unload FormA"));
}

TEST_F(UiTest, ClosingAnOwnedWindowActivatesItsOwner) {
  FormA& a = ShownA();
  FormB& b = app.Get<FormB>();
  b.SetOwner(WindowRef::Of(a));
  b.Show();
  Take();
  b.Unload();
  EXPECT_THAT(Take(), ElementsAre("QueryUnload FormB 1", "Unload FormB", "Activate FormA",
                                  "GotFocus Text1"));
  FormB& c = app.Get<FormB>();
  c.SetOwner(WindowRef::EngineWindow());
  c.Show();
  Take();
  c.UserClose();
  EXPECT_THAT(Take(), ElementsAre("QueryUnload FormB 0", "Unload FormB"));
  EXPECT_TRUE(app.EngineWindowActive());
  EXPECT_EQ(app.ActiveForm(), nullptr);
}

TEST_F(UiTest, ProgramEndRunsNoFurtherHandler) {
  FormA& a = ShownA();
  FormB& b = app.Get<FormB>();
  b.Timer1.SetInterval(200);
  bool after_pump = false;
  a.Command1.OnClick([&] {
    log().push_back("終了");
    app.EndProgram();
    loop.Pump();  // code that lets events run cannot continue
    after_pump = true;
  });
  a.Command1.UserClick();  // the entry point absorbs the end
  EXPECT_FALSE(after_pump);
  EXPECT_TRUE(app.Ended());
  a.Check1.UserClick();
  a.Check1.SetValue(1);
  b.Show();
  EXPECT_FALSE(a.Unload());
  loop.Advance(1000);
  EXPECT_THAT(Take(), ElementsAre("Load FormB", "LostFocus Text1", "GotFocus Command1", "終了"));
  EXPECT_THROW(app.MsgBox("x"), ProgramEnded);
  EXPECT_THROW(loop.Pump(), ProgramEnded);
  EXPECT_FALSE(a.Text2.SetFocus());
}

TEST_F(UiTest, ProgramEndInsideALongRunsPumpUnwindsTheRun) {
  // A long run outside any form event (an engine callback) lets events run; the user ends the
  // program meanwhile: the pump throws so the run stops.
  FormA& a = ShownA();
  a.Command1.OnClick([&] { app.EndProgram(); });
  loop.AtNextPump([&] { a.Command1.UserClick(); });
  EXPECT_THROW(loop.Pump(), ProgramEnded);
}

TEST_F(UiTest, BusyGuardDropsInputExceptToTheProgressWindow) {
  FormA& panel = ShownA();
  int runs = 0;
  panel.Command1.OnClick([&] {
    ++runs;
    App::BusyScope busy(app, "FormB");
    FormB& progress = app.Get<FormB>();
    progress.Show();
    loop.AtNextPump([&] {
      // The user clicks around the panel while the run lets events run.
      panel.Command1.UserClick();
      panel.Check1.UserClick();
      panel.UserClose();
      panel.UserActivate();
      app.UserActivateEngineWindow();
      progress.Check1.UserClick();  // the progress window itself takes input
      progress.UserClose();         // and its close box still acts
    });
    loop.Pump();
    log().push_back("run ends");
  });
  panel.Command1.UserClick();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(panel.Check1.Value(), 0);
  EXPECT_TRUE(panel.IsLoaded());
  EXPECT_FALSE(app.EngineWindowActive());
  EventLog events = Take();
  EXPECT_THAT(std::vector<std::string>(events.end() - 4, events.end()),
              ElementsAre("Click Check1", "QueryUnload FormB 0", "Unload FormB", "run ends"));
  EXPECT_FALSE(app.Busy());
  panel.Check1.UserClick();
  EXPECT_EQ(panel.Check1.Value(), 1);
}

// What the user asks for while runs live (the main window's 開く or close box) stops every live
// run, and a run begun before the request has run starts stopped. The request runs at the top
// level only: not in a run's pump, not in the handler that ended the runs, not in a box that
// handler shows (its loop lets events run), but once the handler has returned.
TEST_F(UiTest, ARequestStopsEveryRunAndWaitsForTheTopLevel) {
  FormA& panel = ShownA();
  std::vector<std::string> done;
  auto ask = [&] {
    app.StopBusyRun();
    app.AfterBusy([&] { done.push_back("request"); });
  };
  bool outer_stopped = false, inner_stopped = false, later_stopped = false;
  std::vector<std::string> seen;  // where the request had run by then
  auto note = [&](const char* where) {
    if (!done.empty()) seen.push_back(where);
  };
  panel.Command1.OnClick([&] {
    {
      App::BusyScope outer(app, "");
      {
        App::BusyScope inner(app, "");
        ask();
        inner_stopped = inner.StopRequested();
        loop.Pump();
        note("the inner run");
      }
      outer_stopped = outer.StopRequested();
      loop.Pump();
      note("the outer run");
    }
    {
      App::BusyScope later(app, "");
      later_stopped = later.StopRequested();
    }
    loop.Pump();
    note("the handler");
    boxes.Expect("警告", "", Answer::kOk, [&] {
      loop.Pump();
      note("the box");
    });
    app.MsgBox("x", Buttons::kOk, "警告");
  });
  panel.Command1.UserClick();
  EXPECT_TRUE(inner_stopped);
  EXPECT_TRUE(outer_stopped) << "the stop reached the innermost run only";
  EXPECT_TRUE(later_stopped);
  EXPECT_THAT(seen, IsEmpty()) << "the request ran at the wrong level";
  EXPECT_TRUE(done.empty());
  loop.Advance(0);
  EXPECT_THAT(done, ElementsAre("request"));
  // At the top level a request made without any run runs at the next turn of the loop, and a
  // run begun afterwards is not stopped.
  ask();
  loop.Advance(0);
  EXPECT_THAT(done, ElementsAre("request", "request"));
  App::BusyScope next(app, "");
  EXPECT_FALSE(next.StopRequested());
}

// A request made while a run lives in a handler is scheduled once the program is at its top
// level again, however the handler got there or ended: raised outside any event (a value set by
// a script), or ended by an exception that leaves the event.
TEST_F(UiTest, ARequestMadeInAHandlerRunsAtTheTopLevelHoweverTheHandlerEnds) {
  FormA& panel = ShownA();
  std::vector<std::string> done;
  auto ask_in_a_run = [&] {
    const App::BusyScope run(app, "");
    app.AfterBusy([&] { done.push_back("request"); });
  };
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a handler raised outside any event",
       [&] {
         panel.Check1.OnClick(ask_in_a_run);
         panel.Check1.SetValue(panel.Check1.Value() == 0 ? 1 : 0);
       }},
      {"an event that throws",
       [&] {
         panel.Command1.OnClick([&] {
           ask_in_a_run();
           throw std::runtime_error("handler failed");
         });
         EXPECT_THROW(panel.Command1.UserClick(), std::runtime_error);
       }},
      {"a handler that throws outside any event",
       [&] {
         panel.Check1.OnClick([&] {
           ask_in_a_run();
           throw std::runtime_error("handler failed");
         });
         EXPECT_THROW(panel.Check1.SetValue(panel.Check1.Value() == 0 ? 1 : 0), std::runtime_error);
       }},
  };
  for (const auto& [what, raise] : cases) {
    SCOPED_TRACE(what);
    done.clear();
    raise();
    EXPECT_TRUE(done.empty()) << "ran inside the handler";
    loop.Advance(0);
    EXPECT_THAT(done, ElementsAre("request"));
  }
}

// A modal form opened inside a run (a dialog of a run button's work) takes the user's input;
// the forms under it take none.
TEST_F(UiTest, AModalFormOpenedInsideARunTakesInput) {
  FormA& a = ShownA();
  const App::BusyScope run(app, "");
  loop.OnModal("FormB", [&](Form& b) {
    a.Check1.UserClick();
    static_cast<FormB&>(b).Check1.UserClick();
    b.Unload();
  });
  FormB& b = app.Get<FormB>();
  b.ShowModal();
  EXPECT_EQ(a.Check1.Value(), 0);
  EXPECT_EQ(b.Check1.Value(), 1);
  EXPECT_TRUE(b.IsUnloaded());
}

// An engine command's callback that lets events run is a run as a BusyScope is: the forms and
// the engine window (its menu's 上書き保存 would write a half-edited drawing) take no input,
// while a modal form it opens and the window of a run of its own do.
TEST_F(UiTest, AnEngineCallbackThatLetsEventsRunTakesInputOnlyInItsModalFormsAndRuns) {
  FormA& panel = ShownA();
  bool in_callback = true;
  app.SetCallbackProbe([&] { return in_callback; });
  bool engine_window_took = true;
  loop.AtNextPump([&] {
    engine_window_took = app.AcceptsUserInput(nullptr);
    panel.Check1.UserClick();
    panel.UserClose();
  });
  loop.Pump();
  int dialog_took = 0;
  loop.OnModal("FormB", [&](Form& b) {
    static_cast<FormB&>(b).Check1.UserClick();
    dialog_took = static_cast<FormB&>(b).Check1.Value();
    b.Unload();
  });
  app.Get<FormB>().ShowModal();
  int progress_took = 0;
  {
    const App::BusyScope run(app, "FormB");
    FormB& progress = app.Get<FormB>();
    progress.Show();
    loop.AtNextPump([&] { progress.Check1.UserClick(); });
    loop.Pump();
    progress_took = progress.Check1.Value();
  }
  in_callback = false;
  EXPECT_FALSE(engine_window_took);
  EXPECT_EQ(panel.Check1.Value(), 0);
  EXPECT_TRUE(panel.IsLoaded());
  EXPECT_EQ(dialog_took, 1);
  EXPECT_EQ(progress_took, 1);
  EXPECT_TRUE(app.AcceptsUserInput(nullptr));
  panel.Check1.UserClick();
  EXPECT_EQ(panel.Check1.Value(), 1);
}

// A request made while a box or a modal form is open at the top level (a script's, outside any
// event) runs once it has closed, not inside it.
TEST_F(UiTest, ARequestMadeInABoxOrModalFormRunsOnceItCloses) {
  std::vector<std::string> done;
  bool ran_inside = false;
  auto ask = [&] {
    app.AfterBusy([&] { done.push_back("request"); });
    loop.Pump();
    ran_inside = !done.empty();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a box",
       [&] {
         boxes.Expect("警告", "", Answer::kOk, ask);
         app.MsgBox("x", Buttons::kOk, "警告");
       }},
      {"a modal form",
       [&] {
         loop.OnModal("FormB", [&](Form& b) {
           ask();
           b.Unload();
         });
         app.Get<FormB>().ShowModal();
       }},
  };
  for (const auto& [what, open] : cases) {
    SCOPED_TRACE(what);
    done.clear();
    open();
    EXPECT_FALSE(ran_inside);
    loop.Advance(0);
    EXPECT_THAT(done, ElementsAre("request"));
  }
}

// A run held by an object (a progress window's) may end before a run begun inside it: the run
// that still lives keeps the program busy, takes the stop and decides what is exempt.
TEST_F(UiTest, ARunThatEndsBeforeOneBegunInsideItLeavesThatOneInCharge) {
  FormA& panel = ShownA();
  FormB& progress = app.Get<FormB>();
  progress.Show();
  std::optional<App::BusyScope> outer(std::in_place, app, "FormB");
  std::optional<App::BusyScope> inner(std::in_place, app, "");
  outer.reset();
  EXPECT_TRUE(app.Busy());
  EXPECT_FALSE(app.AcceptsUserInput(&progress));
  app.StopBusyRun();
  EXPECT_TRUE(inner->StopRequested());
  inner.reset();
  EXPECT_FALSE(app.Busy());
  EXPECT_TRUE(app.AcceptsUserInput(&panel));
}

TEST_F(UiTest, ModalWindowsTakeAllUserInput) {
  FormA& a = ShownA();
  boxes.Expect("確認", "", Answer::kYes, [&] {
    a.Check1.UserClick();  // dropped while the box is open
    a.UserClose();
  });
  EXPECT_EQ(app.MsgBox("次頁を印刷します!!", Buttons::kYesNo, "確認"), Answer::kYes);
  EXPECT_EQ(a.Check1.Value(), 0);
  EXPECT_TRUE(a.IsLoaded());

  loop.OnModal("FormB", [&](Form& b) {
    a.Check1.UserClick();  // another form: dropped
    static_cast<FormB&>(b).Check1.UserClick();
    static_cast<FormB&>(b).Command1.OnClick([&b] { b.Unload(); });
    static_cast<FormB&>(b).Command1.UserClick();
  });
  FormB& b = app.Get<FormB>();
  b.ShowModal();
  EXPECT_EQ(a.Check1.Value(), 0);
  EXPECT_TRUE(b.IsUnloaded());
  EXPECT_EQ(b.Check1.Value(), 1);
  a.Check1.UserClick();
  EXPECT_EQ(a.Check1.Value(), 1);
}

class BadForm : public Form {
 public:
  BadForm(App& app, int variant) : Form(app, "BadForm") {
    Frame& frame = Add<Frame>("Frame1");
    Label& label = Add<Label>("Label1");
    if (variant == 0) Add<Label>("label1");
    if (variant == 1) Add<Label>("Label2", &static_cast<Control&>(label));
    if (variant == 2) AddIndexed<Label>("Frame1", 0);
    (void)frame;
  }
};

TEST_F(UiTest, ControlRegistryByName) {
  FormA& a = ShownA();
  EXPECT_EQ(a.Find("TEXT1"), &a.Text1);
  EXPECT_EQ(a.Find("text1"), &a.Text1);
  EXPECT_EQ(a.Find("Label5"), nullptr);  // an array needs its index
  EXPECT_EQ(a.Find("Label5", 1), &a.Label5[1]);
  EXPECT_EQ(a.Find("Text99"), nullptr);
  EXPECT_EQ(a.FindAs<CheckBox>("Text1"), nullptr);
  try {
    a.Get<CheckBox>("Check99");
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_THAT(e.what(), HasSubstr("FormA"));
    EXPECT_THAT(e.what(), HasSubstr("Check99"));
  }
  std::vector<std::string> names;
  for (Control* c : a.Controls()) names.push_back(c->Name());
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 4),
              ElementsAre("Frame1", "Text1", "Text2", "Command1"));
  EXPECT_EQ(names.size(), 20u);
  for (int variant : {0, 1, 2}) {
    EXPECT_THROW(BadForm(app, variant), std::logic_error) << variant;
  }
  EXPECT_THROW(a.Add<Label>("Late"), std::logic_error);
  EXPECT_EQ(app.FindForm("forma"), &a);
}

struct Recorder : Binding {
  void FormLoaded(Form& f) override { events.push_back("loaded " + f.Name()); }
  void FormShown(Form& f, bool modal) override {
    events.push_back("shown " + f.Name() + (modal ? " modal" : ""));
  }
  void FormHidden(Form& f) override { events.push_back("hidden " + f.Name()); }
  void FormUnloaded(Form& f) override { events.push_back("unloaded " + f.Name()); }
  void FormChanged(Form& f, FormProperty) override { events.push_back("form " + f.Name()); }
  void ControlChanged(Control& c, ControlProperty p) override {
    events.push_back(c.Name() + " " + std::to_string(static_cast<int>(p)));
  }
  void FocusChanged(Control* c) override {
    events.push_back("focus " + (c != nullptr ? c->Name() : std::string("-")));
  }
  void ProgramEnded() override { events.push_back("ended"); }
  std::vector<std::string> events;
};

TEST_F(UiTest, BindingMirrorsChangesButNotDesignValues) {
  Recorder rec;
  app.SetBinding(&rec);
  FormA& a = app.Get<FormA>();  // the constructor's design values are not reported
  a.Show();
  a.Text2.SetText("x");
  a.Text2.SetText("x");
  a.SetCaption(" 部品ﾘｽﾄの印刷");
  a.Unload();
  app.EndProgram();
  a.Text2.SetText("y");
  const std::string text = std::to_string(static_cast<int>(ControlProperty::kText));
  const std::string sel = std::to_string(static_cast<int>(ControlProperty::kSelection));
  EXPECT_THAT(rec.events, ElementsAre("loaded FormA", "shown FormA", "focus Text1", "Text2 " + text,
                                      "Text2 " + sel, "form FormA", "focus -", "hidden FormA",
                                      "unloaded FormA", "ended"));
  app.SetBinding(nullptr);
}

}  // namespace
}  // namespace zelvart::ui::testing
