#include "app/frame/system_events.h"

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"

namespace qv::app {

bool onKeyEvent(Frame& frame, const KeyEvent& event) {
  if (event.keyName != "back" || event.phase != KeyPhase::Up) return false;
  frame.screenSlots.globalBackKeyFunction();
  return true;
}

void onSystemEvent(Frame& frame, const std::string& type) {
  if (type == "applicationSuspend" || type == "applicationExit") {
    std::string current = frame.platform.scenes.currentSceneName();
    if (current == kMainScene)
      frame.screenSlots.globalMainScreenStopAudioRecorder();
    else if (current == kMessageThreadScene)
      frame.screenSlots.globalMessageThreadStopAudioRecorder();
    if (frame.session.globalUser.signedIn()) {
      frame.hooks.disableGlobalPoll();
      frame.hooks.dumpMemoryToFile(0);
      sendDataRequest(frame, {{"subaction", "enableSystemNotifications"}});
    }
    // Closes the keyboard; keyboardFocusedObject stays, so that a resume can give the focus back.
    frame.platform.native.setKeyboardFocus(nullptr);
  } else if (type == "applicationResume") {
    NativeUI& native = frame.platform.native;
    if (native.hasField(frame.keyboard.keyboardFocusedObject))
      native.setKeyboardFocus(frame.keyboard.keyboardFocusedObject);
    if (frame.session.globalUser.signedIn()) frame.hooks.enableGlobalPoll();
  }
}

void onNotification(Frame& frame, const Notification& n) {
  if (n.type == "remoteRegistration") {
    frame.session.globalGCMID = n.token;
    return;
  }
  if (n.type != "remote" || n.applicationState != "inactive") return;
  if (frame.session.launchRequestCompleted == 1 && frame.session.globalUser.signedIn()) {
    if (frame.platform.scenes.currentSceneName() != kMessagingInboxScene)
      sceneOpen(frame, kMessagingInboxScene, nullptr, {.instant = true});
  } else if (frame.session.launchRequestCompleted == 0) {
    frame.session.launchedFromNotification = 1;
  }
}

}  // namespace qv::app
