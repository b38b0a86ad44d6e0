#include "app/frame/navigation.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/screens/main_scene_params.h"

namespace qv::app {

namespace {

void open(Frame& frame, const std::string& name, const nlohmann::json& params, bool backward, bool instant) {
  SceneOptions o;
  o.effect = backward ? SceneEffect::SlideRight : SceneEffect::SlideLeft;
  o.time = instant ? 0 : globalTransitionTime;
  o.params = params;
  o.entry = backward ? SceneEntry::Back : SceneEntry::Open;
  frame.platform.scenes.gotoScene(name, std::move(o));
}

}  // namespace

void sceneOpen(Frame& frame, const std::string& sceneName, const nlohmann::json& params, OpenFlags flags) {
  bool isBackward = flags.backward;
  auto& history = frame.navigation.sceneHistory;
  // A name nobody registered, or the screen that shows (or is sliding in), makes no move: the
  // history stays as it is.
  const SceneManager& scenes = frame.platform.scenes;
  if (!scenes.isRegistered(sceneName) || scenes.currentSceneName() == sceneName) {
    open(frame, sceneName, params, isBackward, flags.instant);
    return;
  }
  if (sceneName == kMainScene) {
    history.clear();
    isBackward = true;
  } else if (!flags.noHistory && !flags.backward) {
    history.push_back(HistoryEntry{sceneName, params});
  }
  open(frame, sceneName, params, isBackward, flags.instant);
}

void openDirectly(Frame& frame, const std::string& sceneName, const nlohmann::json& params) {
  SceneOptions o;
  o.effect = SceneEffect::None;
  o.time = 0;
  o.params = params;
  frame.platform.scenes.gotoScene(sceneName, std::move(o));
}

void sceneOpenSilent(Frame& frame, const std::string& sceneName, const nlohmann::json& params) {
  frame.navigation.sceneHistory.push_back(HistoryEntry{sceneName, params});
}

void sceneBack(Frame& frame) {
  auto& history = frame.navigation.sceneHistory;
  if (history.size() >= 2) {
    HistoryEntry target = history[history.size() - 2];
    history.pop_back();
    open(frame, target.sceneName, target.parameters, true, false);
  } else {
    history.clear();
    open(frame, kMainScene, MainSceneParams{.wasLogin = 0, .skipSync = 1}.write(), true, false);
  }
}

}  // namespace qv::app
