// Opens the real window under a virtual X server, draws a frame and looks at the screenshot;
// then sends the window mouse, key and window-state events and sees them reach the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/display/display_object.h"
#include "platform/host/window_host.h"
#include "support/qt_wait.h"

namespace qv {
namespace {

using test::waitFor;

// Goes through a PNG in the temp directory and converts it to RGB32, so pixels compare directly
// with qRgb values. A snapshot that fails inside a waitFor poll fails the test, even if a later
// poll succeeds.
QImage screenshot(WindowHost& host, const std::string& name) {
  std::string path = QDir::temp().filePath(QString::fromStdString(name)).toStdString();
  EXPECT_TRUE(host.snapshot(path));
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// sendEvent delivers before it returns, so callers can check the resulting touches at once. The
// release names the left button as its cause but reports no button as still held.
void click(QWidget* w, QPointF pos) {
  QPointF global = w->mapToGlobal(pos);
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Follows one window from its first frame through a click, keys and window states to its close.
// Input is checked right after it is sent, while drawing is polled for, because a frame comes
// later from the event loop.
TEST(WindowSmoke, DrawsTheStageAndDeliversInput) {
  HostOptions options;  // an Android phone, 480 x 800, shown at half size
  options.windowScale = 0.5f;
  WindowHost host(options);
  ASSERT_EQ(host.widget()->size(), QSize(240, 400));
  host.stage().setBackground(rgb(0, 0, 128));
  // 160 points are 120 window pixels at 0.75 pixels per point, so the pixel at 40,40 is inside the
  // button and the one at 200,300 shows the background.
  auto button = Rect::make(0, 0, 160, 160);
  button->setFillColor(rgb(255, 0, 0));
  host.stage().scenesLayer()->insert(button);
  std::vector<TouchEvent> touches;
  button->setTouchListener([&](const TouchEvent& e) {
    touches.push_back(e);
    // Changing the colour from within the listener is what should cause the new frame the test
    // waits for below.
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
  // Nothing is painted until the window is exposed, so the screenshot and the frame count are used
  // only after this.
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
  // Window pixel 40 is screen pixel 80 at half size, and 80 / 1.5 gives about 53.33 content
  // points.
  EXPECT_NEAR(touches[0].x, 40 * 2 / 1.5, 0.01);
  EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
  ASSERT_TRUE(waitFor([&] {
    shot = screenshot(host, "qv-window-smoke-2.png");
    return shot.pixel(40, 40) == qRgb(0, 255, 0);
  }));
  EXPECT_GT(host.framesDrawn(), frames);

  // Escape reaches the stage as "back", for both press and release. The letter is only pressed, so
  // no "a up" is expected.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QApplication::sendEvent(host.widget(), &esc);
  QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QApplication::sendEvent(host.widget(), &escUp);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(host.widget(), &a);
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "a down"}));

  // Minimising suspends, restoring resumes and closing exits. The exit is looked for at the end of
  // the list rather than at index 2, so extra events in between are tolerated.
  host.widget()->setWindowState(Qt::WindowMinimized);
  host.widget()->setWindowState(Qt::WindowNoState);
  host.widget()->close();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "applicationSuspend");
  EXPECT_EQ(events[1], "applicationResume");
  EXPECT_EQ(events.back(), "applicationExit");
}

// Every touch the stage hears, as "id phase x,y" in content points (rounded).
struct TouchRecorder {
  std::vector<std::string> lines;
  std::shared_ptr<Rect> surface;
  // Multitouch must be on, or the second finger would be ignored while the first is down. The
  // listener captures this recorder's address, so the recorder must not be copied or moved while
  // events are sent.
  explicit TouchRecorder(WindowHost& host) {
    host.stage().setMultitouch(true);
    surface = Rect::make(0, 0, 320, 480);
    surface->setFillColor(rgb(0, 0, 0));
    host.stage().scenesLayer()->insert(surface);
    surface->setTouchListener([this](const TouchEvent& e) {
      static const char* phases[] = {"began", "moved", "ended", "cancelled"};
      lines.push_back(std::to_string(e.id) + " " + phases[static_cast<int>(e.phase)] + " " +
                      std::to_string(std::lround(e.x)) + "," + std::to_string(std::lround(e.y)));
      return true;
    });
  }
};

// Mirrors how Qt describes a drag: a move has no causing button but still reports the left one as
// held, and a release reports none held.
void mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::KeyboardModifiers mods) {
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, mods);
  QApplication::sendEvent(w, &e);
}

