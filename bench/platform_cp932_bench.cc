// Measures CP932 decoding and encoding of a settings-like mix of ASCII, kanji and half-width kana.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text.h"

namespace {

std::string SampleCp932(std::size_t size) {
  const std::string line =
      zelvart::platform::EncodeCp932(
          "KeyWord_Form_Text19=<>,鋼板ﾌﾟﾚｰﾄ PL-9 SS400 数量 12 ｶﾞｾｯﾄ 部材名：Ｇ１２")
          .bytes +
      "\r\n";
  // Whole lines only, so no two-byte character is cut at the end; the result may pass `size` by
  // less than one line. The line break keeps `line` non-empty, so the loop ends.
  std::string out;
  while (out.size() < size) out += line;
  return out;
}

}  // namespace

static void BM_DecodeCp932(benchmark::State& state) {
  const std::string bytes = SampleCp932(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = zelvart::platform::DecodeCp932(bytes);
    benchmark::DoNotOptimize(r.text.data());
  }
  // Counts the sample's real length, which can be a little over the argument.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeCp932)->Arg(1 << 10)->Arg(1 << 20);

static void BM_EncodeCp932(benchmark::State& state) {
  // Decoding the sample here, before the timed loop, leaves only the encoding measured.
  const std::string text =
      zelvart::platform::DecodeCp932(SampleCp932(static_cast<std::size_t>(state.range(0)))).text;
  for (auto _ : state) {
    auto r = zelvart::platform::EncodeCp932(text);
    benchmark::DoNotOptimize(r.bytes.data());
  }
  // The rate is in bytes of the decoded text going in, not of the CP932 coming out.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EncodeCp932)->Arg(1 << 20);
