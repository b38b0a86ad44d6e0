#pragma once
// The device's vibration. Media code calls vibrate(); the host that shows the app installs the
// handler (the window host gives its content a brief shake, the headless host counts).
#include <functional>

namespace qv {

void vibrate();

// Installs `fn` as the handler; the token removes it again (a later handler stays in place).
int setVibrationHandler(std::function<void()> fn);
void clearVibrationHandler(int token);

}  // namespace qv
