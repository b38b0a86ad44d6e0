#include "app/people/profile_pane.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/generate_button.h"
#include "app/frame/image_queue.h"
#include "app/frame/list_padding.h"
#include "app/people/lift_action.h"
#include "platform/widgets/scroll_view.h"

namespace qv::app {

namespace {

constexpr float kGap = 5;
constexpr float kBarHeight = 80;
constexpr float kBarAlpha = 0.8f;
constexpr float kButtonHeight = 30;
constexpr float kInfoBoxHeight = 30;
constexpr float kBottomStrip = 20;
constexpr float kCornerRadius = 4;
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kBoxFill = rgb(255, 255, 255);
constexpr Color kBarFill = rgb(245, 245, 245);
constexpr Color kDimFill = rgb(128, 128, 128);
constexpr float kDimAlpha = 0.4f;

// The text wraps at width, so its height is known only once it is made; callers read height() to
// place what comes below it.
std::shared_ptr<Text> text(Frame& f, const std::string& s, float left, float top, float width, bool bold,
                           float size, Color color, TextAlign align = TextAlign::Left) {
  auto t = Text::makeWrapped(s, left, top, width, bold ? f.look.fontBold : f.look.fontStandard, size, align);
  t->setColor(color);
  return t;
}

std::shared_ptr<RoundedRect> box(float left, float top, float width, float height) {
  auto r = RoundedRect::make(left, top, width, height, kCornerRadius);
  r->setFillColor(kBoxFill);
  return r;
}

struct PanelButton {
  const char* label;
  const char* icon;
  std::function<void()> act;
};

// A panel `width` wide with its top-left at 0,0: the bold title, the text under it and the
// buttons at its lower right, the first rightmost.
GroupPtr panel(Frame& f, ScrollView* handOff, float width, const char* name, const char* title,
               Color titleColor, const char* body, const std::vector<PanelButton>& buttons) {
  // Coordinates are local to this group, so layoutPanels can move a finished panel by setting one
  // position.
  auto g = Group::make();
  g->name = name;
  auto titleText = text(f, title, kGap, kGap, width - 2 * kGap, true, 16, titleColor);
  titleText->name = "panelTitle";
  g->insert(titleText);
  auto bodyText =
      text(f, body, kGap, titleText->y() + titleText->height() + 2, width - 2 * kGap, false, 14, kBlack);
  bodyText->name = "panelText";
  g->insert(bodyText);
  const float buttonTop = bodyText->y() + bodyText->height() + kGap;
  // right walks leftward: at width 310 it starts at 305, a button 120 wide is placed at 185, and
  // the next one must end at 180.
  float right = width - kGap;
  for (const PanelButton& b : buttons) {
    GroupPtr button = generateButton(f, b.icon, b.label);
    button->name = b.label;
    right -= button->width();
    button->setPosition(right, buttonTop);
    right -= kGap;
    actOnLift(*button, handOff, b.act);
    g->insert(button);
  }
  // Made last because its height follows from the wrapped body text, but inserted at index 0 so
  // that it lies behind the text and buttons. It counts on kButtonHeight and does not measure the
  // buttons.
  g->insert(0, box(0, 0, width, buttonTop + kButtonHeight + kGap));
  return g;
}

GroupPtr relationPanel(Frame& f, ScrollView* handOff, float width, const char* name,
                       const RelationPanel& spec, const std::function<void(const RelationButton&)>& act) {
  std::vector<PanelButton> buttons;
  // act and b are captured by copy: the callers pass spec as a temporary, which is gone before a
  // button can be lifted.
  for (const RelationButton& b : spec.buttons) buttons.push_back({b.label, b.icon, [act, b] { act(b); }});
  return panel(f, handOff, width, name, spec.title, spec.titleColor, spec.text, buttons);
}

// Stacks the three panels from `pane.panelsTop` and sets the content's height with the strip.
void layoutPanels(ProfilePane& pane) {
  // With panelsTop 500 and heights 90, 100 and 90, the panels go to 500, 595 and 700, y ends at
  // 795 and the scroll height becomes 815.
  float y = pane.panelsTop;
  for (const GroupPtr& p : {pane.friendPanel, pane.ignorePanel, pane.reportPanel}) {
    p->setPosition(kGap, y);
    y += p->height() + kGap;
  }
  pane.scroll->setScrollHeight(y + kBottomStrip);
}

void makeRelationPanels(Frame& f, ProfilePane& pane, const ProfileRecord& r, const ProfilePaneActions& a) {
  const float width = pane.scroll->viewWidth() - 2 * kGap;
  Group& content = pane.scroll->content();
  // Both are null on the first build. On a rebuild the old groups must leave the content here,
  // before the assignments below drop the pane's pointers to them.
  if (pane.friendPanel) pane.friendPanel->removeSelf();
  if (pane.ignorePanel) pane.ignorePanel->removeSelf();
  pane.friendPanel = relationPanel(f, pane.scroll.get(), width, kProfileFriendPanel,
                                   friendPanel(r.friendStatus), a.friendButton);
  pane.ignorePanel = relationPanel(f, pane.scroll.get(), width, kProfileIgnorePanel,
                                   ignorePanel(r.ignoreStatus), a.ignoreButton);
  // After a rebuild these two stand behind the report panel in insertion order, which does not
  // matter because layoutPanels places the panels by y.
  content.insert(pane.friendPanel);
  content.insert(pane.ignorePanel);
}

}  // namespace

ProfilePane buildProfilePane(Frame& f, const ProfileRecord& r, const OnlineState& online,
                             const ProfilePaneActions& a, float top) {
  const ScreenFrame& s = f.look.screen;
  ProfilePane pane;
  ScrollViewOptions o;
  o.left = s.left;
  o.top = top;
  o.width = s.right - s.left;
  o.height = s.bottom - top;
  o.hideBackground = true;
  o.hideScrollBar = true;
  withHalfHeightPadding(o);
  pane.scroll = ScrollView::make(f.platform.loop, o);
  pane.scroll->name = "profileScrollView";
  ScrollView* scroll = pane.scroll.get();
  Group& content = scroll->content();
  const float side = o.width - 2 * kGap;
  Directories& dirs = f.platform.directories;

  // 1. The picture, square.
  ImageSource src = loadImage(f, r.profileimageid, "highResThumb");
  auto pictureGroup = Group::make();
  pictureGroup->name = kProfilePicture;
  pane.picture = Image::make(dirs, src.file, src.dir, side, side);
  pane.picture->setReferencePoint(Anchor::TopLeft);
  pane.picture->setPosition(kGap, kGap);
  pictureGroup->insert(pane.picture);
  if (src.downloading()) imageReplacement(f, r.profileimageid, "highResThumb", pane.picture);
  actOnLift(*pictureGroup, scroll, a.picture);
  content.insert(pictureGroup);

  // 2. The bar over the picture's lower edge.
  const float barTop = kGap + side - kBarHeight;
  auto bar = Rect::make(kGap, barTop, side, kBarHeight);
  bar->setFillColor(kBarFill);
  bar->setAlpha(kBarAlpha);
  content.insert(bar);
  const float half = side / 2;
  auto name = text(f, r.username, 2 * kGap, barTop + 4, half - kGap, true, 16, kBlack);
  name->name = "profileUsername";
  content.insert(name);
  content.insert(text(f, r.sexText + " - " + r.age, 2 * kGap, barTop + 24, half - kGap, false, 14, kBlack));
  pane.onlineTitle =
      text(f, online.title, kGap + half, barTop + 4, half - kGap, true, 16, online.color, TextAlign::Right);
  pane.onlineTitle->name = "onlineTitle";
  content.insert(pane.onlineTitle);
  pane.onlineText = text(f, online.text, kGap + half - 40, barTop + 24, half + 40 - kGap, false, 12,
                         online.color, TextAlign::Right);
  pane.onlineText->name = "onlineText";
  content.insert(pane.onlineText);

  const float buttonTop = barTop + kBarHeight - kButtonHeight - kGap;
  pane.instantMessage = generateButton(f, "messagingButton.png", kProfileInstantMessage);
  pane.instantMessage->name = kProfileInstantMessage;
  pane.instantMessage->setPosition(2 * kGap, buttonTop);
  actOnLift(*pane.instantMessage, scroll, a.instantMessage);
  content.insert(pane.instantMessage);
  pane.joinRoom = generateButton(f, "changeChatroom.png", kProfileJoinRoom);
  pane.joinRoom->name = kProfileJoinRoom;
  pane.joinRoom->setPosition(kGap + side - kGap - pane.joinRoom->width(), buttonTop);
  if (joinRoomDimmed(r)) {
    Bounds b = pane.joinRoom->localBounds();
    auto cover = RoundedRect::make(b.xMin, b.yMin, b.width(), b.height(), kCornerRadius);
    cover->name = kProfileJoinRoomCover;
    cover->setFillColor(kDimFill);
    cover->setAlpha(kDimAlpha);
    pane.joinRoom->insert(cover);
  }
  actOnLift(*pane.joinRoom, scroll, a.joinRoom);
  content.insert(pane.joinRoom);

  float y = kGap + side + kGap;

  // 3. The advertisement, when one is ready.
  DisplayAdResult ad = f.hooks.displayAd();
  if (ad.status == 1) {
    auto img = Image::make(dirs, ad.filename, BaseDir::Caches);
    Size natural = img->naturalSize();
    float h = natural.width > 0 ? natural.height * side / natural.width : ad.height;
    img->setReferencePoint(Anchor::TopLeft);
    img->setSize(side, h);
    img->setPosition(0, 0);
    pane.ad = Group::make();
    pane.ad->name = kProfileAd;
    pane.ad->insert(img);
    pane.ad->setPosition(kGap, y);
    actOnLift(*pane.ad, scroll, a.ad);
    content.insert(pane.ad);
    y += h + kGap;
  }

  // 4. Location and join date.
  content.insert(box(kGap, y, side, kInfoBoxHeight));
  content.insert(text(f, r.location, 2 * kGap, y + 6, half, false, 14, kBlack));
  content.insert(
      text(f, "Joined: " + r.joinDate, kGap + half - kGap, y + 6, half, false, 14, kBlack, TextAlign::Right));
  y += kInfoBoxHeight + kGap;

  // 5. The profile message.
  auto message =
      text(f, r.profileMessage, kGap, y + kGap, side, false, 14, kBlack, TextAlign::Center);
  message->name = "profileMessage";
  content.insert(box(kGap, y, side, message->height() + 10));
  content.insert(message);
  y += message->height() + 10 + kGap;

  // 6-8. The friend, ignore and report panels; 9. the strip below them.
  pane.panelsTop = y;
  makeRelationPanels(f, pane, r, a);
  pane.reportPanel =
      panel(f, nullptr, side, kProfileReportPanel, "Report User", kBlack,
            "Report a user for violating the terms of use.", {{"Report User", "reportUser.png", a.report}});
  content.insert(pane.reportPanel);
  layoutPanels(pane);
  return pane;
}

// The record must already hold the new codes, and the pane must come from buildProfilePane, whose
// scroll view, report panel and panelsTop are reused.
void rebuildRelationPanels(Frame& f, ProfilePane& pane, const ProfileRecord& r, const ProfilePaneActions& a) {
  makeRelationPanels(f, pane, r, a);
  layoutPanels(pane);
}

}  // namespace qv::app
