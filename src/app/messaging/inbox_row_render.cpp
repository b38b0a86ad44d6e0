/*
 * Builds an inbox row as a stack of named parts, background first and badge last, so that later
 * parts lie over earlier ones. The record supplies the texts, the read state and the partner's
 * flags, while the age and the unread count are worked out at drawing time. Touches on the
 * thumbnail and the delete zone are only reported through the hooks; what they lead to is decided
 * by the caller. A later refresh finds the dot and the age by name and changes them in place,
 * without drawing the row again.
 */
#include "app/messaging/inbox_row_render.h"

#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/frame/row_parts.h"
#include "app/frame/unread_badge.h"
#include "app/messaging/elapsed_time.h"
#include "app/messaging/online_status_dot.h"
#include "platform/input/touch.h"

namespace qv::app {

namespace {

constexpr float kThumbInset = 5, kThumbSize = 50;
constexpr float kDotGap = 2, kDotTop = 6;
constexpr float kNameGap = 2, kNameTop = 5, kNameSize = 14;
constexpr float kAgeBoxWidth = 200, kAgeRightInset = 10, kAgeTop = 4, kSmallSize = 12;
constexpr float kPreviewLeft = 60, kPreviewBelowName = 18, kPreviewWidthLess = 100;
constexpr float kDiscardSize = 35, kDiscardBelowMiddle = 7;
constexpr float kDeleteZoneWidth = 40;
constexpr float kBadgeLeft = 3, kBadgeTop = 2;
constexpr Color kNameColor = rgb(32, 32, 32);
constexpr Color kAgeColor = rgb(100, 100, 100);
constexpr Color kPreviewColor = rgb(54, 54, 54);

std::shared_ptr<Text> smallText(Frame& frame, const std::string& text, float left, float top, float wrap,
                                Color color, TextAlign align = TextAlign::Left) {
  auto t = Text::makeWrapped(text, left, top, wrap, frame.look.fontStandard, kSmallSize, align);
  t->setColor(color);
  return t;
}

}  // namespace

// Only 0 counts as unread; any other value takes the lighter read gradient.
Paint inboxRowBackground(int64_t readStatus) {
  return readStatus == 0 ? Paint::gradient(rgb(204, 226, 249), rgb(194, 216, 239))
                         : Paint::gradient(rgb(250, 250, 250), rgb(240, 240, 240));
}

// The table's own row colour is the read look whatever the record says; the unread colour comes
// from the rectangle that renderInboxRow lays over it. The pressed colour equals the row colour,
// so a press does not change the fill.
TableRowOptions inboxListRow() {
  TableRowOptions o;
  o.height = kInboxRowHeight;
  o.rowColor = inboxRowBackground(1);
  o.pressedColor = o.rowColor;
  o.lineColor = rgb(220, 220, 220);
  return o;
}

void renderInboxRow(Frame& frame, const TableRowRenderEvent& e, const InboxRow& row,
                    const InboxRowHooks& hooks) {
  Group& g = e.row;
  const float w = e.width;

  auto bg = Rect::make(0, 0, w, kInboxRowHeight);
  bg->name = kInboxRowBackground;
  bg->setFill(inboxRowBackground(row.readStatus));
  g.insert(bg);

  // The picture sits in a group of its own, so that the downloaded picture replacing the
  // placeholder keeps the touch listener.
  auto thumb = Group::make();
  thumb->name = kInboxRowThumbnail;
  g.insert(thumb);
  ImageSource src = loadImage(frame, row.profileimageid, "thumb");
  auto img = Image::make(frame.platform.directories, src.file, src.dir, kThumbSize, kThumbSize);
  img->name = kInboxRowThumbnailImage;
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(kThumbInset, kThumbInset);
  thumb->insert(img);
  if (src.downloading()) imageReplacement(frame, row.profileimageid, "thumb", img);
  // The listener keeps its own copies of the hook and the partner's id, because `row` is only a
  // reference to the caller's record.
  thumb->setTouchListener(noteBegan([hook = hooks.thumbnailTouched, id = row.userid] {
    if (hook) hook(id);
  }));

  auto dot = onlineStatusDot(frame, row.onlineStatus, row.isIdle, kInboxStatusDotTints, kInboxStatusDotScale);
  dot->name = kInboxRowStatusDot;
  // Anchored at its top left, the dot has its left edge at 5 + 50 + 2 = 57, and the name's start
  // is measured from that edge plus the dot's width.
  dot->setReferencePoint(Anchor::TopLeft);
  dot->setPosition(kThumbInset + kThumbSize + kDotGap, kDotTop);
  g.insert(dot);

  auto name = Text::makeWrapped(row.username, dot->x() + dot->width() + kNameGap, kNameTop, 0,
                                frame.look.fontBold, kNameSize);
  name->name = kInboxRowName;
  name->setColor(kNameColor);
  g.insert(name);

  // In a row 320 wide the box runs from 110 to 310, and right alignment keeps the text's end 10
  // short of the edge whatever its length.
  auto age = smallText(frame, formatElapsedTime(frame, row.timestamp).text, w - kAgeRightInset - kAgeBoxWidth,
                       kAgeTop, kAgeBoxWidth, kAgeColor, TextAlign::Right);
  age->name = kInboxRowAge;
  g.insert(age);

  // At a width of 320 the preview runs from 60 to 280, which is exactly where the delete zone
  // begins.
  auto preview = smallText(frame, inboxPreviewShown(row.message), kPreviewLeft, kNameTop + kPreviewBelowName,
                           w - kPreviewWidthLess, kPreviewColor);
  preview->name = kInboxRowPreview;
  g.insert(preview);

  auto discard = Image::make(frame.platform.directories, kInboxDiscardImage, BaseDir::Resources, kDiscardSize,
                             kDiscardSize);
  discard->name = kInboxRowDiscard;
  discard->setPosition(w - kDiscardSize / 2, kInboxRowHeight / 2 + kDiscardBelowMiddle);
  g.insert(discard);

  auto zone = Rect::make(w - kDeleteZoneWidth, 0, kDeleteZoneWidth, kInboxRowHeight);
  zone->name = kInboxRowDeleteZone;
  zone->setVisible(false);
  // The zone draws nothing, so it has to be made hit-testable explicitly to receive touches while
  // invisible.
  zone->setHitTestable(true);
  zone->setTouchListener(noteBegan(hooks.deleteZoneTouched));
  g.insert(zone);

  // A row drawn as read has no badge at all, so code that looks the badge up by name must accept
  // finding none.
  if (row.readStatus == 0) {
    UnreadBadgeLook badge = makeUnreadBadge(frame, inboxUnreadCount(frame, row.userid));
    badge.group->name = kInboxRowBadge;
    badge.group->setPosition(kBadgeLeft, kBadgeTop);
    g.insert(badge.group);
  }
}

void refreshInboxRow(Frame& frame, Group& drawn, InboxRow& row) {
  // When the store has no status for the partner, the record and the dot stay as they are. A
  // changed status is written into the record, so the next pass compares equal and leaves the dot
  // alone.
  if (auto status = readPartnerStatus(frame, row.userid);
      status && (status->onlineStatus != row.onlineStatus || status->isIdle != row.isIdle)) {
    row.onlineStatus = status->onlineStatus;
    row.isIdle = status->isIdle;
    if (auto* dot = namedPart<Image>(drawn, kInboxRowStatusDot))
      retintStatusDot(*dot, row.onlineStatus, row.isIdle, kInboxStatusDotTints);
  }
  if (auto* age = namedPart<Text>(drawn, kInboxRowAge))
    age->setText(formatElapsedTime(frame, row.timestamp).text);
}

}  // namespace qv::app
