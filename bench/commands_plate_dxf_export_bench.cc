// The per-plate DXF export of generated drawings of 200 and 2 000 plates in one run, beside the
// per-plate set-up alone (new drawing, DXF save, native save, close) for as many plates; each
// into an empty folder and over the files of the run before.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/class_user_cad.h"
#include "host/globals.h"
#include "output/plate_dxf_export.h"
#include "platform/files.h"
#include "tallied_drawing.h"

namespace zelvart::tally_testing {
namespace {

// The sheet benchmarks' session with the system's commands registered and a scratch folder.
struct ExportSession : Session {
  ExportSession() {
    folder = (std::filesystem::temp_directory_path() / "zelvart-plate-dxf-bench").string();
    std::filesystem::remove_all(folder);
    platform::CreateFolders(folder);
    Globals().SaveFolder = folder;
  }
  ~ExportSession() { std::filesystem::remove_all(folder); }
  ClassUserCAD cad{engine};
  std::string folder;
};

// With state.range(1) = 1 every run writes into an empty folder (a first export); with 0 it
// replaces the files of the run before (an export made again).
void EmptyTheFolderIfAsked(benchmark::State& state, const ExportSession& s) {
  if (state.range(1) == 0) return;
  state.PauseTiming();
  std::filesystem::remove_all(s.folder);
  platform::CreateFolders(s.folder);
  state.ResumeTiming();
}

void BM_ExportPlates(benchmark::State& state) {
  ExportSession s;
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
  for (auto _ : state) {
    files = ExportPlatesAsDxf(doc, t.result, settings).written.size();
    EmptyTheFolderIfAsked(state, s);
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_ExportPlates)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"plates", "fresh"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The engine work every plate costs whatever it holds: an empty drawing made, saved twice and
// closed, as many times as the export of state.range(0) plates writes files, and the saves made
// durable at the end as the export does.
void BM_PerPlateSetUpOnly(benchmark::State& state) {
  ExportSession s;
  const Tallied& t = TalliedDrawing(s, static_cast<int>(state.range(0)));
  std::int64_t files = 0;
  for (const PlateRecord& r : t.result.PlateTable) files += QualifiesForPlateDxf(r) ? 1 : 0;
  const std::string temp = platform::JoinPath(s.folder, "tmp.zrw");
  for (auto _ : state) {
    platform::WriteBatch batch;  // as the export stages its saves
    for (std::int64_t i = 0; i < files; ++i) {
      const std::string path = platform::JoinPath(s.folder, std::to_string(i) + ".DXF");
      Globals().CurrentDrawingPath = path;
      Globals().NewDrawingArg7 = 1.0;
      s.engine.ExecCommand("@DNEWZRW");
      engine::EngineDocument* doc = s.engine.ActiveDocument();
      std::string error;
      {
        platform::WriteBatch::Scope staged(batch);
        s.engine.SaveAsQuietly(*doc, path, 3, error);
        s.engine.SaveAsQuietly(*doc, temp, 0, error);
        platform::DeleteFile(temp);
      }
      s.engine.CloseDocument(doc, false);
    }
    batch.Commit();
    EmptyTheFolderIfAsked(state, s);
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_PerPlateSetUpOnly)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"plates", "fresh"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace zelvart::tally_testing
