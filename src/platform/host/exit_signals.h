#pragma once
// SIGINT and SIGTERM as a close of the app: while an ExitSignals lives, either signal calls its
// callback on Qt's loop (never inside the signal handler). The handlers before it come back when it
// is destroyed. One lives at a time.
#include <functional>
#include <memory>

namespace qv {

class ExitSignals {
 public:
  explicit ExitSignals(std::function<void()> onSignal);
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
