// What the web view adds to the program's start: a fresh process that opens the window host
// (offscreen) and draws its first frame, against one that then also makes its first web view and
// loads a loopback page into it. Each iteration is a new process (the web engine starts once per
// process), run as this program's child with "--child plain|webview URL".
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QProcess>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/host/window_host.h"
#include "run_times.h"
#include "support/qt_wait.h"

namespace qv {
namespace {

std::string gSelf;
std::string gPageUrl;

bool waitFor(const std::function<bool()>& done) {
  return test::waitFor(done, 60000);
}

// The child: the window host up to its first frame, then (webview) a view with the page loaded.
int child(int argc, char** argv, bool webView, const std::string& url) {
  QApplication app(argc, argv);
  int code = 0;
  {
    WindowHost host(HostOptions{});
    host.stage().setBackground(rgb(0, 0, 128));
    host.start();
    if (!waitFor([&] { return host.framesDrawn() > 0; })) code = 2;
    if (webView && code == 0) {
      bool loaded = false;
      WebViewEvents events;
      events.onLoaded = [&](const std::string&) { loaded = true; };
      auto view = host.webViews().newWebView({0, 60, 320, 480}, events);
      if (!view->load(url) || !waitFor([&] { return loaded; })) code = 3;
    }
  }
  return code;
}

void runChild(benchmark::State& state, const char* mode) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromStdString(gSelf), {"--child", mode, QString::fromStdString(gPageUrl)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
      state.SkipWithError("the child did not start cleanly");
      return;
    }
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(d.count());
  }
}

void BM_StartWithoutWebView(benchmark::State& state) {
  runChild(state, "plain");
}
void BM_StartWithWebView(benchmark::State& state) {
  runChild(state, "webview");
}
BENCHMARK(BM_StartWithoutWebView)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWithWebView)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bool webView = std::strcmp(argv[2], "webview") == 0;
    std::string url = argv[3];
    return qv::child(argc, argv, webView, url);
  }
  qv::gSelf = argv[0];
  httplib::Server server;
  server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><a href='/next'>next</a></body></html>", "text/html");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  qv::gPageUrl = "http://127.0.0.1:" + std::to_string(port) + "/page";
  int code = qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    double r = times.ratio("BM_StartWithWebView", "BM_StartWithoutWebView");
    if (r > 0) std::printf("start-up with a first web view / without: %.2f\n", r);
    return 0;
  });
  server.stop();
  serving.join();
  return code;
}
