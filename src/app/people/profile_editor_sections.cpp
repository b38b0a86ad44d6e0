#include "app/people/profile_editor_sections.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/people/profile_editor_values.h"

namespace qv::app {

namespace {

constexpr const char* kTitles[] = {"Profile Image", "Profile Message", "Location", "Age and Sex"};
constexpr float kBarAlpha = 0.8f;
constexpr float kTitleLeft = 8, kTitleSize = 18;
constexpr float kActionSize = 17, kEditRightInset = 4, kRemoveGap = 10;
constexpr float kGearSize = 20, kDiscardSize = 22;
constexpr float kBodySize = 14, kBandPadding = 10, kTextInset = 5;
constexpr uint8_t kBandShade = 20;  // the band is the content background less this in each channel

uint8_t darker(uint8_t c) {
  // The subtraction is done in int, so a dark channel goes below zero and is held at 0 instead of
  // wrapping: 255 gives 235, 12 gives 0.
  return static_cast<uint8_t>(std::max(0, c - kBandShade));
}

// A touch area that acts when a touch ends on it and lets no touch through.
std::shared_ptr<Rect> touchArea(float left, float top, float width, float height,
                                std::function<void()> action, const char* name) {
  auto r = Rect::make(left, top, width, height);
  r->name = name;
  r->setVisible(false);
  // The area is not drawn, so hit testing is switched on explicitly for it to receive touches.
  r->setHitTestable(true);
  r->setTouchListener([action = std::move(action)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && action) action();
    // Every phase is reported as handled, also when there is no action to run.
    return true;
  });
  return r;
}

}  // namespace

ProfileEditorSections::ProfileEditorSections(Frame& frame, Group& parent,
                                             std::array<ProfileSectionActions, kProfileSectionCount> actions)
    : frame_(frame), parent_(parent), actions_(std::move(actions)) {}

ProfileEditorSections::~ProfileEditorSections() {
  // The groups were inserted into the parent, so they have to be taken out of it here. A section
  // that was never built has no group.
  for (Part& p : parts_)
    if (p.group) p.group->removeSelf();
}

void ProfileEditorSections::rebuildFrom(ProfileSection from) {
  const size_t first = index(from);
  // The picture section is 28 + 100 = 128 high, so a rebuild from Message starts at `contentTop` +
  // 128.
  float top = first == 0 ? frame_.look.contentTop : parts_[first - 1].bottom;
  for (size_t i = first; i < parts_.size(); ++i) {
    build(static_cast<ProfileSection>(i), top);
    top = parts_[i].bottom;
  }
}

void ProfileEditorSections::build(ProfileSection s, float top) {
  Part& part = parts_[index(s)];
  // In place of the old one, in the same drawing order.
  size_t at = parent_.numChildren();
  if (part.group) {
    // The index is read before the removal, while the group still has one. An old group at index 2
    // of 5 leaves 4 children, and the new one goes in at 2 again.
    at = parent_.indexOf(part.group.get());
    part.group->removeSelf();
  }
  // Clears the old text and touch areas too, so that `text` and `remove` stay null where the new
  // section makes none.
  part = Part{};
  part.group = Group::make();
  part.group->name = std::string("profileSection") + kTitles[index(s)];
  part.top = top;
  float barBottom = buildBar(part, s, top);
  part.bottom = s == ProfileSection::Image ? buildPicture(part, barBottom) : buildBand(part, s, barBottom);
  parent_.insert(std::min(at, parent_.numChildren()), part.group);
}

