#pragma once
// Time sources: the running clock in ms and the wall clock in whole seconds.
#include <cstdint>

namespace qv {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic clock (its origin is arbitrary).
  virtual int64_t nowMs() const = 0;
  // Whole seconds since the Unix epoch.
  virtual int64_t wallSeconds() const = 0;
  virtual bool isManual() const { return false; }
};

// The real clocks of the machine.
class SystemClock final : public Clock {
 public:
  int64_t nowMs() const override;
  int64_t wallSeconds() const override;
};

// A clock that only moves when told to (tests); EventLoop::advance moves it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t startMs = 0, int64_t wallStart = 1'700'000'000)
      : now_(startMs), wallStart_(wallStart), startMs_(startMs) {}
  int64_t nowMs() const override { return now_; }
  int64_t wallSeconds() const override { return wallStart_ + (now_ - startMs_) / 1000; }
  bool isManual() const override { return true; }
  void set(int64_t ms) { now_ = ms; }
  void setWallStart(int64_t s) { wallStart_ = s; }

 private:
  int64_t now_;
  int64_t wallStart_;
  int64_t startMs_;
};

}  // namespace qv
