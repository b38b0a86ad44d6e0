#include "app/frame/screens.h"

#include <memory>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/launch_scene.h"
#include "app/signin/login_scene.h"

namespace qv::app {

void registerScreens(Frame& frame) {
  // Each screen joins here: frame.platform.scenes.registerScene("name", [&frame] { ... });
  registerLaunchScene(frame);
  frame.platform.scenes.registerScene(kLoginScene, [&frame] { return std::make_unique<LoginScene>(frame); });
}

}  // namespace qv::app
