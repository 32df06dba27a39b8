// Speed of opening the keyword rules editor on drawings of 3 000 and 30 000 texts, a tenth of
// them distinct (part names, materials and thicknesses repeat across plates): the walk over the
// drawing's elements and the sorted list of its distinct texts dominate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/headless/headless_front_end.h"
#include "engine/io/native_format.h"
#include "engine/runtime/engine_app.h"
#include "engine/text_attributes.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "platform/files.h"
#include "rules/keyword_editor_form.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart {
namespace {

// Holds the combo boxes that the editor's link points at. The raw pointers in `all` come from
// references returned by Add, so the form has to outlive each link that copies the array.
class PanelBoxes : public ui::Form {
 public:
  explicit PanelBoxes(ui::App& app) : Form(app, "PanelBoxes") {
    for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
      all[k] = &Add<ui::ComboBox>(std::string(kKeywordSetComboNames[k]));
    }
  }
  std::array<ui::ComboBox*, kKeywordSetSize> all{};
};

void BM_OpenKeywordEditor(benchmark::State& state) {
  const int texts = static_cast<int>(state.range(0));
  // The text count is part of the folder name, so the 3000 and 30000 runs do not share files.
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("zelvart-bench-kw-" + std::to_string(texts)))
          .string();
  platform::CreateFolders(folder);
  platform::WriteFileKeepingOldBytes(folder + "/ZelvartPro.INI", "[InputData]\r\n");
  SetAppFolder(folder);
  const std::string drawing = folder + "/plan.zrw";
  // An empty drawing goes to disk first because the command below is given a file path; the texts
  // are then added to the active document in memory.
  platform::WriteFileKeepingOldBytes(drawing, engine::io::WriteNative(engine::EngineDocument()));

  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine(&front_end);
  engine.Startup();
  engine::EngineArgList args;
  args.SetItem(0, drawing);
  engine.ExecCommand("%CreateZRW_", &args);
  engine::EngineDocument& doc = *engine.ActiveDocument();
  const char* kinds[] = {"G", "SS400 PL-", "SPL-", "RIB "};
  // Lays the texts out 100 to a row: i = 250 lands at x = 50 * 50 = 2500, y = 2 * 30 = 60.
  for (int i = 0; i < texts; ++i) {
    engine::EngineTextAttributes attrs;
    attrs.SetHeight(5);
    attrs.SetX(i % 100 * 50.0);
    attrs.SetY(i / 100 * 30.0);
    engine::EngineElement el;
    // For 3000 texts the number repeats every 300, and 300 is a multiple of 4, so the prefix
    // repeats with it: i = 1 and i = 301 both give "SS400 PL-1", leaving 300 distinct texts. A
    // size whose tenth is not a multiple of 4 gives more, and one below 10 divides by zero.
    el.Define(attrs, std::string(kinds[i % 4]) + std::to_string(i % (texts / 10)), 1);
    doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
    if (i % 3 == 0) {  // lines between the texts, as plates have
      el.Define(i * 1.0, 0, i * 1.0, 10);
      doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
    }
  }
  Globals().EngineRoot = &engine;

  // Declared before app, which is built on all three, so they are destroyed after it.
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App app(loop, boxes, dialogs);
  Globals().Forms = &app;
  PanelBoxes& panel = app.Get<PanelBoxes>();
  for (int i = 0; i < 20; ++i) panel.all[0]->AddItem("SS" + std::to_string(i));

  std::size_t listed = 0;
  for (auto _ : state) {
    // Built anew on each pass because Open takes the link by move.
    KeywordEditorLink link;
    link.boxes = panel.all;
    KeyWord_Form& editor = KeyWord_Form::Open(app, std::move(link));
    listed = static_cast<std::size_t>(editor.List1.ListCount());
    // Closing the form and clearing the stored state stay outside the timing, so only the opening
    // is measured.
    state.PauseTiming();
    editor.Unload();
    ClearFormStateStore();
    state.ResumeTiming();
  }
  state.counters["distinct"] = static_cast<double>(listed);
  // Both globals point at locals of this function, so they are reset before those locals go out of
  // scope.
  Globals().Forms = nullptr;
  Globals().EngineRoot = nullptr;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenKeywordEditor)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvart
