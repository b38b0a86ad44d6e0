#pragma once
// The profile editor `profileManager`: the signed-in user's own picture, message, location, age
// and sex, each in a section with "Edit" (and "Remove"), opened from the main menu's "My Profile".
// It shows only what `globalUser` holds and changes only `globalUser` (never the store), showing
// each change at once and telling the service; no reply undoes a change. The location's reply
// brings the place's name, which reaches `globalUser` even when the editor has gone.
//
// The picture's "Edit" opens the uploads library in mode 3 without a history entry; the library
// comes back here with `newProfileImageID` (ProfileManagerParams) when a picture was picked. Left
// by Back, the screen removes itself 200 ms later; left for the library it stays.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/people/profile_editor_sections.h"
#include "app/people/profile_editor_sheets.h"
#include "platform/net/http_client.h"

namespace qv::app {

class ProfileManagerScene final : public AppScene {
 public:
  static constexpr const char* kName = kProfileManagerScene;
  static constexpr const char* kTitle = "Profile Manager";

  explicit ProfileManagerScene(Frame& frame);
  ~ProfileManagerScene() override;

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;
  void destroy() override;

  // The actions of the sections and sheets.
  void removeProfileImage();
  void setProfileImage(const nlohmann::json& accessid);
  void saveProfileMessage(const nlohmann::json& text);
  void saveLocation(const std::string& zip);
  void saveAgeSex(int age, int sexCode);
  void openProfileMessageEntry();
  void createLocationTextEntry();
  void closeTextEntry();
  void openAgeSexPicker();
  void closeAgeSexPicker();
  void openUploadsForPicture();
  void profileManagerBackAction();

  ProfileEditorSections& sections() { return *sections_; }
  StandardHeader& header() { return header_; }
  ProfileTextSheet* textSheet() const { return textSheet_.get(); }
  AgeSexPickerSheet* picker() const { return picker_.get(); }
  bool removeFlag() const { return removeFlag_; }

 private:
  void openTextSheet(const std::string& title, bool numeric, std::function<void(const std::string&)> save);
  void replyListener(const HttpResponse& response);

  GroupPtr content_;
  StandardHeader header_;
  std::unique_ptr<ProfileEditorSections> sections_;
  std::unique_ptr<ProfileTextSheet> textSheet_;
  std::unique_ptr<AgeSexPickerSheet> picker_;
  bool removeFlag_ = false;
  DataRequestSender requests_;
};

}  // namespace qv::app
