#include "app/chatrooms/chat_row_parts.h"

#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/frame/row_parts.h"
#include "platform/display/text_image.h"
#include "platform/input/touch.h"

namespace qv::app {

namespace {

constexpr float kAvatarLeft = 5, kAvatarSize = 38, kAvatarCentreY = 22.5f;
// 22.5 - 38 / 2 = 3.5, the top shared by the avatar, the name and the icons at the right.
constexpr float kAvatarTop = kAvatarCentreY - kAvatarSize / 2;
// The strip starts 25 before the right edge but is 30 wide, so at a right of 320 it runs from 295
// to 325, past the edge.
constexpr float kStripWidth = 30, kStripInset = 25;
constexpr float kIconSize = 35, kIconGap = 5;
constexpr float kMessagingIconSize = 21, kMessagingIconInset = 2;
constexpr Color kAvatarOutline = rgb(0, 0, 0, 50);
constexpr Color kNameEmboss = rgb(100, 100, 100);

std::shared_ptr<Image> placedImage(Directories& dirs, Group& row, const std::string& file, BaseDir dir,
                                   float left, float top, float w, float h) {
  auto img = Image::make(dirs, file, dir, w, h);
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(left, top);
  row.insert(img);
  return img;
}

}  // namespace

ChatRowStyle chatRowStyle(const Frame& frame, const ChatroomFonts& fonts) {
  ChatRowStyle s;
  s.right = frame.look.screen.right;
  s.name = fonts.username;
  s.message = fonts.message;
  TextLayoutSpec a;
  // One letter is enough to get the height of a single line, and measuring it here spares each row
  // the work.
  a.text = "A";
  a.font = fonts.message.font;
  a.size = fonts.message.size;
  a.wrapWidth = s.right - kChatroomMessageInset;
  s.oneLineHeight = measureText(a).height;
  return s;
}

std::shared_ptr<Rect> addRowHighlight(Group& row, float right, float height) {
  auto h = Rect::make(0, 0, right, height);
  h->name = kRowHighlight;
  h->setFill(Paint::gradient(rgb(145, 197, 242), rgb(135, 187, 232), GradientDir::Down));
  h->setAlpha(0);
  row.insert(h);
  return h;
}

ChatRowParts addChatRowParts(Frame& frame, Group& row, const ChatRowStyle& style, const ChatRowSender& sender,
                             float height, const ChatRowPressHooks& hooks) {
  ChatRowParts p;
  p.highlight = addRowHighlight(row, style.right, height);

  ImageSource avatar = loadImage(frame, sender.profileimageid, "thumb");
  p.avatar = Group::make();
  p.avatar->name = kRowAvatar;
  row.insert(p.avatar);
  p.avatarImage = placedImage(frame.platform.directories, *p.avatar, avatar.file, avatar.dir, kAvatarLeft,
                              kAvatarTop, kAvatarSize, kAvatarSize);
  p.avatarImage->name = kRowAvatarImage;
  p.avatarImage->setStroke(Paint::solid(kAvatarOutline), 2);
  if (avatar.downloading()) imageReplacement(frame, sender.profileimageid, "thumb", p.avatarImage);
  if (hooks.avatar) p.avatar->setTouchListener(noteBegan(hooks.avatar));

  p.strip = Rect::make(style.right - kStripInset, 0, kStripWidth, height);
  p.strip->name = kRowStrip;
  p.strip->setVisible(false);
  if (hooks.strip) {
    p.strip->setHitTestable(true);
    p.strip->setTouchListener(noteBegan(hooks.strip));
  }
  row.insert(p.strip);

  p.messagingIcon = placedImage(frame.platform.directories, row, kMessagingIcon, BaseDir::Resources,
                                style.right - kMessagingIconInset - kMessagingIconSize, kMessagingIconInset,
                                kMessagingIconSize, kMessagingIconSize);
  p.messagingIcon->name = kRowMessagingIcon;

  const float textLeft = kAvatarLeft + kAvatarSize + 5;
  p.name = Text::makeWrapped(sender.username, 0, 0, 0, style.name.font, style.name.size);
  p.name->name = kRowName;
  p.name->setColor(style.name.color);
  p.name->setEmboss(kNameEmboss, rgb(0, 0, 0, 0));
  frame.look.textPlacement.setPosition(*p.name, textLeft, kAvatarTop, Anchor::TopLeft);
  row.insert(p.name);

  p.message = Text::makeWrapped("", 0, 0, style.right - kChatroomMessageInset, style.message.font,
                                style.message.size);
  p.message->name = kRowMessage;
  p.message->setColor(style.message.color);
  frame.look.textPlacement.setPosition(*p.message, textLeft, p.name->y() + p.name->height() + 2,
                                       Anchor::TopLeft, style.oneLineHeight);
  row.insert(p.message);
  return p;
}

std::shared_ptr<Image> addRowIcon(Directories& dirs, Group& row, float right, const std::string& file,
                                  BaseDir dir, const char* name) {
  // At a right of 320 this is 320 - 25 - 5 - 35 = 255; the picture ends at 290, 5 before the
  // strip.
  float left = right - kStripInset - kIconGap - kIconSize;
  auto img = placedImage(dirs, row, file, dir, left, kAvatarTop, kIconSize, kIconSize);
  img->name = name;
  return img;
}

GroupPtr addRowThumbnail(Frame& frame, Group& row, float right, const std::string& mediaId) {
  ImageSource src = loadImage(frame, mediaId, "thumb");
  auto group = Group::make();
  group->name = kRowThumbnail;
  row.insert(group);
  auto img = addRowIcon(frame.platform.directories, *group, right, src.file, src.dir, "thumbnailImage");
  if (src.downloading()) imageReplacement(frame, mediaId, "thumb", img);
  return group;
}

// Looks at direct children only, not inside nested groups. The kind is checked before each cast,
// so an object of another kind under the same name is passed over; of several matches the last one
// wins. The pointers do not own the parts and are good only while the row keeps them.
DrawnRowParts findDrawnRowParts(const Group& row) {
  DrawnRowParts p;
  for (const ObjectPtr& c : row.children()) {
    if (c->name == kRowHighlight && c->kind() == ObjectKind::Rect) p.highlight = static_cast<Rect*>(c.get());
    if (c->name == kRowMessage && c->kind() == ObjectKind::Text) p.message = static_cast<Text*>(c.get());
    if (c->name == kRowPlayIcon && c->kind() == ObjectKind::Image) p.playIcon = static_cast<Image*>(c.get());
    if (c->name == kRowStopIcon && c->kind() == ObjectKind::Image) p.stopIcon = static_cast<Image*>(c.get());
  }
  return p;
}

}  // namespace qv::app
