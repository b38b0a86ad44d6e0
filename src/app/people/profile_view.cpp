#include "app/people/profile_view.h"

#include "app/frame/screens/main_scene_params.h"
#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/screens/image_view_params.h"
#include "app/frame/navigation.h"
#include "app/frame/report_dialog.h"
#include "app/frame/screens/conversation_params.h"
#include "app/messaging/elapsed_time.h"
#include "app/frame/screens/profile_view_params.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/segmented_control.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kSegmentGap = 5;

std::string uploadsLabel(const ProfileRecord& r) {
  return r.uploadCount ? "Uploads (" + *r.uploadCount + ")" : std::string("Uploads");
}

}  // namespace

// The callbacks are set once and serve each build and each redraw of the relation panels. They
// read record_ when they run, not when they are made.
ProfileViewScene::ProfileViewScene(Frame& frame) : AppScene(frame) {
  actions_.picture = [this] { openPicture(); };
  actions_.instantMessage = [this] { openConversation(); };
  actions_.joinRoom = [this] { joinRoom(); };
  actions_.report = [this] { reportMedia(this->frame(), json(), record_.username, kReportModeUser); };
  actions_.ad = [this] { this->frame().hooks.adClick(kName); };
  actions_.friendButton = [this](const RelationButton& b) { relationButton(b, RelationKind::Friend); };
  actions_.ignoreButton = [this](const RelationButton& b) { relationButton(b, RelationKind::Ignore); };
}

ProfileViewScene::~ProfileViewScene() = default;

void ProfileViewScene::create(const json& params) {
  build(params);
}

void ProfileViewScene::build(const json& params) {
  Frame& f = frame();
  profileSlide_.cancel();
  uploadsSlide_.cancel();
  uploadsList_.reset();
  view().removeAll();
  ++builds_;
  markBuilt();
  showing_ = target_ = Pane::Profile;
  slideLock_ = 0;

  params_ = ProfileViewParams::read(params);
  record_ = readProfileRecord(f, profileUserId(params_.openedUserID).value_or(0));

  HeaderOptions header;
  header.title = record_.username;
  header.backAction = [this] { backAction(); };
  header_ = buildStandardHeader(f, view(), std::move(header));

  const ScreenFrame& s = f.look.screen;
  const float width = s.right - s.left;
  SegmentedControlOptions so;
  so.left = s.left + kSegmentGap;
  so.top = f.look.contentTop + kSegmentGap;
  so.width = width - 2 * kSegmentGap;
  so.height = kSegmentedControlHeight;
  so.segments = {"Profile", uploadsLabel(record_)};
  so.onPress = [this](const SegmentEvent& e) { segmentPressed(e.index); };
  segments_ = SegmentedControl::make(std::move(so));
  segments_->name = "profileSegments";
  view().insert(segments_);

  const float paneTop = f.look.contentTop + kSegmentedControlHeight + 2 * kSegmentGap;
  const OnlineState online = profileOnlineState(record_, formatElapsedTime(f, record_.lastActivity));
  pane_ = buildProfilePane(f, record_, online, actions_, paneTop);
  view().insert(pane_.scroll);

  uploads_ = Group::make();
  uploads_->name = "profileUploadsPane";
  uploads_->setPosition(s.left + width, paneTop);
  view().insert(uploads_);
  ProfileUploadsPane::Hooks hooks;
  hooks.slideLocked = [this] { return slideLock_ == 1; };
  hooks.openPicture = [this](const std::string& mediaid) {
    sceneOpen(frame(), kFullScreenImageScene,
              ImageViewParams{.imageid = mediaid, .ownerUsername = record_.username});
  };
  uploadsList_ =
      std::make_unique<ProfileUploadsPane>(f, *uploads_, width, s.bottom - paneTop, std::move(hooks));
  uploadsList_->request(record_.userid);
}

void ProfileViewScene::willEnter(const json& params) {
  cancelRemoval();
  opening_ = false;
  const bool backFromViewer = backFrom(kFullScreenImageScene) &&
                              scenes().currentSceneName() == kFullScreenImageScene &&
                              ProfileViewParams::read(params).openedUserID == params_.openedUserID;
  if (!builtForThisEntry() && !backFromViewer) build(params);
}

