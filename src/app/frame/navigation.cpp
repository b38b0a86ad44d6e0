#include "app/frame/navigation.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"

namespace qv::app {

namespace {

void open(Frame& frame, const std::string& name, const nlohmann::json& params, bool backward, bool instant) {
  SceneOptions o;
  o.effect = backward ? SceneEffect::SlideRight : SceneEffect::SlideLeft;
  o.time = instant ? 0 : globalTransitionTime;
  o.params = params;
  frame.platform.scenes.gotoScene(name, std::move(o));
}

}  // namespace

void sceneOpen(Frame& frame, const std::string& sceneName, const nlohmann::json& params, int noHistory,
               int backward, int instant) {
  bool isBackward = backward == 1;
  if (sceneName == kMainScene) {
    frame.sceneHistory.clear();
    isBackward = true;
  } else if (noHistory != 1 && backward != 1) {
    frame.sceneHistory.push_back(HistoryEntry{sceneName, params});
  }
  open(frame, sceneName, params, isBackward, instant == 1);
}

void sceneOpenSilent(Frame& frame, const std::string& sceneName, const nlohmann::json& params) {
  frame.sceneHistory.push_back(HistoryEntry{sceneName, params});
}

void sceneBack(Frame& frame) {
  auto& history = frame.sceneHistory;
  if (history.size() >= 2) {
    HistoryEntry target = history[history.size() - 2];
    history.pop_back();
    open(frame, target.sceneName, target.parameters, true, false);
  } else {
    history.clear();
    open(frame, kMainScene, nlohmann::json{{"wasLogin", 0}, {"skipSync", 1}}, true, false);
  }
}

}  // namespace qv::app
