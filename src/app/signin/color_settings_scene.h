#pragma once
// The developer screen `colorSettings`: a mock screen for trying out a header colour. Its header
// bar takes `dynamicHeaderColor` (filled again on every entry, so a colour picked in
// `colorPicker` shows on return); a back area and a right button that only log, the right one
// then switching to the picker; an empty content area with "Scene Content". It switches screens
// directly and sets no back key action, timer or request; it stays loaded when left.
#include <memory>
#include <nlohmann/json.hpp>

#include "app/frame/app_scene.h"
#include "platform/display/display_object.h"

namespace qv::app {

class ColorSettingsScene final : public AppScene {
 public:
  static constexpr const char* kName = kColorSettingsScene;

  explicit ColorSettingsScene(Frame& frame) : AppScene(frame) {}

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;

  // Sizes of the mock header.
  static constexpr float kBarHeight = 42;
  static constexpr float kBackAreaWidth = 56;
  static constexpr float kRightButtonWidth = 42;

 private:
  void createHeader();
  void createContent();

  std::shared_ptr<Rect> bar_;
};

}  // namespace qv::app
