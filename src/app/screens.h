#pragma once
// The one list of the app's screens: registers each screen with the scene manager under its
// `kName`. The program's Runtime calls it before the start-up, and so do the end-to-end tests
// (through the same Runtime, or AppHarness::registerAppScreens); unit tests register the screens
// they need with registerScreen<S> (app/frame/app_scene.h).
namespace qv::app {

class Frame;

void registerScreens(Frame& frame);

}  // namespace qv::app
