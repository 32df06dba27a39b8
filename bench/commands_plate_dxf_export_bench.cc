// The per-plate DXF export of generated drawings of 200 and 2 000 plates in one run, beside the
// per-plate set-up alone (new drawing, DXF save, native save, close) for as many plates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/class_user_cad.h"
#include "engine/headless/headless_front_end.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "output/plate_dxf_export.h"
#include "plate_drawing_generator.h"
#include "platform/files.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {
namespace {

struct Session {
  Session() {
    Globals().EngineRoot = &engine;
    Globals().Forms = &app;
    folder = (std::filesystem::temp_directory_path() / "zelvart-plate-dxf-bench").string();
    std::filesystem::remove_all(folder);
    platform::CreateFolders(folder);
    Globals().SaveFolder = folder;
  }
  ~Session() {
    ResetGlobals();
    std::filesystem::remove_all(folder);
  }
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes{/*strict=*/false};
  ui::ScriptedFileDialogs dialogs{/*strict=*/false};
  ui::App app{loop, boxes, dialogs};
  engine::HeadlessFrontEnd front_end;
  engine::EngineApp engine{&front_end};
  ClassUserCAD cad{engine};
  std::string folder;
};

struct Tallied {
  GeneratedDrawing drawing;
  TallyResult tally;
};

const Tallied& TalliedDrawing(Session& s, int plates) {
  static std::map<int, std::unique_ptr<Tallied>> cache;
  std::unique_ptr<Tallied>& t = cache[plates];
  if (!t) {
    t = std::make_unique<Tallied>();
    t->drawing = GeneratePlateDrawing(plates, 1, GeneratorOptions{.known_answers = true});
    std::vector<std::int32_t> ids = t->drawing.ids;
    TallyRequests requests;
    RunTally(&t->drawing.doc, ids, TestSettings(), s.app, nullptr, t->tally, requests);
  }
  return *t;
}

void BM_ExportPlates(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  engine::EngineDocument& doc =
      s.engine.AddDocument(std::make_unique<engine::EngineDocument>(t.drawing.doc));
  PlateDxfSettings settings;
  settings.dxf_folder = s.folder;
  settings.use_outline_colour = true;
  settings.outline_colour = kOutline;
  settings.use_cutout_colour = true;
  settings.cutout_colour = kCutout;
  std::size_t files = 0;
  for (auto _ : state) files = ExportPlatesAsDxf(doc, t.tally, settings).written.size();
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_ExportPlates)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine work every plate costs whatever it holds: an empty drawing made, saved twice and
// closed, as many times as the export of state.range(0) plates writes files.
void BM_PerPlateSetUpOnly(benchmark::State& state) {
  Session s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  std::int64_t files = 0;
  for (const PlateRecord& r : t.tally.PlateTable) files += QualifiesForPlateDxf(r) ? 1 : 0;
  const std::string temp = platform::JoinPath(s.folder, "tmp.zrw");
  for (auto _ : state) {
    for (std::int64_t i = 0; i < files; ++i) {
      const std::string path = platform::JoinPath(s.folder, std::to_string(i) + ".DXF");
      Globals().CurrentDrawingPath = path;
      Globals().NewDrawingArg7 = 1.0;
      s.engine.ExecCommand("@DNEWZRW");
      engine::EngineDocument* doc = s.engine.ActiveDocument();
      std::string error;
      s.engine.SaveAsQuietly(*doc, path, 3, error);
      s.engine.SaveAsQuietly(*doc, temp, 0, error);
      platform::DeleteFile(temp);
      s.engine.CloseDocument(doc, false);
    }
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_PerPlateSetUpOnly)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zelvart::tally_testing
