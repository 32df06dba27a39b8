// DXF speed on a generated drawing of 2 000 plates (about 200 000 entities): parsing alone,
// parsing plus building the drawing, and writing the drawing back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/io/dxf_import.h"
#include "engine/io/dxf_reader.h"
#include "engine/io/dxf_writer.h"
#include "platform/files.h"

namespace {

// The DXF text: the file named by ZELVART_BENCH_DXF, else one generated next to the temporary
// folder by engine_io_gen_dxf.py (the side-by-side script passes the same file).
const std::string& DxfText() {
  static const std::string text = [] {
    std::string path;
    if (const char* env = std::getenv("ZELVART_BENCH_DXF")) path = env;
    if (path.empty()) {
      path = zelvart::platform::JoinPath(zelvart::platform::TempFolder(),
                                         "zelvart-bench-plates-2000.dxf");
      if (!zelvart::platform::FileExists(path)) {
        std::string script = zelvart::platform::JoinPath(zelvart::platform::FolderOf(__FILE__),
                                                         "engine_io_gen_dxf.py");
        std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2000";
        if (std::system(command.c_str()) != 0) return std::string();
      }
    }
    return zelvart::platform::ReadFile(path).value_or(std::string());
  }();
  return text;
}

void BM_ParseDxf(benchmark::State& state) {
  const std::string& text = DxfText();
  if (text.empty()) {
    state.SkipWithError("no DXF text (set ZELVART_BENCH_DXF or install python3)");
    return;
  }
  std::size_t elements = 0;
  for (auto _ : state) {
    zelvart::engine::io::DxfDrawing drawing;
    auto report = zelvart::engine::io::ParseDxf(text, drawing);
    elements = drawing.elements.size();
    benchmark::DoNotOptimize(report.ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_ParseDxf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImportDxf(benchmark::State& state) {
  const std::string& text = DxfText();
  if (text.empty()) {
    state.SkipWithError("no DXF text (set ZELVART_BENCH_DXF or install python3)");
    return;
  }
  for (auto _ : state) {
    zelvart::engine::EngineDocument doc;
    auto report = zelvart::engine::io::ImportDxf(text, doc);
    benchmark::DoNotOptimize(report.ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A small file whose blocks nest ten deep, ten inserts a level (10^10 lines if expanded in
// full), padded with plain lines to about 29 KB: the expansion stops at the file's budget.
void BM_ImportExplodingBlocks(benchmark::State& state) {
  std::string text =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nENDBLK\n";
  for (int level = 1; level <= 10; ++level) {
    text += "0\nBLOCK\n2\nL" + std::to_string(level) + "\n";
    for (int i = 0; i < 10; ++i) {
      text += "0\nINSERT\n8\n0\n2\nL" + std::to_string(level - 1) + "\n10\n" +
              std::to_string(2 * i) + "\n20\n0\n";
    }
    text += "0\nENDBLK\n";
  }
  text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nL10\n10\n0\n20\n0\n";
  for (int k = 0; text.size() < 29000; ++k) {
    text += "0\nLINE\n8\n0\n10\n" + std::to_string(k) + "\n20\n0\n11\n" + std::to_string(k) +
            "\n21\n5\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  std::int32_t elements = 0;
  for (auto _ : state) {
    zelvart::engine::EngineDocument doc;
    auto report = zelvart::engine::io::ImportDxf(text, doc);
    elements = doc.LiveElementCount();
    benchmark::DoNotOptimize(report.ok);
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_ImportExplodingBlocks)->Unit(benchmark::kMillisecond);

// SaveAs type 3 of the imported drawing, in memory.
void BM_WriteDxf(benchmark::State& state) {
  const std::string& text = DxfText();
  zelvart::engine::EngineDocument doc;
  if (text.empty() || !zelvart::engine::io::ImportDxf(text, doc).ok) {
    state.SkipWithError("no DXF text (set ZELVART_BENCH_DXF or install python3)");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = zelvart::engine::io::WriteDxf(doc);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["elements"] = doc.LiveElementCount();
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

}  // namespace
