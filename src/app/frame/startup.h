#pragma once
// The start-up sequence of the process, run once on a fresh Frame (which already holds the
// state's start values): the options file, the listeners for system events, notifications and
// (on Android) the back key, the keyboard height file, and the opening of `launch`.
#include "app/frame/screens/launch_params.h"

namespace qv::app {

class Frame;

// Runs the rest of the start-up in its order and opens `launch` directly (no slide, no history
// entry). A notification that started the process (the platform's launch notification) is handed
// to onNotification before the notification listener is registered.
void startApp(Frame& frame);

// The LaunchParams of the start: `launchScene` "messagingInbox" after a start from a tapped
// notification, else `wasLogin` 0.
LaunchParams startLaunchParams(const Frame& frame);

}  // namespace qv::app
