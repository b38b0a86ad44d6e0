// Opens the real window under a virtual X server, draws a frame and looks at the screenshot;
// then sends the window mouse, key and window-state events and sees them reach the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/display/display_object.h"
#include "platform/host/window_host.h"

namespace qv {
namespace {

// Lets Qt's loop run until `done` holds or the display server took too long.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QImage screenshot(WindowHost& host, const std::string& name) {
  std::string path = QDir::temp().filePath(QString::fromStdString(name)).toStdString();
  EXPECT_TRUE(host.snapshot(path));
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

void click(QWidget* w, QPointF pos) {
  QPointF global = w->mapToGlobal(pos);
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST(WindowSmoke, DrawsTheStageAndDeliversInput) {
  HostOptions options;  // an Android phone, 480 x 800, shown at half size
  options.windowScale = 0.5f;
  WindowHost host(options);
  ASSERT_EQ(host.widget()->size(), QSize(240, 400));
  host.stage().setBackground(rgb(0, 0, 128));
  auto button = Rect::make(0, 0, 160, 160);
  button->setFillColor(rgb(255, 0, 0));
  host.stage().scenesLayer()->insert(button);
  std::vector<TouchEvent> touches;
  button->setTouchListener([&](const TouchEvent& e) {
    touches.push_back(e);
    if (e.phase == TouchPhase::Ended) button->setFillColor(rgb(0, 255, 0));
    return true;
  });
  std::vector<std::string> keys, events;
  Handle keyListener = host.stage().addKeyListener([&](const KeyEvent& e) {
    keys.push_back(e.keyName + (e.phase == KeyPhase::Down ? " down" : " up"));
    return true;
  });
  Handle eventListener = host.setSystemEventHandler([&](const std::string& e) { events.push_back(e); });

  host.start();
  ASSERT_TRUE(waitFor([&] { return host.widget()->windowHandle()->isExposed() && host.framesDrawn() > 0; }));
  // The content is 1.5 screen pixels per point, the window half of that.
  QImage shot;
  ASSERT_TRUE(waitFor([&] {
    shot = screenshot(host, "qv-window-smoke-1.png");
    return shot.pixel(40, 40) == qRgb(255, 0, 0);
  }));
  EXPECT_EQ(shot.size(), QSize(240, 400));
  EXPECT_EQ(shot.pixel(200, 300), qRgb(0, 0, 128));

  // A click becomes a touch at content coordinates; the listener's change is drawn in a new frame.
  int64_t frames = host.framesDrawn();
  click(host.widget(), QPointF(40, 40));
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_NEAR(touches[0].x, 40 * 2 / 1.5, 0.01);
  EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
  ASSERT_TRUE(waitFor([&] {
    shot = screenshot(host, "qv-window-smoke-2.png");
    return shot.pixel(40, 40) == qRgb(0, 255, 0);
  }));
  EXPECT_GT(host.framesDrawn(), frames);

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QApplication::sendEvent(host.widget(), &esc);
  QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QApplication::sendEvent(host.widget(), &escUp);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(host.widget(), &a);
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "a down"}));

  host.widget()->setWindowState(Qt::WindowMinimized);
  host.widget()->setWindowState(Qt::WindowNoState);
  host.widget()->close();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "applicationSuspend");
  EXPECT_EQ(events[1], "applicationResume");
  EXPECT_EQ(events.back(), "applicationExit");
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
