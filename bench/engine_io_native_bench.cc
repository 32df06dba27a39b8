// Native drawing format speed: save and open of the 2 000-plate drawing (about 250 000
// elements once polylines and blocks are exploded), in memory and through files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/io/drawing_files.h"
#include "engine/io/dxf_import.h"
#include "engine/io/native_format.h"
#include "platform/files.h"

namespace {

using zelvart::engine::EngineDocument;

// The drawing of engine_io_dxf_bench (same generated DXF), read once.
const EngineDocument& Drawing() {
  // The initialiser runs on the first call and later callers share the same const drawing, so
  // generating and importing it stays outside the timed loops.
  static const EngineDocument doc = [] {
    std::string path;
    if (const char* env = std::getenv("ZELVART_BENCH_DXF")) path = env;
    if (path.empty()) {
      path = zelvart::platform::JoinPath(zelvart::platform::TempFolder(),
                                         "zelvart-bench-plates-2000.dxf");
      // A file left by an earlier run is used as it is; the script runs only when none is there.
      if (!zelvart::platform::FileExists(path)) {
        std::string script = zelvart::platform::JoinPath(zelvart::platform::FolderOf(__FILE__),
                                                         "engine_io_gen_dxf.py");
        std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2000";
        if (std::system(command.c_str()) != 0) return EngineDocument();
      }
    }
    EngineDocument d;
    // A file that cannot be read counts as empty text, and the import's report is not consulted:
    // the elements counter of the write benchmark shows what was loaded.
    zelvart::engine::io::ImportDxf(zelvart::platform::ReadFile(path).value_or(""), d);
    return d;
  }();
  return doc;
}

void BM_NativeWrite(benchmark::State& state) {
  const EngineDocument& doc = Drawing();
  // Declared outside the loop because the text is gone at the end of each pass; the last size
  // stands for all of them, as the drawing does not change.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = zelvart::engine::io::WriteNative(doc);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["elements"] = doc.LiveElementCount();
}
BENCHMARK(BM_NativeWrite)->Unit(benchmark::kMillisecond);

void BM_NativeRead(benchmark::State& state) {
  // Written once ahead of the loop, so the time covers the reading and the document it fills, not
  // the writing.
  const std::string text = zelvart::engine::io::WriteNative(Drawing());
  for (auto _ : state) {
    EngineDocument doc;
    auto report = zelvart::engine::io::ReadNative(text, doc);
    benchmark::DoNotOptimize(report.ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NativeRead)->Unit(benchmark::kMillisecond);

// SaveAs(path) + "%CreateZRW_" of the saved file: what a user waits for.
void BM_NativeSaveAndOpenFile(benchmark::State& state) {
  // A copy, so nothing the save does to its document can reach the drawing the other benchmarks
  // share.
  EngineDocument doc = Drawing();
  const std::string path =
      zelvart::platform::JoinPath(zelvart::platform::TempFolder(), "zelvart-bench-native.zrw");
  for (auto _ : state) {
    // Every pass saves to the same path, so later ones meet the file of the pass before. The
    // opened drawing is released within the pass, which is timed too.
    auto saved = zelvart::engine::io::SaveDrawing(doc, path);
    auto opened = zelvart::engine::io::OpenDrawing(path);
    if (!saved.ok || !opened.ok()) state.SkipWithError("save or open failed");
    benchmark::DoNotOptimize(opened.document.get());
  }
  zelvart::platform::DeleteFile(path);
}
BENCHMARK(BM_NativeSaveAndOpenFile)->Unit(benchmark::kMillisecond);

}  // namespace
