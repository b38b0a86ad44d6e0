#pragma once
// The one list of the app's screens: registers each screen's factory with the scene manager under
// its name. The program calls it before the start-up; tests register the screens they need.
namespace qv::app {

class Frame;

void registerScreens(Frame& frame);

}  // namespace qv::app
