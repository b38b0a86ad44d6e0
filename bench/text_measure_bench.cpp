// Text measurement cost against the text's shape: 400 KB without a space must cost at most twice
// what 400 KB of ordinary words costs (wrapped at a conversation row's width), so that no text a
// peer sends can hold up the loop for long.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/text_image.h"
#include "run_times.h"

namespace qv {
namespace {

constexpr size_t kBytes = 400 * 1024;

std::string words() {
  static const char* const kWords[] = {"hello ", "there ",  "how ", "are ",  "you ",   "doing ",   "today? ",
                                       "fine ",  "thanks ", "and ", "what ", "about ", "tomorrow "};
  std::string s;
  for (size_t i = 0; s.size() < kBytes; ++i) s += kWords[(i * 7) % 13];
  s.resize(kBytes);
  return s;
}

void measure(benchmark::State& state, const std::string& text) {
  TextLayoutSpec spec;
  spec.text = text;
  spec.size = 14;
  spec.wrapWidth = 230;
  for (auto _ : state) benchmark::DoNotOptimize(measureText(spec));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_MeasureWords(benchmark::State& state) {
  measure(state, words());
}
void BM_MeasureUnbroken(benchmark::State& state) {
  measure(state, std::string(kBytes, 'B'));
}
BENCHMARK(BM_MeasureWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureUnbroken)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    double r = times.ratio("BM_MeasureUnbroken", "BM_MeasureWords");
    return qv::bench::withinLimit("unbroken / words", r, 2.0) ? 0 : 1;
  });
}
