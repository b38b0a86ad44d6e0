// The client's start up to its first frame, against the smallest Qt program that shows, draws and
// writes a window of the same size (minimal_qt_window, built beside it). Both run offscreen as
// whole processes, each repetition a fresh process, the two interleaved; the client starts with a
// stored browser user agent and no service, so its first screen makes no web view. Its first frame
// may cost at most 1.5x the minimal program's, and its peak memory at most 1.5x. The shared
// libraries each maps by its first frame (and exit) are counted and reported beside.
//
//   startup_bench [--program PATH] [benchmark flags]   (PATH: another build of the client)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run_times.h"

namespace {

std::string gProgram = QV_CLIENT_PROGRAM;
std::string gWorkDir;

struct ChildRun {
  double seconds = 0;
  double peakMB = 0;
  int status = -1;
};

// The children are started by a small launcher process forked before this program grew (before
// Qt and the benchmarks were set up): a child's peak memory, as the kernel reports it, includes
// the process it was forked from, so forking from this big one would add its size to both sides.
struct Launcher {
  int toLauncher = -1, fromLauncher = -1;
} gLauncher;

bool writeAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
bool readAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}
bool writeStrings(int fd, const std::vector<std::string>& v) {
  uint32_t n = static_cast<uint32_t>(v.size());
  if (!writeAll(fd, &n, sizeof n)) return false;
  for (const std::string& s : v) {
    uint32_t len = static_cast<uint32_t>(s.size());
    if (!writeAll(fd, &len, sizeof len) || !writeAll(fd, s.data(), len)) return false;
  }
  return true;
}
bool readStrings(int fd, std::vector<std::string>& v) {
  uint32_t n = 0;
  if (!readAll(fd, &n, sizeof n)) return false;
  v.assign(n, {});
  for (std::string& s : v) {
    uint32_t len = 0;
    if (!readAll(fd, &len, sizeof len)) return false;
    s.resize(len);
    if (!readAll(fd, s.data(), len)) return false;
  }
  return true;
}

// In the launcher: runs `args` with `env` added, its output thrown away, and waits for its end.
ChildRun spawnAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ChildRun out;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return out;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The launcher's loop: a request is the arguments and the environment, the answer the run.
[[noreturn]] void serveLaunches(int in, int out) {
  for (;;) {
    std::vector<std::string> args, env;
    if (!readStrings(in, args) || !readStrings(in, env)) _exit(0);
    ChildRun r = spawnAndWait(args, env);
    if (!writeAll(out, &r, sizeof r)) _exit(0);
  }
}

bool startLauncher() {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(down[1]);
    close(up[0]);
    serveLaunches(down[0], up[1]);
  }
  close(down[0]);
  close(up[1]);
  gLauncher = {down[1], up[0]};
  return true;
}

ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ChildRun r;
  if (!writeStrings(gLauncher.toLauncher, args) || !writeStrings(gLauncher.toLauncher, env) ||
      !readAll(gLauncher.fromLauncher, &r, sizeof r))
    return ChildRun{};
  return r;
}

std::vector<std::string> clientArgs() {
  return {gProgram, "--documents-dir", gWorkDir + "/documents", "--caches-dir", gWorkDir + "/caches",
          "--snapshot", gWorkDir + "/client.png", "--after", "0"};
}
std::vector<std::string> minimalArgs() {
  return {QV_MINIMAL_PROGRAM, gWorkDir + "/minimal.png"};
}
const std::vector<std::string> kEnv = {"QT_QPA_PLATFORM=offscreen"};

void timeStart(benchmark::State& state, const std::vector<std::string>& args) {
  double peak = 0;
  for (auto _ : state) {
    ChildRun r = runChild(args, kEnv);
    if (r.status != 0) {
      state.SkipWithError("the program did not reach its first frame");
      return;
    }
    state.SetIterationTime(r.seconds);
    peak = r.peakMB;
  }
  state.counters["peakMB"] = peak;
}

void BM_ClientFirstFrame(benchmark::State& state) {
  timeStart(state, clientArgs());
}
void BM_MinimalQtFirstFrame(benchmark::State& state) {
  timeStart(state, minimalArgs());
}
BENCHMARK(BM_ClientFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalQtFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond);

// The shared objects a run of `args` loads, as the dynamic linker reports them.
std::optional<int> librariesLoaded(const std::vector<std::string>& args) {
  const std::string log = gWorkDir + "/ld";
  std::vector<std::string> env = kEnv;
  env.push_back("LD_DEBUG=files");
  env.push_back("LD_DEBUG_OUTPUT=" + log);
  ChildRun r = runChild(args, env);
  if (r.status != 0) return std::nullopt;
  std::set<std::string> files;
  for (const QString& name : QDir(QString::fromStdString(gWorkDir)).entryList({"ld.*"}, QDir::Files)) {
    std::ifstream in(gWorkDir + "/" + name.toStdString());
    for (std::string line; std::getline(in, line);)
      if (auto at = line.find("file="); at != std::string::npos && line.find("generating link map") != std::string::npos)
        files.insert(line.substr(at + 5, line.find(' ', at) - at - 5));
    QFile::remove(QString::fromStdString(gWorkDir) + "/" + name);
  }
  return static_cast<int>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, while this process is small.
  if (!startLauncher()) return 1;
  std::vector<char*> args;
  bool interleaving = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
      gProgram = argv[++i];
      continue;
    }
    if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) interleaving = true;
    args.push_back(argv[i]);
  }
  // The two programs' runs take turns, so that the machine's load falls on both alike.
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!interleaving) args.push_back(interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  QTemporaryDir work;
  if (!work.isValid()) return 1;
  gWorkDir = work.path().toStdString();
  QDir(work.path()).mkpath("documents");
  QDir(work.path()).mkpath("caches");
  // A user agent captured at an earlier start: this start makes no web view.
  std::ofstream(gWorkDir + "/documents/userBrowserAgent.txt") << "Mozilla/5.0 (Linux; Android 13)";

  return qv::bench::runBenchmarks(
      count, args.data(),
      [](const qv::bench::TimesReporter& times) {
        auto client = librariesLoaded(clientArgs()), minimal = librariesLoaded(minimalArgs());
        if (client && minimal)
          std::printf("shared libraries loaded by the first frame: client %d, minimal Qt program %d\n", *client,
                      *minimal);
        auto peak = times.counter("BM_ClientFirstFrame", "peakMB");
        auto peakMinimal = times.counter("BM_MinimalQtFirstFrame", "peakMB");
        if (peak && peakMinimal) std::printf("peak memory: client %.1f MB, minimal Qt program %.1f MB\n", *peak, *peakMinimal);
        bool ok = qv::bench::withinLimit("first frame: client / minimal Qt program",
                                         times.ratio("BM_ClientFirstFrame", "BM_MinimalQtFirstFrame"), 1.5);
        if (peak && peakMinimal && *peakMinimal > 0)
          ok = qv::bench::withinLimit("peak memory: client / minimal Qt program", *peak / *peakMinimal, 1.5) && ok;
        return ok ? 0 : 1;
      });
}
