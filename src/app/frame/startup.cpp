#include "app/frame/startup.h"

#include "app/frame/advertising.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/options.h"
#include "app/frame/system_events.h"

namespace qv::app {

LaunchParams startLaunchParams(const Frame& frame) {
  if (frame.session.launchedFromNotification == 1) return {.launchScene = kMessagingInboxScene};
  return {.wasLogin = 0};
}

void startApp(Frame& frame) {
  Platform& p = frame.platform;
  Frame* f = &frame;

  // The widgets draw in the Android look on every platform; the status bar is the host's. The
  // shared state already holds its start values (the Frame's constructor): the text offsets, the
  // layout frame, the fonts, the colours, `deviceID` and `singleCharacterHeight`.
  readGlobalOptions(frame);

  // The data poll's and the image download's state are set up here once they exist.

  // System events.
  frame.registrations().add(
      p.host.setSystemEventHandler([f](const std::string& type) { onSystemEvent(*f, type); }));

  // Notifications: the one that started the process first, then the listener.
  frame.screenSlots.globalBackKeyFunction.clear();
  frame.session.launchedFromNotification = 0;
  if (const auto& started = p.notifications.launchNotification()) onNotification(frame, *started);
  frame.registrations().add(
      p.notifications.setListener([f](const Notification& n) { onNotification(*f, n); }));
  if (p.device.platformName() == "Android") {
    frame.registrations().add(p.stage.addKeyListener([f](const KeyEvent& e) { return onKeyEvent(*f, e); }));
  }

  readKeyboardHeight(frame);

  // The browser user agent the ad network wants: from its file, or captured once.
  frame.advertising->loadUserAgent();

  openDirectly(frame, kLaunchScene, startLaunchParams(frame));
}

}  // namespace qv::app
