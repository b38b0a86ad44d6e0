#pragma once
// The developer screen `debugSettings`: a red header ("Debug Settings") and one switch, "Free mem
// before upload" (`debugClearMemoryOnUploadSelection`). No screen opens it; the program's
// `developerScreen` setting does. Built once; it stays loaded when left.
#include <nlohmann/json.hpp>

#include "app/frame/app_scene.h"

namespace qv::app {

class DebugSettingsScene final : public AppScene {
 public:
  static constexpr const char* kName = kDebugSettingsScene;

  explicit DebugSettingsScene(Frame& frame) : AppScene(frame) {}

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
};

}  // namespace qv::app
