#pragma once
// A console reporter that also keeps each benchmark's time, so that a benchmark program can
// print (and hold to a limit) the ratio of two of them after the runs. A benchmark is named by
// its function and, when it has any, its arguments ("BM_Frame/10000"); with repetitions the
// median counts.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
        const std::string& args = r.run_name.args;
        const std::string name = r.run_name.function_name + (args.empty() ? "" : "/" + args);
        times_[name] = r.GetAdjustedRealTime();
        for (const auto& [key, counter] : r.counters) counters_[name + "." + key] = counter.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // The benchmark's time, or nothing when it did not run.
  std::optional<double> time(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return std::nullopt;
    return it->second;
  }
  // A counter the benchmark set (its last run, or its median with repetitions).
  std::optional<double> counter(const std::string& name, const std::string& key) const {
    auto it = counters_.find(name + "." + key);
    if (it == counters_.end()) return std::nullopt;
    return it->second;
  }
  // a / (b * scaleB), or 0 when one of them did not run.
  double ratio(const std::string& a, const std::string& b, double scaleB = 1) const {
    auto ta = time(a), tb = time(b);
    if (!ta || !tb || *tb <= 0) return 0;
    return *ta / (*tb * scaleB);
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
};

// Prints a ratio the program holds to a limit; false when it is over. A ratio of 0 (one of its
// benchmarks did not run, e.g. under --benchmark_filter) is not printed and passes.
inline bool withinLimit(const char* what, double ratio, double limit) {
  if (ratio <= 0) return true;
  std::printf("%s: %.3f (at most %.1f)\n", what, ratio, limit);
  return ratio <= limit;
}

// The main of a benchmark program: a QGuiApplication on the offscreen platform, the benchmarks
// with a TimesReporter, then `check` on their times (its result is the exit code). `before`, when
// given, runs first and stops the program with 1 when it returns false.
inline int runBenchmarks(int argc, char** argv, const std::function<int(const TimesReporter&)>& check,
                         const std::function<bool()>& before = nullptr) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (before && !before()) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return check(reporter);
}

}  // namespace qv::bench
