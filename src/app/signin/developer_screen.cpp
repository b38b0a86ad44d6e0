/*
 * Compares the name with two fixed scene names and returns at the first match, so an unknown name
 * reaches the console line without any scene change being tried.
 */
#include "app/signin/developer_screen.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"

namespace qv::app {

bool openDeveloperScreen(Frame& frame, const std::string& name) {
  if (name == kColorSettingsScene) {
    openDirectly(frame, name);
    return true;
  }
  if (name == kDebugSettingsScene) {
    sceneOpen(frame, name);
    return true;
  }
  frame.platform.console("quorvine: " + name + " is not a developer screen (colorSettings, debugSettings)");
  return false;
}

}  // namespace qv::app
