#pragma once
// The settings screen `settings`, opened from the main menu: the four user options as switches,
// "Reset Keyboard Adjustment" (forgets the calibrated keyboard height), "Logout" (the sign-in
// screen signs the user out on entry) and the download cache's size with "Clear Cache". Built
// once; it stays loaded when left, so a later visit shows the switches and the size as they were
// left (the size is measured when built and after "Clear Cache" only).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "platform/display/display_object.h"

namespace qv {
class ScrollView;
}

namespace qv::app {

class SettingsScene final : public AppScene {
 public:
  static constexpr const char* kName = kSettingsScene;

  explicit SettingsScene(Frame& frame) : AppScene(frame) {}

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;

  // The cache size text as shown.
  const std::string& cacheSizeShown() const;

 private:
  void clearCacheAndMeasure();

  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<Text> cacheText_;
};

// Forgets the calibrated keyboard height: deletes "keyboardHeight.json" (a missing file is no
// error) and makes `keyboardHeight` absent, so the next keyboard runs the adjustment again.
void resetKeyboardAdjustment(Frame& frame);

}  // namespace qv::app
