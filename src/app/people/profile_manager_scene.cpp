#include "app/people/profile_manager_scene.h"

#include <utility>

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/people/profile_editor_values.h"
#include "app/frame/screens/profile_manager_params.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kNetworkError = "dataRequest Network Error";

// The location save's reply, wherever the editor is by then: only the latest save's counts, and
// its `locationText` (a refusal carries one too) becomes the location; a reply without one puts
// back the location from before the save.
void locationReply(Frame& frame, uint64_t save, const json& before, const HttpResponse& response) {
  if (save != frame.session.profileLocationSaves) return;
  auto reply = ServiceReply::of(response);
  if (!reply) {
    frame.platform.console(kNetworkError);
    return;
  }
  if (reply->at("datatype") != "saveProfileLocation") return;
  const json& text = reply->at("locationText");
  frame.session.globalUser.profileLocation = text.is_string() ? text : before;
  frame.screenSlots.globalProfileManagerLocationSaved();
}

}  // namespace

ProfileManagerScene::ProfileManagerScene(Frame& frame)
    : AppScene(frame), requests_(frame, [this](const HttpResponse& r) { replyListener(r); }) {}

ProfileManagerScene::~ProfileManagerScene() = default;

void ProfileManagerScene::destroy() {
  requests_.cancelAll();
  cancelRemoval();
  textSheet_.reset();
  picker_.reset();
  sections_.reset();
}

void ProfileManagerScene::create(const json&) {
  content_ = Group::make();
  content_->name = "profileManagerContent";
  view().insert(content_);
  HeaderOptions o;
  o.title = kTitle;
  o.backAction = [this] { profileManagerBackAction(); };
  o.titlebarTakesTouches = true;
  header_ = buildStandardHeader(frame(), *content_, std::move(o));

  // The order must match `ProfileSection`, whose value is the index into this array. The last
  // entry has no remove action, as its bar has no such button.
  std::array<ProfileSectionActions, kProfileSectionCount> actions{{
      {[this] { openUploadsForPicture(); }, [this] { removeProfileImage(); }},
      {[this] { openProfileMessageEntry(); }, [this] { saveProfileMessage(kNoProfileMessage); }},
      {[this] { createLocationTextEntry(); }, [this] { saveLocation("0"); }},
      {[this] { openAgeSexPicker(); }, nullptr},
  }};
  sections_ = std::make_unique<ProfileEditorSections>(frame(), *content_, std::move(actions));
  sections_->rebuildFrom(ProfileSection::Image);
  own(frame().screenSlots.globalProfileManagerLocationSaved.set(
      [this] { sections_->rebuildFrom(ProfileSection::Location); }));
}

void ProfileManagerScene::enter(const json& params) {
  // Entered again before a removal came due: it stays.
  cancelRemoval();
  removeFlag_ = false;
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { profileManagerBackAction(); }));
  // Drawn afresh from `globalUser` on every entry: a change made elsewhere shows.
  sections_->rebuildFrom(ProfileSection::Image);
  ProfileManagerParams p = ProfileManagerParams::read(params);
  if (!p.newProfileImageID.is_null()) setProfileImage(p.newProfileImageID);
}

void ProfileManagerScene::exit(const std::string&) {
  // Native fields lie above every screen: a sheet goes with the screen however it is left.
  closeTextEntry();
  closeAgeSexPicker();
}

void ProfileManagerScene::didExit(const std::string&) {
  if (!removeFlag_) return;
  removeAfterLeaving();
}

void ProfileManagerScene::replyListener(const HttpResponse& response) {
  // Replies change nothing; a request that got no answer is noted.
  if (!ServiceReply::of(response)) frame().platform.console(kNetworkError);
}

// --- the actions

void ProfileManagerScene::removeProfileImage() {
  frame().session.globalUser.profileimageid = "0";
  sections_->rebuildFrom(ProfileSection::Image);
  requests_.sendDataRequest({{"subaction", "removeMainProfileImage"}});
}

void ProfileManagerScene::setProfileImage(const json& accessid) {
  frame().session.globalUser.profileimageid = accessid;
  sections_->rebuildFrom(ProfileSection::Image);
  requests_.sendDataRequest({{"subaction", "setMainProfileImage"}, {"accessid", accessid}});
}

