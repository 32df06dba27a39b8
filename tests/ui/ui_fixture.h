// Shared test fixture: a headless application (manual loop, strict scripted boxes and dialogs)
// and a small form whose controls log every event they raise.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::ui::testing {

using EventLog = std::vector<std::string>;

// Logs "<Event> <Name>" (with "(i)" for array elements) for every event of the control.
inline void Wire(Control& c, EventLog& log) {
  std::string name = c.Name();
  if (c.Index() >= 0) name += "(" + std::to_string(c.Index()) + ")";
  c.OnClick([&log, name] { log.push_back("Click " + name); });
  c.OnDblClick([&log, name] { log.push_back("DblClick " + name); });
  c.OnGotFocus([&log, name] { log.push_back("GotFocus " + name); });
  c.OnLostFocus([&log, name] { log.push_back("LostFocus " + name); });
  c.OnChange([&log, name] { log.push_back("Change " + name); });
  c.OnKeyPress(
      [&log, name](int& key) { log.push_back("KeyPress " + name + " " + std::to_string(key)); });
  if (auto* t = dynamic_cast<Timer*>(&c)) {
    t->OnTimer([&log, name, t] {
      log.push_back("Timer " + name + " @" + std::to_string(t->app().loop().NowMs()));
    });
  }
}

// A form with one control of most kinds; form events are logged as "<Event> <FormName>".
class LoggedForm : public Form {
 public:
  LoggedForm(App& app, std::string name, EventLog& log) : Form(app, std::move(name)), log_(log) {
    for (Control* c : Controls()) Wire(*c, log_);
    Option3.SetValue(true);  // design value: set before loading, raises nothing
    for (const char* item : {"上", "右", "下"}) Combo1.AddItem(item);
    Combo1.SetStyle(ComboBox::Style::kDropDownList);
    for (const char* item : {"a", "b", "c"}) List1.AddItem(item);
    for (const char* item : {"x", "y", "z"}) List2.AddItem(item);
    List2.SetMultiSelect(ListBox::MultiSelect::kExtended);
  }

  Frame& Frame1 = Add<Frame>("Frame1");
  TextBox& Text1 = Add<TextBox>("Text1");
  TextBox& Text2 = Add<TextBox>("Text2");
  Button& Command1 = Add<Button>("Command1");
  CheckBox& Check1 = Add<CheckBox>("Check1");
  OptionButton& Option1 = Add<OptionButton>("Option1");
  OptionButton& Option2 = Add<OptionButton>("Option2");
  OptionButton& Option3 = Add<OptionButton>("Option3", &Frame1);
  OptionButton& Option4 = Add<OptionButton>("Option4", &Frame1);
  TextBox& Text3 = Add<TextBox>("Text3", &Frame1);
  ComboBox& Combo1 = Add<ComboBox>("Combo1");
  ComboBox& Combo2 = Add<ComboBox>("Combo2");
  ListBox& List1 = Add<ListBox>("List1");
  ListBox& List2 = Add<ListBox>("List2");
  Label& Label1 = Add<Label>("Label1");
  ControlArray<Label> Label5 = AddArray<Label>("Label5", 4);
  Timer& Timer1 = Add<Timer>("Timer1");

  // What QueryUnload does: refuse these reasons, then run the hook.
  std::vector<CloseReason> refuse;
  std::function<void()> query_unload_hook;

 protected:
  void OnLoad() override { log_.push_back("Load " + Name()); }
  void OnActivate() override { log_.push_back("Activate " + Name()); }
  void OnQueryUnload(CloseReason reason, bool& cancel) override {
    log_.push_back("QueryUnload " + Name() + " " + std::to_string(static_cast<int>(reason)));
    for (CloseReason r : refuse) cancel = cancel || r == reason;
    if (query_unload_hook) query_unload_hook();
  }
  void OnUnload() override { log_.push_back("Unload " + Name()); }

 private:
  EventLog& log_;
};

// The process-wide log the test forms below write to (one test at a time).
inline EventLog& SharedLog() {
  static EventLog log;
  return log;
}

class FormA : public LoggedForm {
 public:
  explicit FormA(App& app) : LoggedForm(app, "FormA", SharedLog()) {}
};
class FormB : public LoggedForm {
 public:
  explicit FormB(App& app) : LoggedForm(app, "FormB", SharedLog()) {}
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() { SharedLog().clear(); }
  ~UiTest() override { SharedLog().clear(); }

  EventLog& log() { return SharedLog(); }
  // Log entries since the last call.
  EventLog Take() {
    EventLog out = std::move(SharedLog());
    SharedLog().clear();
    return out;
  }
  // A shown FormA with the log cleared.
  FormA& ShownA() {
    FormA& a = app.Get<FormA>();
    a.Show();
    Take();
    return a;
  }

  ManualLoop loop;
  ScriptedMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  App app{loop, boxes, dialogs};
};

}  // namespace zelvart::ui::testing
