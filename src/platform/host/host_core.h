#pragma once
// What both hosts own: the clock, the event loop, the content area and the stage, and the
// app's system event listener; the base both hosts build on. Also makes the Qt application object
// a host needs.
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/loop/slot.h"

namespace qv {

struct HostCore {
  explicit HostCore(const HostOptions& options);
  HostCore(const HostCore&) = delete;
  HostCore& operator=(const HostCore&) = delete;

  void systemEvent(const std::string& type) { onSystemEvent(type); }
  // Host::close, ending with `quit`.
  void close(const std::function<void()>& quit);

  DeviceProfile profile;
  std::unique_ptr<Clock> ownClock;
  Clock& clock;
  EventLoop loop;
  ContentArea area;
  Stage stage;
  Slot<const std::string&> onSystemEvent;
  // The exit work, shared with the Handle that keeps it set (a later set's handle clears it).
  struct ExitWork {
    ExitWorkFn fn;
    uint64_t generation = 0;
  };
  std::shared_ptr<ExitWork> exitWork = std::make_shared<ExitWork>();
  bool closing = false;
  Handle exitWait;  // looks at the exit work while a close waits
};

// A host over a HostCore: the accessors every host answers from its core. Makes the Qt
// application (a widgets one when `widgets`) before the core; throws std::runtime_error when the
// existing application cannot serve.
class CoreHost : public Host {
 public:
  Clock& clock() override { return core_.clock; }
  EventLoop& loop() override { return core_.loop; }
  Stage& stage() override { return core_.stage; }
  const ContentArea& contentArea() const override { return core_.area; }
  const DeviceProfile& profile() const override { return core_.profile; }
  Handle setSystemEventHandler(SystemEventFn fn) override { return core_.onSystemEvent.set(std::move(fn)); }
  Handle setExitWork(ExitWorkFn fn) override;
  void close() override {
    core_.close([this] { quit(0); });
  }
  Vibrator& vibrator() override { return vibrator_; }

 protected:
  CoreHost(const HostOptions& options, bool widgets);
  HostCore core_;
  HostVibrator vibrator_;  // no action unless the host gives it one
};

// Makes the process's Qt application when there is none: a widgets application for the window
// host, a GUI application on the offscreen platform for the headless host. False with a reason
// when the existing one cannot serve.
bool ensureQtApplication(bool widgets, std::string* error);
// Destroys the Qt application that ensureQtApplication made (none made: nothing happens). The
// program calls it after its hosts are gone and before main returns; left alone, the application
// lives until the process ends.
void destroyQtApplication();

}  // namespace qv
