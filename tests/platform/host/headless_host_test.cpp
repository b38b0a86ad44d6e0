#include "platform/host/headless_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <csignal>

#include "support/harness.h"

namespace qv {
namespace {

// The status bar band lies over the stage: what the app draws at the very top is under it.
TEST(HeadlessHost, SnapshotIsTheScreenAtItsPixelSizeUnderTheStatusBar) {
  test::HeadlessApp app(DeviceProfile::named("ios"));  // 640 x 1136 pixels, a status bar of 40
  auto r = Rect::make(0, 0, 320, 60);
  r->setFillColor(rgb(255, 0, 0));
  app.stage().scenesLayer()->insert(r);
  std::string path = QDir::temp().filePath("qv-headless-snapshot.png").toStdString();
  ASSERT_TRUE(app.renderPng(path));
  QImage img(QString::fromStdString(path));
  ASSERT_EQ(img.size(), QSize(640, 1136));
  for (int x : {0, 320, 639}) {
    EXPECT_EQ(img.pixel(x, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(x, 39), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(x, 41), qRgb(255, 0, 0));
  }
  EXPECT_EQ(img.pixel(100, 200), qRgb(0, 0, 0));
  std::string error;
  EXPECT_FALSE(app.host().snapshot("/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST(HeadlessHost, SystemEventsReachTheAppsListener) {
  test::HeadlessApp app;
  std::vector<std::string> events;
  Handle listener = app.host().setSystemEventHandler([&](const std::string& e) { events.push_back(e); });
  app.host().systemEvent("applicationSuspend");
  app.host().systemEvent("applicationResume");
  EXPECT_EQ(events, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
}

// A close delivers the exit event, then ends the program once the exit handler's work is done,
// or after kExitWaitMs when it is not; a second close ends it at once.
TEST(HeadlessHost, ACloseWaitsABoundedTimeForTheExitWork) {
  for (bool finishes : {true, false}) {
    test::HeadlessApp app;
    bool busy = false;
    int asked = 0;
    Handle listener = app.host().setSystemEventHandler([&](const std::string& e) {
      if (e == "applicationExit") busy = true;  // the handler sends a request
    });
    Handle work = app.host().setExitWork([&] {
      ++asked;
      return [&] { return busy; };
    });
    app.host().close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app.host().quitCode());
    app.advance(500);
    EXPECT_FALSE(app.host().quitCode());
    if (finishes) {
      busy = false;
      app.advance(10);
      EXPECT_EQ(app.host().quitCode(), 0);
      continue;
    }
    app.advance(kExitWaitMs - 510);
    EXPECT_FALSE(app.host().quitCode());
    app.advance(10);
    EXPECT_EQ(app.host().quitCode(), 0);
  }
  test::HeadlessApp app;
  Handle work = app.host().setExitWork([] { return [] { return true; }; });
  app.host().close();
  EXPECT_FALSE(app.host().quitCode());
  app.host().close();
  EXPECT_EQ(app.host().quitCode(), 0);
  // Without exit work the program ends right after the event.
  test::HeadlessApp plain;
  plain.host().close();
  EXPECT_EQ(plain.host().quitCode(), 0);
}

// SIGTERM and SIGINT close the app the same way (they ended the process before).
TEST(HeadlessHost, TerminationSignalsCloseTheApp) {
  for (int sig : {SIGTERM, SIGINT}) {
    HeadlessHost host(HostOptions{});  // the machine's clock
    std::vector<std::string> events;
    Handle listener = host.setSystemEventHandler([&](const std::string& e) { events.push_back(e); });
    host.start();
    ::raise(sig);
    QElapsedTimer t;
    t.start();
    while (!host.quitCode() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(events, std::vector<std::string>{"applicationExit"}) << sig;
    EXPECT_EQ(host.quitCode(), 0) << sig;
  }
}

// quit() ends run() with its code; a host that is not in run() leaves Qt's loop to whoever runs it
// (it stopped every later loop of the process before: the next client's requests never came back).
TEST(HeadlessHost, AQuitEndsRunAndNoLoopItDoesNotRun) {
  {
    HeadlessHost host(HostOptions{});  // the machine's clock
    QTimer::singleShot(0, [&] { host.quit(5); });
    EXPECT_EQ(host.run(), 5);
  }
  HeadlessHost host(HostOptions{});
  host.start();
  host.quit(3);
  EXPECT_EQ(host.quitCode(), 3);
  QEventLoop loop;
  bool ran = false;
  QTimer::singleShot(0, &loop, [&] {
    ran = true;
    loop.exit(7);
  });
  EXPECT_EQ(loop.exec(), 7);
  EXPECT_TRUE(ran);
}

TEST(HeadlessHost, AStageOfTheProfilesContentArea) {
  test::HeadlessApp app;  // Android: 480 x 800 pixels
  EXPECT_EQ(app.stage().contentWidth(), 320);
  EXPECT_EQ(app.stage().contentHeight(), 533);
  EXPECT_FLOAT_EQ(app.stage().visibleBounds().height(), 800 / 1.5f);
}

}  // namespace
}  // namespace qv