void ProfileManagerScene::saveProfileMessage(const json& text) {
  // One normalised text is stored, shown and sent, so an empty entry becomes "No Profile Message"
  // in all three places.
  const std::string message = profileMessageToSave(text);
  frame().session.globalUser.profileMessage = message;
  sections_->rebuildFrom(ProfileSection::Message);
  requests_.sendDataRequest({{"subaction", "changeProfileMessage"}, {"newProfileMessage", message}});
}

void ProfileManagerScene::saveLocation(const std::string& zip) {
  Frame& f = frame();
  const json before = f.session.globalUser.profileLocation;
  f.session.globalUser.profileLocation = kUpdatingLocation;
  sections_->rebuildFrom(ProfileSection::Location);
  const uint64_t save = ++f.session.profileLocationSaves;
  // The reply reaches `globalUser` after the editor has gone.
  f.sendOutlivingRequest(
      {{"subaction", "saveProfileLocation"}, {"newLocation", zip}},
      [&f, save, before](const HttpResponse& r) { locationReply(f, save, before, r); });
}

void ProfileManagerScene::saveAgeSex(int age, int sexCode) {
  frame().session.globalUser.profileAge = age;
  frame().session.globalUser.profileSex = sexCode;
  // This destroys the sheet whose Save led here; `age` and `sexCode` are copies and remain usable.
  closeAgeSexPicker();
  sections_->rebuildFrom(ProfileSection::AgeSex);
  requests_.sendDataRequest({{"subaction", "saveProfileAgeSex"}, {"newAge", age}, {"newSex", sexCode}});
}

// --- the sheets

void ProfileManagerScene::openTextSheet(const std::string& title, bool numeric,
                                        std::function<void(const std::string&)> save) {
  // The old sheet must go before the new one is made. Assigning over it would run its destructor
  // last, and that drops the keyboard focus the new field has just taken.
  closeTextEntry();
  ProfileTextSheet::Options o;
  o.title = title;
  o.numeric = numeric;
  o.save = [this, save = std::move(save)](const std::string& text) {
    // Saving comes first, since closing destroys the sheet that holds this function.
    save(text);
    closeTextEntry();
  };
  o.cancel = [this] { closeTextEntry(); };
  textSheet_ = std::make_unique<ProfileTextSheet>(frame(), view(), std::move(o));
}

void ProfileManagerScene::openProfileMessageEntry() {
  openTextSheet("Edit Profile Message", false, [this](const std::string& text) { saveProfileMessage(text); });
}

void ProfileManagerScene::createLocationTextEntry() {
  openTextSheet("Enter 5 Digit Zip Code", true, [this](const std::string& text) { saveLocation(text); });
}

void ProfileManagerScene::closeTextEntry() {
  textSheet_.reset();
}

void ProfileManagerScene::openAgeSexPicker() {
  closeAgeSexPicker();
  const GlobalUser& user = frame().session.globalUser;
  AgeSexPick start = ageSexPickerStart(user.profileAge, user.profileSex);
  AgeSexPickerSheet::Options o;
  o.startAge = start.age;
  o.startSexRow = start.sexRow;
  o.save = [this](int age, int sex) { saveAgeSex(age, sex); };
  o.cancel = [this] { closeAgeSexPicker(); };
  picker_ = std::make_unique<AgeSexPickerSheet>(frame(), view(), std::move(o));
}

void ProfileManagerScene::closeAgeSexPicker() {
  picker_.reset();
}

void ProfileManagerScene::openUploadsForPicture() {
  // The pick does not come back from this call but as `newProfileImageID` in the parameters of a
  // later `enter`.
  sceneOpen(frame(), kUploadsManagerScene,
            UploadManagerParams{.uploadManagerMode = static_cast<int>(UploadManagerMode::PickProfileImage),
                                .conversation = std::nullopt},
            {.noHistory = true});
}

void ProfileManagerScene::profileManagerBackAction() {
  // Serves the header's back button and the back key alike: with a sheet open it only closes that,
  // and the next press leaves.
  if (textSheet_) {
    closeTextEntry();
  } else if (picker_) {
    closeAgeSexPicker();
  } else {
    // Set before leaving, because `didExit` reads it.
    removeFlag_ = true;
    sceneBack(frame());
  }
}

}  // namespace qv::app
