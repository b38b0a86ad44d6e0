#pragma once
// What the program's main sees of a host: the window host (a Qt window playing the phone's
// screen) or the headless host (no window; pictures on demand). Both own the clock, the event
// loop and the stage; the app builds its screens on them, registers for system events
// ("applicationSuspend", "applicationResume", "applicationExit"), then runs the host.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"
#include "platform/native/web_view.h"
#include "platform/system/device_profile.h"

namespace qv {

struct HostOptions {
  DeviceProfile profile;
  float windowScale = 1;   // window pixels per screen pixel (window host only)
  Clock* clock = nullptr;  // null: the machine's clock; a ManualClock leaves the driving to the caller
};

using SystemEventFn = std::function<void(const std::string& type)>;

class Host {
 public:
  virtual ~Host() = default;

  virtual Clock& clock() = 0;
  virtual EventLoop& loop() = 0;
  virtual Stage& stage() = 0;
  virtual const ContentArea& contentArea() const = 0;
  virtual const DeviceProfile& profile() const = 0;

  // Where the app's web views come from: the web engine in the window host (started with the
  // first view), scripted views in the headless host.
  virtual WebViewFactory& webViews() = 0;

  // The app's listener for system events, set while the Handle lives.
  [[nodiscard]] virtual Handle setSystemEventHandler(SystemEventFn fn) = 0;
  // Shows the window (window host) and starts driving the loop from Qt's.
  virtual void start() = 0;
  // Runs Qt's loop until quit(); the exit code.
  virtual int run() = 0;
  virtual void quit(int code = 0) = 0;
  // Writes what the screen shows as a PNG file; false (and a reason in `error`) on failure.
  virtual bool snapshot(const std::string& path, std::string* error = nullptr) = 0;
};

// Both make the Qt application object when the program has none yet. The window host needs a
// widgets application (and a display); the headless host runs on Qt's offscreen platform.
std::unique_ptr<Host> makeWindowHost(const HostOptions& options);
std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options);

}  // namespace qv
