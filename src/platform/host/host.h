#pragma once
// What the program's main sees of a host: the window host (a Qt window playing the phone's
// screen) or the headless host (no window; pictures on demand). Both own the clock, the event
// loop and the stage; the app builds its screens on them, registers for system events
// ("applicationSuspend", "applicationResume", "applicationExit"), then runs the host. Once started
// on the machine's clock, a host takes SIGINT and SIGTERM as a close of the app. Both draw the
// phone's status bar band over the top of the stage.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"
#include "platform/media/vibration.h"
#include "platform/native/web_view.h"
#include "platform/media/file_chooser.h"
#include "platform/system/device_profile.h"

namespace qv {

struct HostOptions {
  DeviceProfile profile;
  float windowScale = 1;   // window pixels per screen pixel (window host only)
  Clock* clock = nullptr;  // null: the machine's clock; a ManualClock leaves the driving to the caller
};

using SystemEventFn = std::function<void(const std::string& type)>;
// Called as the app is closed, just before the exit event reaches it: returns a test that is true
// while work the exit handler starts (its requests) is unfinished.
using ExitWorkFn = std::function<std::function<bool()>()>;

// How long a close waits for the exit handler's work before the program ends anyway.
inline constexpr int64_t kExitWaitMs = 2000;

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
  // The app's exit work (see ExitWorkFn), set while the Handle lives; none: a close ends the program
  // right after the event.
  [[nodiscard]] virtual Handle setExitWork(ExitWorkFn fn) = 0;
  // Closes the app, as closing the window or SIGINT / SIGTERM do: "applicationExit", then the loop
  // runs on until the exit work is done or kExitWaitMs passed, then the program's loop ends with 0.
  // A second close while one waits ends it at once.
  virtual void close() = 0;
  // Shows the window (window host) and starts driving the loop from Qt's.
  virtual void start() = 0;
  // Runs Qt's loop until quit(); the exit code.
  virtual int run() = 0;
  // Ends Qt's loop at once, without the exit event (the end of a snapshot run).
  virtual void quit(int code = 0) = 0;
  // The device's vibration: the window host shakes its content, the headless host feels nothing.
  virtual Vibrator& vibrator() = 0;
  // The chooser of files (pictures, videos) the photo library and the camera's fallback ask: the
  // native dialog of the window host, the scripted queue of the headless host.
  virtual FileChooser& fileChooser() = 0;
  // Whether the stage is shown in a window a person looks at (the window host), so that a
  // facility may ask them (the camera shows its screen); false for the headless host.
  virtual bool showsWindow() const = 0;
  // Writes what the screen shows as a PNG file; false (and a reason in `error`) on failure.
  virtual bool snapshot(const std::string& path, std::string* error = nullptr) = 0;
};

// Both make the Qt application object when the program has none yet. The window host needs a
// widgets application (and a display); the headless host runs on Qt's offscreen platform.
std::unique_ptr<Host> makeWindowHost(const HostOptions& options);
std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options);

}  // namespace qv
