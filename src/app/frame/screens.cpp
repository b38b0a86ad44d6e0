#include "app/frame/screens.h"

#include "app/frame/frame.h"

namespace qv::app {

void registerScreens(Frame& frame) {
  // Each screen joins here: frame.platform.scenes.registerScene("name", [&frame] { ... });
  (void)frame;
}

}  // namespace qv::app
