/*
 * Builds the state both hosts share and carries out the orderly close. The Qt application is made
 * or checked first, then the core picks its clock and builds the loop, content area and stage on
 * it. A close sends the exit event and, if the app reports unfinished work, polls on the loop
 * until that work ends or the time limit passes.
 */
#include "platform/host/host_core.h"

#include <QApplication>
#include <QGuiApplication>
#include <stdexcept>

namespace qv {

namespace {
Clock& pickClock(const HostOptions& o, std::unique_ptr<Clock>& own) {
  if (o.clock) return *o.clock;
  own = std::make_unique<SystemClock>();
  return *own;
}

// Passes the options through so that the check can sit in the core's initialiser and run before
// any member of the core is built.
const HostOptions& withApplication(const HostOptions& o, bool widgets) {
  std::string error;
  if (!ensureQtApplication(widgets, &error)) throw std::runtime_error(error);
  return o;
}
}  // namespace

// Members are initialised in declaration order: ownClock exists before pickClock() may fill it,
// and the area is computed before the stage takes its size from it.
HostCore::HostCore(const HostOptions& o)
    : profile(o.profile),
      clock(pickClock(o, ownClock)),
      loop(clock),
      area(computeContentArea(o.profile)),
      stage(area.width, area.height) {
  stage.setVisibleBounds(area.visible);
}

void HostCore::close(const std::function<void()>& quit) {
  if (closing) {
    exitWait.cancel();
    quit();
    return;
  }
  closing = true;
  // The test is obtained before the exit event is sent; without exit work it stays null and the
  // close ends right after the event.
  std::function<bool()> busy = exitWork->fn ? exitWork->fn() : nullptr;
  systemEvent("applicationExit");
  if (!busy || !busy()) {
    quit();
    return;
  }
  const int64_t deadline = loop.nowMs() + kExitWaitMs;
  exitWait = loop.every(10, [this, busy, deadline, quit](int) {
    if (busy() && loop.nowMs() < deadline) return;
    // The copy keeps `quit` usable after the cancel.
    auto end = quit;  // cancelling drops this callback
    exitWait.cancel();
    end();
  });
}

Handle CoreHost::setExitWork(ExitWorkFn fn) {
  auto& work = core_.exitWork;
  work->fn = std::move(fn);
  const uint64_t generation = ++work->generation;
  return Handle([weak = std::weak_ptr<HostCore::ExitWork>(work), generation] {
    // Only the latest setting may be cleared: if a second call raised the generation from 1 to 2,
    // dropping the first handle changes nothing.
    if (auto w = weak.lock(); w && w->generation == generation) w->fn = nullptr;
  });
}

CoreHost::CoreHost(const HostOptions& options, bool widgets) : core_(withApplication(options, widgets)) {}

namespace {
// The application ensureQtApplication made, if it made one. It is not a static object: a static's
// destructor runs at exit, after Qt's own statics are gone, and crashes there.
QCoreApplication* madeApplication = nullptr;
}  // namespace

bool ensureQtApplication(bool widgets, std::string* error) {
  // Qt keeps references to these for the application's whole life.
  static int argc = 1;
  static char name[] = "quorvine";
  static char* argv[] = {name, nullptr};
  if (auto* existing = QCoreApplication::instance()) {
    if (widgets && !qobject_cast<QApplication*>(existing)) {
      if (error) *error = "the window host needs a QApplication, but another Qt application exists";
      return false;
    }
    if (!qobject_cast<QGuiApplication*>(existing)) {
      if (error) *error = "a host needs a QGuiApplication, but a QCoreApplication exists";
      return false;
    }
    return true;
  }
  if (widgets) {
    madeApplication = new QApplication(argc, argv);
  } else {
    // Qt reads the platform name while the application is constructed, so it must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    madeApplication = new QGuiApplication(argc, argv);
  }
  return true;
}

void destroyQtApplication() {
  delete madeApplication;
  madeApplication = nullptr;
}

}  // namespace qv
