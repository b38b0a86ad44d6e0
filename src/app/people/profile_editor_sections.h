#pragma once
// The profile editor's four sections, stacked from `contentTop` down, each directly under the one
// above: "Profile Image", "Profile Message", "Location" and "Age and Sex". Each is a 28-high bar
// with its embossed title, "Edit" with the gear at the right and, but for "Age and Sex", "Remove"
// with the discard image left of it, over its body: the picture (100 by 100 at the left) or a band
// as high as its text plus 10. Everything is drawn from `globalUser`; a section is rebuilt in
// place, and rebuilding one rebuilds every section below it, so they follow its height.
#include <array>
#include <functional>
#include <memory>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

enum class ProfileSection { Image = 0, Message, Location, AgeSex };
inline constexpr int kProfileSectionCount = 4;

struct ProfileSectionActions {
  std::function<void()> edit;
  std::function<void()> remove;  // not for "Age and Sex"
};

inline constexpr float kProfileSectionBarHeight = 28;
inline constexpr float kProfilePictureSize = 100;

class ProfileEditorSections {
 public:
  // Draws into `parent`, which must outlive the sections.
  ProfileEditorSections(Frame& frame, Group& parent,
                        std::array<ProfileSectionActions, kProfileSectionCount> actions);
  ~ProfileEditorSections();
  ProfileEditorSections(const ProfileEditorSections&) = delete;
  ProfileEditorSections& operator=(const ProfileEditorSections&) = delete;

  // Rebuilds `from` and every section below it from `globalUser`.
  void rebuildFrom(ProfileSection from = ProfileSection::Image);

  // A section's group, its top and its bottom.
  Group& group(ProfileSection s) const { return *parts_[index(s)].group; }
  float top(ProfileSection s) const { return parts_[index(s)].top; }
  float bottom(ProfileSection s) const { return parts_[index(s)].bottom; }
  // The body's text (null for the picture section) and the picture.
  Text* bodyText(ProfileSection s) const { return parts_[index(s)].text.get(); }
  Image* picture() const { return picture_.get(); }
  // The touch areas of "Edit" and "Remove" (null where there is none).
  DisplayObject* editArea(ProfileSection s) const { return parts_[index(s)].edit.get(); }
  DisplayObject* removeArea(ProfileSection s) const { return parts_[index(s)].remove.get(); }

 private:
  struct Part {
    GroupPtr group;
    std::shared_ptr<Text> text;
    std::shared_ptr<Rect> edit, remove;
    float top = 0, bottom = 0;
  };
  static size_t index(ProfileSection s) { return static_cast<size_t>(s); }
  void build(ProfileSection s, float top);
  float buildBar(Part& part, ProfileSection s, float top);
  float buildPicture(Part& part, float top);
  float buildBand(Part& part, ProfileSection s, float top);

  Frame& frame_;
  Group& parent_;
  std::array<ProfileSectionActions, kProfileSectionCount> actions_;
  std::array<Part, kProfileSectionCount> parts_;
  std::shared_ptr<Image> picture_;
};

}  // namespace qv::app