void ProfileViewScene::enter(const json&) {
  // Undoes the hiding done by openPicture, which would otherwise outlast the viewer.
  uploads_->setVisible(true);
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { backAction(); }));
}

void ProfileViewScene::exit(const std::string&) {
  if (uploadsList_) uploadsList_->cancelRequest();
}

void ProfileViewScene::didExit(const std::string& nextScene) {
  // Left for the viewer it stays as it is.
  if (nextScene == kFullScreenImageScene) return;
  uploadsList_.reset();
  uploads_->removeAll();
  removeAfterLeaving();
}

void ProfileViewScene::backAction() {
  Frame& f = frame();
  if (f.ads.advertismentShowing == 1) {
    f.hooks.closeAdClickView();
    return;
  }
  // Both must be Profile to leave. During a slide to Uploads target_ already differs, so Back
  // turns the slide round; during the slide back showing_ is still Uploads, and another Back gives
  // slideTo nothing to do.
  if (showing_ == Pane::Profile && target_ == Pane::Profile) {
    sceneBack(f);
    return;
  }
  segments_->setActiveSegment(0);
  slideTo(Pane::Profile);
}

void ProfileViewScene::segmentPressed(int index) {
  slideTo(index == 1 ? Pane::Uploads : Pane::Profile);
}

// With a screen from 0 to 320, going to Uploads moves the profile to -320 and the uploads from 320
// to 0. target_ changes at once, showing_ only at the end, and slideLock_ stays 1 in between,
// which blocks mayOpen and the upload tiles.
void ProfileViewScene::slideTo(Pane pane) {
  if (pane == target_) return;
  target_ = pane;
  slideLock_ = 1;
  const ScreenFrame& s = frame().look.screen;
  const float width = s.right - s.left;
  const bool toUploads = pane == Pane::Uploads;
  profileSlide_ = moveTo(frame(), pane_.scroll, {.x = toUploads ? s.left - width : s.left});
  uploadsSlide_ =
      moveTo(frame(), uploads_, {.x = toUploads ? s.left : s.left + width, .onComplete = [this, pane] {
                                   slideLock_ = 0;
                                   showing_ = pane;
                                 }});
}

void ProfileViewScene::openPicture() {
  if (!mayOpen()) return;
  uploads_->setVisible(false);
  // Set only when the viewer is registered: opening_ is cleared in willEnter alone, so a scene
  // that never opened would leave the buttons dead.
  opening_ = frame().platform.scenes.isRegistered(kFullScreenImageScene);
  sceneOpen(frame(), kFullScreenImageScene,
            ImageViewParams{.imageid = record_.profileimageid, .ownerUsername = record_.username});
}

void ProfileViewScene::openConversation() {
  if (!mayOpen()) return;
  if (params_.fromThread == 1) {
    opening_ = true;
    sceneBack(frame());
    return;
  }
  opening_ = frame().platform.scenes.isRegistered(kMessageThreadScene);
  sceneOpen(frame(), kMessageThreadScene,
            ConversationParams{.openedUserID = record_.userid,
                               .openedUsername = record_.username,
                               .onlineStatus = record_.onlineStatus,
                               .isIdle = record_.isIdle,
                               .profileimageid = record_.profileimageid});
}

void ProfileViewScene::joinRoom() {
  if (!mayOpen() || !joinRoomActs(record_)) return;
  opening_ = true;
  sceneOpen(frame(), kMainScene,
            MainSceneParams{.newChatroom = record_.currentroom, .wasLogin = 0, .skipSync = 1});
}

void ProfileViewScene::relationButton(const RelationButton& b, RelationKind kind) {
  Frame& f = frame();
  // The change must reach the service even when the screen is removed before the reply (nothing
  // reads the reply).
  f.sendOutlivingRequest({{"subaction", b.subaction}, {b.field, record_.userid}});
  if (kind == RelationKind::Friend) {
    record_.friendStatus = b.newCode;
    if (b.friendsList == FriendsListChange::Insert) addFriendsListRow(f, record_.userid);
    if (b.friendsList == FriendsListChange::Delete) removeFriendsListRows(f, record_.userid);
  } else {
    record_.ignoreStatus = b.newCode;
  }
  saveRelationState(f, record_);
  rebuildRelationPanels(f, pane_, record_, actions_);
}

}  // namespace qv::app