float ProfileEditorSections::buildBar(Part& part, ProfileSection s, float top) {
  const ScreenFrame& screen = frame_.look.screen;
  LookState& look = frame_.look;
  Group& g = *part.group;
  const float middle = top + kProfileSectionBarHeight / 2;

  auto bar = Rect::make(screen.left, top, screen.right - screen.left, kProfileSectionBarHeight);
  bar->name = "profileSectionBar";
  bar->setFill(look.headerBackgroundColor);
  bar->setAlpha(kBarAlpha);
  g.insert(bar);

  auto title = Text::make(kTitles[index(s)], 0, 0, look.fontBold, kTitleSize);
  title->name = "profileSectionTitle";
  title->setColor(look.titleTextFontColor);
  title->setEmboss(look.titleTextEmbossColor.highlight, look.titleTextEmbossColor.shadow);
  g.insert(title);
  look.textPlacement.setPosition(*title, screen.left + kTitleLeft, middle, Anchor::CenterLeft);

  auto edit = Text::make("Edit", 0, 0, look.fontStandard, kActionSize);
  edit->name = "profileSectionEdit";
  edit->setColor(look.titleTextFontColor);
  g.insert(edit);
  look.textPlacement.setPosition(*edit, screen.right - kEditRightInset, middle, Anchor::CenterRight);
  const float gearLeft = edit->contentBounds().xMin - kGearSize;
  auto gear = Image::make(frame_.platform.directories, "assets/settingsWhite.png", BaseDir::Resources,
                          kGearSize, kGearSize);
  gear->name = "profileSectionGear";
  gear->setPosition(gearLeft + kGearSize / 2, middle);
  g.insert(gear);
  part.edit = touchArea(gearLeft, top, screen.right - gearLeft, kProfileSectionBarHeight,
                        actions_[index(s)].edit, "profileSectionEditArea");
  g.insert(part.edit);

  if (s != ProfileSection::AgeSex) {
    auto remove = Text::make("Remove", 0, 0, look.fontStandard, kActionSize);
    remove->name = "profileSectionRemove";
    remove->setColor(look.titleTextFontColor);
    g.insert(remove);
    const float removeRight = gearLeft - kRemoveGap;
    look.textPlacement.setPosition(*remove, removeRight, middle, Anchor::CenterRight);
    const float discardLeft = remove->contentBounds().xMin - kDiscardSize;
    auto discard = Image::make(frame_.platform.directories, "assets/discardWhite.png", BaseDir::Resources,
                               kDiscardSize, kDiscardSize);
    discard->name = "profileSectionDiscard";
    discard->setPosition(discardLeft + kDiscardSize / 2, middle);
    g.insert(discard);
    part.remove = touchArea(discardLeft, top, removeRight - discardLeft, kProfileSectionBarHeight,
                            actions_[index(s)].remove, "profileSectionRemoveArea");
    g.insert(part.remove);
  }
  return top + kProfileSectionBarHeight;
}

float ProfileEditorSections::buildPicture(Part& part, float top) {
  const std::string id = profileValueText(frame_.session.globalUser.profileimageid);
  // Without an id the picture "0" is loaded, the same value that removing the picture stores.
  ImageSource src = loadImage(frame_, id.empty() ? "0" : id, "highResThumb");
  picture_ =
      Image::make(frame_.platform.directories, src.file, src.dir, kProfilePictureSize, kProfilePictureSize);
  picture_->name = "profileSectionPicture";
  // The position is that of the centre, so half the size is added on both axes to put the
  // picture's corner at the left edge and `top`.
  picture_->setPosition(frame_.look.screen.left + kProfilePictureSize / 2, top + kProfilePictureSize / 2);
  if (src.downloading() && src.awaitedFile) imageReplacement(frame_, id, "highResThumb", picture_);
  part.group->insert(picture_);
  return top + kProfilePictureSize;
}

float ProfileEditorSections::buildBand(Part& part, ProfileSection s, float top) {
  const ScreenFrame& screen = frame_.look.screen;
  LookState& look = frame_.look;
  const GlobalUser& user = frame_.session.globalUser;
  const float width = screen.right - screen.left;
  std::string text;
  TextAlign align = TextAlign::Left;
  switch (s) {
    case ProfileSection::Message:
      text = profileMessageShown(user.profileMessage);
      align = TextAlign::Center;
      break;
    case ProfileSection::Location:
      text = profileValueText(user.profileLocation);
      break;
    default:
      text = ageSexText(user.profileAge, user.profileSex);
      break;
  }
  part.text = Text::makeWrapped(text, 0, 0, width - 2 * kTextInset, look.fontStandard, kBodySize, align);
  part.text->name = "profileSectionText";
  part.text->setColor(rgb(0, 0, 0));
  const float height = part.text->height() + kBandPadding;

  const Color c = look.contentBackgroundColor;
  auto band = Rect::make(screen.left, top, width, height);
  band->name = "profileSectionBand";
  band->setFillColor(rgb(darker(c.r), darker(c.g), darker(c.b)));
  part.group->insert(band);
  part.group->insert(part.text);
  auto line = Text::make("A", 0, 0, look.fontStandard, kBodySize);
  if (align == TextAlign::Center)
    look.textPlacement.setPosition(*part.text, screen.left + width / 2, top + kBandPadding / 2,
                                   Anchor::TopCenter, line->height());
  else
    look.textPlacement.setPosition(*part.text, screen.left + kTextInset, top + kBandPadding / 2,
                                   Anchor::TopLeft, line->height());
  return top + height;
}

}  // namespace qv::app