void key(QWidget* w, QEvent::Type type, int k, Qt::KeyboardModifiers mods) {
  QKeyEvent e(type, k, mods);
  QApplication::sendEvent(w, &e);
}

// Window 240 x 400 (half size): 0.75 window pixels per content point; the centre is (120, 200),
// so (60, 150) mirrors to (180, 250), at content (240, 333).
TEST(WindowSmoke, ControlWithTheMousePinchesWithASecondFingerMirroredAboutTheCentre) {
  HostOptions options;
  options.windowScale = 0.5f;
  WindowHost host(options);
  TouchRecorder rec(host);
  host.start();
  QWidget* w = host.widget();
  const std::string m = "16777216";  // the mirrored finger's id
  // Pressing at 60,150 gives content 60 / 0.75 = 80 and 150 / 0.75 = 200. The move to 30,120 puts
  // the mirrored finger at 240 - 30 = 210 and 400 - 120 = 280, which is content 280,373.
  mouse(w, QEvent::MouseButtonPress, {60, 150}, Qt::ControlModifier);
  mouse(w, QEvent::MouseMove, {30, 120}, Qt::ControlModifier);
  // The mirrored finger ends where it last was, at 280,373, and the mouse finger carries on alone.
  key(w, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);  // the second finger lifts
  mouse(w, QEvent::MouseMove, {45, 135}, Qt::NoModifier);
  // No mouse event comes with this key press, so the new finger is placed from the last mouse
  // position: 45,135 mirrors to 195,265, content 260,353.
  key(w, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);  // and comes down again
  // With Ctrl held, one release lifts both fingers, the mirrored one first.
  mouse(w, QEvent::MouseButtonRelease, {45, 135}, Qt::ControlModifier);
  EXPECT_EQ(rec.lines,
            (std::vector<std::string>{"0 began 80,200", m + " began 240,333", "0 moved 40,160",
                                      m + " moved 280,373", m + " ended 280,373", "0 moved 60,180",
                                      m + " began 260,353", m + " ended 260,353", "0 ended 60,180"}));
  // Without Ctrl the mouse is one finger.
  rec.lines.clear();
  mouse(w, QEvent::MouseButtonPress, {60, 150}, Qt::NoModifier);
  mouse(w, QEvent::MouseButtonRelease, {60, 150}, Qt::NoModifier);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"0 began 80,200", "0 ended 80,200"}));
}

TEST(WindowSmoke, TouchScreenPointsAreTouchesOfTheirOwn) {
  HostOptions options;
  options.windowScale = 0.5f;
  WindowHost host(options);
  TouchRecorder rec(host);
  host.start();
  ASSERT_TRUE(waitFor([&] { return host.widget()->windowHandle()->isExposed(); }));
  QPointingDevice* screen = QTest::createTouchDevice();
  QWidget* w = host.widget();
  // Each statement builds a temporary sequence that sends its points when it is destroyed, so both
  // fingers travel in one event. Device points 0 and 1 reach the stage as ids 1 and 2, apart from
  // the mouse's id 0.
  QTest::touchEvent(w, screen).press(0, {60, 150}).press(1, {180, 250});
  QTest::touchEvent(w, screen).move(0, {30, 120}).move(1, {210, 280});
  QTest::touchEvent(w, screen).release(0, {30, 120}).release(1, {210, 280});
  delete screen;
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"1 began 80,200", "2 began 240,333", "1 moved 40,160",
                                                 "2 moved 280,373", "1 ended 40,160", "2 ended 280,373"}));
}

}  // namespace
}  // namespace qv
