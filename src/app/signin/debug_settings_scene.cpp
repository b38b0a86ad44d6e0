/*
 * Builds a header and one option row in create, and registers the back key action in enter, since
 * the scene is built once but entered many times.
 */
#include "app/signin/debug_settings_scene.h"

#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/navigation.h"
#include "app/signin/option_switch_row.h"

namespace qv::app {

using nlohmann::json;

void DebugSettingsScene::create(const json&) {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  HeaderOptions header;
  header.title = "Debug Settings";
  header.barFill = Paint::gradient(rgb(255, 0, 0), rgb(220, 0, 0), GradientDir::Down);
  buildStandardHeader(f, view(), std::move(header));
  addOptionSwitchRow(f, view(), "Free mem before upload", "debugClearMemoryOnUploadSelection",
                     "debugClearMemoryOnUploadSelectionToggleSwitch", s.left + 5, f.look.contentTop + 10,
                     s.right - 125);
}

void DebugSettingsScene::enter(const json&) {
  Frame& f = frame();
  // The result of set is handed to visit, tying the action to this stay on the screen; the key
  // then runs sceneBack.
  visit(f.screenSlots.globalBackKeyFunction.set([&f] { sceneBack(f); }));
}

}  // namespace qv::app
