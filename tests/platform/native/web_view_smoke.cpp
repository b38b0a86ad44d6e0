// The web view on Qt WebEngine in the real window under a virtual X server: it loads a loopback
// page through a redirect and reports "loaded" with the final address, asks its owner about a link
// click (a refusal loads nothing) and opens a new-window link in itself, never loads file: or
// javascript: addresses, and a view dropped while its page loads calls nothing afterwards.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/host/window_host.h"
#include "support/qt_wait.h"

namespace qv {
namespace {

// The web engine's first start may take a while on a busy machine.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  return test::waitFor(done, timeoutMs);
}
using test::spinFor;

// Whether a shared library whose file name starts with `name` is mapped into this process.
bool mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/" + name) != std::string::npos) return true;
  return false;
}

// The web engine's view among the window's children (the module's own class).
QWidget* engineView(WindowHost& host) {
  for (QWidget* w : host.widget()->findChildren<QWidget*>())
    if (w->inherits("QWebEngineView")) return w;
  return nullptr;
}

struct Server {
  httplib::Server svr;
  std::thread thread;
  int port = 0;
  std::atomic<int> nextHits{0}, slowHits{0};
  Server() {
    svr.Get("/start", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
    svr.Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><body style='margin:0'><a href='/next' style='display:block;width:100%;height:2000px;"
          "background:#0a0'>next</a></body></html>",
          "text/html");
    });
    svr.Get("/next", [this](const httplib::Request&, httplib::Response& res) {
      ++nextHits;
      res.set_content(
          "<html><body style='margin:0'><a href='/blank' target='_blank' style='display:block;width:100%;"
          "height:2000px'>a new window</a></body></html>",
          "text/html");
    });
    svr.Get("/blank", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>blank</body></html>", "text/html");
    });
    svr.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++slowHits;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      res.set_content("<html><body>slow</body></html>", "text/html");
    });
    port = svr.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { svr.listen_after_bind(); });
  }
  ~Server() {
    svr.stop();
    if (thread.joinable()) thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

TEST(WebViewSmoke, LoadsALoopbackPageAndAsksAboutALinkClick) {
  Server server;
  ASSERT_GT(server.port, 0);
  HostOptions options;  // 480 x 800 shown at half size: 0.75 window pixels per content point
  options.windowScale = 0.5f;
  WindowHost host(options);
  EXPECT_FALSE(host.webEngineStarted()) << "the engine starts with the first view only";
  host.start();
  ASSERT_TRUE(waitFor([&] { return host.framesDrawn() > 0; }));
  EXPECT_FALSE(mapped("libQt6WebEngineCore")) << "a window without a web view maps no web engine";
  EXPECT_FALSE(mapped("libQt6Quick"));
  EXPECT_FALSE(mapped("libQt6Qml"));
  ASSERT_TRUE(waitFor([&] { return host.widget()->windowHandle()->isExposed(); }));

  std::vector<std::string> loaded;
  std::vector<WebUrlRequest> requests;
  bool refuse = false;
  WebViewEvents events;
  events.onLoaded = [&](const std::string& url) { loaded.push_back(url); };
  events.onUrlRequest = [&](const WebUrlRequest& r) {
    requests.push_back(r);
    return !refuse;
  };
  std::unique_ptr<WebView> view = host.webViews().newWebView({0, 60, 320, 480}, events);
  EXPECT_TRUE(host.webEngineStarted());
  EXPECT_TRUE(mapped("libQt6WebEngineCore")) << "the module came with the first view";
  QWidget* qview = engineView(host);
  ASSERT_NE(qview, nullptr);
  EXPECT_EQ(qview->geometry(), QRect(0, 45, 240, 315));

  EXPECT_FALSE(view->load("file:///etc/hostname"));
  EXPECT_FALSE(view->load("javascript:document.title='x'"));
  requests.clear();
  ASSERT_TRUE(view->load(server.url("/start")));
  ASSERT_TRUE(waitFor([&] { return !loaded.empty(); }));
  EXPECT_EQ(loaded, std::vector<std::string>{server.url("/page")}) << "the final address, after the redirect";
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, WebNavigation::Load);
  EXPECT_EQ(requests[1].kind, WebNavigation::Redirect);
  EXPECT_EQ(requests[1].url, server.url("/page"));

  // A click on the link: the owner refuses, and nothing is fetched.
  auto clickLink = [&] {
    size_t before = requests.size();
    return waitFor([&] {
      if (QWidget* target = qview->focusProxy())
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(100, 100));
      return waitFor([&] { return requests.size() > before; }, 300);
    });
  };
  refuse = true;
  ASSERT_TRUE(clickLink());
  EXPECT_EQ(requests.back().kind, WebNavigation::Link);
  EXPECT_EQ(requests.back().url, server.url("/next"));
  spinFor(300);
  EXPECT_EQ(server.nextHits, 0);
  EXPECT_EQ(loaded.size(), 1u);
  refuse = false;
  ASSERT_TRUE(clickLink());
  ASSERT_TRUE(waitFor([&] { return loaded.size() == 2; }));
  EXPECT_EQ(loaded.back(), server.url("/next"));

  // A link to a new window opens in the view, asked about as a link.
  ASSERT_TRUE(clickLink());
  EXPECT_EQ(requests.back().kind, WebNavigation::Link);
  EXPECT_EQ(requests.back().url, server.url("/blank"));
  ASSERT_TRUE(waitFor([&] { return loaded.size() == 3; }));
  EXPECT_EQ(loaded.back(), server.url("/blank"));

  // The view moves with its owner.
  view->setBounds({160, 0, 320, 240});
  EXPECT_EQ(qview->geometry(), QRect(120, 0, 120, 180));

  // Dropped while its page loads: no callback comes.
  ASSERT_TRUE(view->load(server.url("/slow")));
  ASSERT_TRUE(waitFor([&] { return server.slowHits > 0; }));
  view.reset();
  spinFor(1000);
  EXPECT_EQ(loaded.size(), 3u);
}

}  // namespace
}  // namespace qv
