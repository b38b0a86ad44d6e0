// Costs of loadImage, the call every row makes while it is drawn: a cached picture (one
// file-existence test, no request), and a missing picture already asked for, with many pairs in
// the queue (the once-per-run check must not grow with the queue).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "app/frame/image_queue.h"
#include "platform/system/files.h"
#include "support/app_harness.h"

namespace qv {
namespace {

void BM_LoadImageCached(benchmark::State& state) {
  test::AppHarness h;
  (void)files::write(h.directories().pathFor("u1_thumb.jpg", BaseDir::Caches), "jpeg");
  for (auto _ : state) benchmark::DoNotOptimize(app::loadImage(h.frame(), "u1", "thumb"));
}
BENCHMARK(BM_LoadImageCached);

void BM_LoadImageAlreadyQueued(benchmark::State& state) {
  test::AppHarness h;
  h.signIn();
  const int queued = static_cast<int>(state.range(0));
  for (int i = 0; i < queued; ++i) app::loadImage(h.frame(), "q" + std::to_string(i), "thumb");
  const std::string id = "q" + std::to_string(queued / 2);
  for (auto _ : state) benchmark::DoNotOptimize(app::loadImage(h.frame(), id, "thumb"));
  state.counters["requests"] = h.http().count();
}
BENCHMARK(BM_LoadImageAlreadyQueued)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
