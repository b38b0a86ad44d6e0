#pragma once
// The profile screen `viewProfile`: another user's profile (or the signed-in user's own, from a
// conversation's own thumbnail) drawn once from the user's `userData` row, with the friend, ignore
// and report actions, buttons that open a conversation with the user or join the user's room, and
// a segmented control that slides between the Profile pane and the Uploads pane.
//
// It removes itself 200 ms after it is left, unless it was left for the full-screen viewer: then
// it stays as it was, and Back from the viewer shows it unchanged. Entered any other way while
// still loaded (a quick Back during the removal's wait, or a kept screen reached again later), it
// is built afresh from its parameters and the store.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/people/profile_pane.h"
#include "app/people/profile_record.h"
#include "app/people/profile_uploads.h"
#include "app/frame/screens/profile_view_params.h"

namespace qv {
class SegmentedControl;
}

namespace qv::app {

class ProfileViewScene final : public AppScene {
 public:
  static constexpr const char* kName = kViewProfileScene;

  enum class Pane { Profile, Uploads };

  explicit ProfileViewScene(Frame& frame);
  ~ProfileViewScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;

  // The header's back button and the back key.
  void backAction();
  // `userProfileMainSegmentListener`: the press of segment `index` (0 Profile, 1 Uploads).
  void segmentPressed(int index);

  // State, for tests.
  const ProfileRecord& record() const { return record_; }
  const ProfileViewParams& params() const { return params_; }
  Pane showingPane() const { return showing_; }
  int slideLock() const { return slideLock_; }
  int builds() const { return builds_; }
  const ProfilePane& profilePane() const { return pane_; }
  const GroupPtr& uploadsPane() const { return uploads_; }
  // The Uploads pane's list, until the screen is left for anything but the viewer.
  ProfileUploadsPane* uploads() const { return uploadsList_.get(); }
  SegmentedControl& segments() const { return *segments_; }

 private:
  void build(const nlohmann::json& params);
  void slideTo(Pane pane);
  bool mayOpen() const { return slideLock_ == 0 && !opening_; }
  void openPicture();
  void openConversation();
  void joinRoom();
  void relationButton(const RelationButton& button, RelationKind kind);

  ProfileViewParams params_;
  ProfileRecord record_;
  ProfilePaneActions actions_;
  StandardHeader header_;
  std::shared_ptr<SegmentedControl> segments_;
  ProfilePane pane_;
  GroupPtr uploads_;
  std::unique_ptr<ProfileUploadsPane> uploadsList_;
  Pane showing_ = Pane::Profile, target_ = Pane::Profile;
  int slideLock_ = 0;
  int builds_ = 0;
  // A screen opened from here is on its way in (a second tap opens nothing).
  bool opening_ = false;
  Handle profileSlide_, uploadsSlide_;
};

}  // namespace qv::app
