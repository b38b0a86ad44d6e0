#pragma once
// Real media runs in real time on GStreamer's threads: these tests wait for it by running Qt's
// event loop (where the media's messages arrive) until a condition holds or a time limit passes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/system/files.h"

namespace qv::test {

// Runs Qt's loop until `done()` or `limitMs`; whether `done()` came true.
inline bool waitFor(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  QTimer wake;
  wake.start(5);
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs Qt's loop for `ms`.
inline void runFor(int ms) {
  waitFor([] { return false; }, ms);
}

// A fixture file made at build time by make_fixtures.sh.
inline std::string fixture(const std::string& name) {
  return std::string(QV_MEDIA_FIXTURES) + "/" + name;
}

}  // namespace qv::test
