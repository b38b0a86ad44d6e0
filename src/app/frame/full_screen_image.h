#pragma once
// The full-screen viewer `fullScreenImage`: one picture (a picture message, an upload, a profile
// picture) as large as the screen allows, to drag, pinch and double-tap, under a header with the
// owner's name and a report button. It stays loaded when it is left, so opening it again for the
// picture it shows keeps the zoom and position the user left. A picture missing from the caches
// directory is fetched (kind "main") under a turning spinner; only a file that decodes stays.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/frame/screens/image_view_params.h"
#include "app/frame/picture_gesture.h"

namespace qv {
class Spinner;
}

namespace qv::app {

class FullScreenImageScene final : public AppScene {
 public:
  static constexpr const char* kName = kFullScreenImageScene;

  explicit FullScreenImageScene(Frame& frame);
  ~FullScreenImageScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;

  // State, for tests.
  const std::string& shownMediaId() const { return shownId_; }
  const std::string& shownOwner() const { return shownOwner_; }
  const std::shared_ptr<DisplayObject>& picture() const { return picture_; }
  const std::shared_ptr<Spinner>& spinner() const { return spinner_; }
  PictureGesture* gesture() const { return gesture_.get(); }
  Point homePosition() const { return home_; }
  std::shared_ptr<Text> title() const { return title_; }

 private:
  void show(const std::string& imageid, const std::string& owner);
  void removePicture();
  // Shows the cached full-size file fitted, centred, with the gestures; false when it does not
  // decode (the file is then deleted).
  bool showCached(const std::string& id);
  void download(const std::string& id);
  void downloadEnded(const std::string& id, const HttpResponse& response);

  StandardHeader header_;
  std::shared_ptr<Text> title_;
  std::string shownId_, shownOwner_;
  bool hasShownId_ = false, hasShownOwner_ = false;
  std::shared_ptr<DisplayObject> picture_;
  std::unique_ptr<PictureGesture> gesture_;
  Point home_{};
  std::shared_ptr<Spinner> spinner_;
  // Full-size downloads in flight, by media id.
  std::map<std::string, Handle> downloads_;
};

}  // namespace qv::app
