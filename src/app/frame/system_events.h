#pragma once
// The frame's listeners for what comes from the system rather than from a screen: the Android
// back key, the app lifecycle (suspend, exit, resume) and push notifications.
#include <string>

#include "platform/input/touch.h"
#include "platform/system/notifications.h"

namespace qv::app {

class Frame;

// The release of the "back" key calls `globalBackKeyFunction` (when set) and is always handled;
// its press, and every other key, is not handled.
bool onKeyEvent(Frame& frame, const KeyEvent& event);

// "applicationSuspend" / "applicationExit": drops a running recording of the main screen or the
// conversation; while signed in stops the poll, copies new private messages to the user's file
// and sends `enableSystemNotifications`; then closes the keyboard. "applicationResume": gives the
// keyboard focus back and, while signed in, restarts the poll. Other events are ignored.
void onSystemEvent(Frame& frame, const std::string& type);

// "remoteRegistration": keeps the token in `globalGCMID` until the service acknowledges it.
// "remote" while "inactive" (tapped): opens the inbox instantly once the launch has completed and
// a user is signed in (unless it shows), or, before the first launch completed, sets
// `launchedFromNotification`. Everything else is ignored.
void onNotification(Frame& frame, const Notification& n);

}  // namespace qv::app
