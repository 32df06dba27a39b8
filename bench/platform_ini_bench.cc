// Measures reading one key from, and writing one key into, a settings file of 1000 keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/ini.h"

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 100;

// A folder holding a 1000-key settings file, removed at the end of the benchmark.
class IniFixture {
 public:
  IniFixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelvart-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(tmpl.data())) folder_ = made;
    path_ = folder_ + "/ZelvartPro.INI";
    zelvart::platform::IniFile ini;
    for (int s = 0; s < kSections; ++s) {
      for (int k = 0; k < kKeysPerSection; ++k) {
        ini.Set("Section" + std::to_string(s), "KeyWord_Form_Text" + std::to_string(k),
                "設定値ｶﾞｽ" + std::to_string(s * kKeysPerSection + k));
      }
    }
    ini.Save(path_);
  }
  ~IniFixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_, path_;
};

}  // namespace

// The last key of the last section: the whole file is scanned.
static void BM_IniReadLastKeyOf1000(benchmark::State& state) {
  IniFixture fx;
  for (auto _ : state) {
    std::string v = zelvart::platform::ReadIni(fx.path(), "Section9", "KeyWord_Form_Text99");
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_IniReadLastKeyOf1000);

// Replaces a key in place; includes the atomic rewrite (temporary file, fsync, rename).
static void BM_IniWriteKeyOf1000(benchmark::State& state) {
  IniFixture fx;
  int n = 0;
  for (auto _ : state) {
    bool ok = zelvart::platform::WriteIni(fx.path(), "Section5", "KeyWord_Form_Text50",
                                          std::to_string(++n));
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_IniWriteKeyOf1000);

// The in-memory part of a write (parse, set, serialize), without the disk.
static void BM_IniEditInMemory1000(benchmark::State& state) {
  IniFixture fx;
  const std::string bytes = zelvart::platform::ReadFile(fx.path()).value_or("");
  int n = 0;
  for (auto _ : state) {
    auto ini = zelvart::platform::IniFile::Parse(bytes);
    ini.Set("Section5", "KeyWord_Form_Text50", std::to_string(++n));
    std::string out = ini.Serialize();
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_IniEditInMemory1000);
