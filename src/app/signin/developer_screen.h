#pragma once
// The way a developer reaches the developer screens, which no screen of the app opens: the
// program's setting `developerScreen` names one, and the program opens it once the start-up has
// shown its first screen. The mock colour screen is switched to directly (as the colour screens
// move), `debugSettings` opened with a history entry; any other name is refused with a console
// line.
#include <string>

namespace qv::app {

class Frame;

// Opens developer screen `name` ("colorSettings" or "debugSettings"); false (and a console line) for any
// other name.
bool openDeveloperScreen(Frame& frame, const std::string& name);

}  // namespace qv::app
