// Speed of the forms model on a panel-sized form: name lookup, event-raising setters, ticks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace {

using namespace zelvart::ui;

// About as many controls as the command panel holds.
class BigForm : public Form {
 public:
  // Adds 251 controls and one timer. Numbering starts at 1 in each loop, so the names the
  // benchmarks use, such as Text2, Check14 and Label49, exist on the form.
  explicit BigForm(App& app) : Form(app, "ComMenu_Form") {
    for (int i = 1; i <= 60; ++i) Add<TextBox>("Text" + std::to_string(i));
    for (int i = 1; i <= 70; ++i) Add<Button>("Command" + std::to_string(i));
    for (int i = 1; i <= 35; ++i) Add<CheckBox>("Check" + std::to_string(i));
    for (int i = 1; i <= 26; ++i) Add<ComboBox>("Combo" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) Add<Label>("Label" + std::to_string(i));
    timer = &Add<Timer>("Timer1");
  }
  Timer* timer;
};

// Members are initialised in declaration order: loop, boxes and dialogs must precede app, which is
// built from them, and app must precede form, which it supplies. Destruction runs in reverse.
struct Fixture {
  ManualLoop loop;
  ScriptedMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  App app{loop, boxes, dialogs};
  BigForm& form = app.Get<BigForm>();
};

void BM_FindByName(benchmark::State& state) {
  Fixture f;
  // "combo7" differs in case from the control added as Combo7, and "Missing" matches none of the
  // names added, so the time reported averages five different kinds of lookup.
  const std::vector<std::string> names = {"Text2", "combo7", "Check14", "Label49", "Missing"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.form.Find(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_FindByName);

void BM_CheckBoxSetRaisesClick(benchmark::State& state) {
  Fixture f;
  f.form.Show();
  auto& box = f.form.Get<CheckBox>("Check14");
  int clicks = 0;
  box.OnClick([&] { ++clicks; });
  int v = 0;
  for (auto _ : state) {
    // v runs 1, 0, 1, 0, so no two calls in a row pass the same value.
    v = 1 - v;
    box.SetValue(v);
  }
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_CheckBoxSetRaisesClick);

void BM_TimerTicks(benchmark::State& state) {
  Fixture f;
  int ticks = 0;
  f.form.timer->OnTimer([&] { ++ticks; });
  f.form.timer->SetInterval(200);
  // The step equals the interval set above, so one iteration moves the clock by one full timer
  // period.
  for (auto _ : state) f.loop.Advance(200);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TimerTicks);

}  // namespace
