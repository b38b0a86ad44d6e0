#pragma once
// For tests and benchmarks that run Qt's own event loop (the real window, the web engine): lets
// the loop run until a condition holds or a time-out passes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace qv::test {

// Runs Qt's loop until `done` holds (true) or `timeoutMs` have passed (false).
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs Qt's loop for `ms`.
inline void spinFor(int ms) {
  waitFor([] { return false; }, ms);
}

}  // namespace qv::test
