#include "app/messaging/thread_row_render.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/row_media_player.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/generate_button.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_queue.h"
#include "app/frame/row_parts.h"
#include "app/frame/store_values.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

namespace {

constexpr float kBubbleTop = 5;
constexpr float kBubbleInset = 50;  // from the screen's edge on the bubble's side
constexpr float kThumbSize = 30;
constexpr float kThumbInset = 6;
constexpr float kTailWidth = 4, kTailHeight = 8;
constexpr float kPictureSize = 100, kMediaBubble = 120;
constexpr float kReportSize = 28, kReportIconSize = 22;
constexpr float kAudioIcon = 34;
const Color kBorder = rgb(160, 160, 160);
const Color kTextColour = rgb(54, 54, 54);
const Color kTitleColour = rgb(50, 50, 50);

// Darkens each channel by `shade` and stops at 0. Without the clamp the byte would wrap round: 10
// less 15 would come out as 251, almost full brightness.
Color less(Color c, int shade) {
  auto d = [shade](uint8_t v) { return static_cast<uint8_t>(std::max(0, v - shade)); };
  return rgb(d(c.r), d(c.g), d(c.b));
}

std::shared_ptr<Text> label(Frame& frame, const std::string& text, const std::string& font, Color colour,
                            float x, float y, Anchor anchor, const char* name) {
  auto t = Text::make(text, 0, 0, font, 14);
  t->name = name;
  t->setColor(colour);
  frame.look.textPlacement.setPosition(*t, x, y, anchor);
  return t;
}

// The "thumb" picture of `mediaId`, `size` square, centred at (cx, cy), in a group of its own.
GroupPtr thumb(Frame& frame, const std::string& mediaId, float size, float cx, float cy, const char* name) {
  ImageSource src = loadImage(frame, mediaId, "thumb");
  auto group = Group::make();
  group->name = name;
  auto img = Image::make(frame.platform.directories, src.file, src.dir, size, size);
  img->setPosition(cx, cy);
  group->insert(img);
  if (src.downloading()) imageReplacement(frame, mediaId, "thumb", img);
  return group;
}

// The bubble's box in the row's coordinates, from which the tail, the thumbnail and the content
// take their places.
struct Bubble {
  float left, top, width, height;
  float cx() const { return left + width / 2; }
  float cy() const { return top + height / 2; }
  float right() const { return left + width; }
  float bottom() const { return top + height; }
};

// The picture and video content: the 100 by 100 thumbnail and its report button.
void addPicture(Frame& frame, Group& row, const Bubble& b, const std::string& id) {
  row.insert(thumb(frame, id, kPictureSize, b.cx(), b.cy(), "picture"));
}

void addReportButton(Frame& frame, Group& row, const Bubble& b, const std::string& id,
                     ThreadTouchMarks& marks) {
  // The button fills the thumbnail's bottom right corner. For a bubble at left 50 and 120 wide,
  // the centre is 110, the picture ends at 160, the box runs from 132 to 160 and the icon is
  // centred at 146.
  const float pictureRight = b.cx() + kPictureSize / 2, pictureBottom = b.cy() + kPictureSize / 2;
  auto button = Group::make();
  button->name = kThreadReportButton;
  auto box =
      RoundedRect::make(pictureRight - kReportSize, pictureBottom - kReportSize, kReportSize, kReportSize, 5);
  box->setFillColor(rgb(0, 0, 0));
  box->setAlpha(0.6f);
  button->insert(box);
  auto icon = Image::make(frame.platform.directories, kReportIcon, BaseDir::Resources, kReportIconSize,
                          kReportIconSize);
  icon->setPosition(pictureRight - kReportSize / 2, pictureBottom - kReportSize / 2);
  button->insert(icon);
  // The id is copied into the listener, so it does not depend on the row record, which may be gone
  // by the time of the touch.
  box->setTouchListener(noteBegan([&marks, id] { marks.report = id; }));
  row.insert(button);
}

// One row being drawn: what every kind of row reads.
struct RowDraw {
  Frame& frame;
  const ThreadRow& row;
  const TableRowRenderEvent& e;
  ThreadTouchMarks& marks;
  int64_t ownId;
  bool own() const { return row.userIsSender == 1; }
  float right() const { return frame.look.screen.right; }
  const std::string& font() const { return frame.look.fontStandard; }
};

// The frame every message row shares: the bubble (`width` by `height`, on the sender's side),
// its tail towards the sender's thumbnail, and the thumbnail. The content goes over it.
Bubble drawBubbleFrame(const RowDraw& d, float width, float height) {
  Frame& frame = d.frame;
  const bool own = d.own();
  const float right = d.right();
  const int index = d.e.index;
  ThreadTouchMarks& marks = d.marks;
  Bubble b{own ? right - kBubbleInset - width : kBubbleInset, kBubbleTop, width, height};
  const Color top = own ? rgb(204, 226, 249) : rgb(250, 250, 250);
  const int shade = own ? 20 : 15;

  auto bubble = RoundedRect::make(b.left, b.top, b.width, b.height, 3);
  bubble->name = kThreadBubble;
  bubble->setFill(Paint::gradient(top, less(top, shade)));
  bubble->setStroke(Paint::solid(kBorder), 1);
  bubble->setTouchListener(noteBegan([&marks, index] { marks.bubble = index; }));
  d.e.row.insert(bubble);

  // The tail from the bubble's middle towards the thumbnail.
  const float edge = own ? b.right() : b.left, tip = own ? edge + kTailWidth : edge - kTailWidth;
  auto tailFill = Line::make({{edge, b.cy() - kTailHeight / 2 + 1},
                              {tip - (own ? 1.f : -1.f), b.cy()},
                              {edge, b.cy() + kTailHeight / 2 - 1}});
  tailFill->setColor(less(top, shade / 2));
  tailFill->setStrokeWidth(5);
  auto tailLine =
      Line::make({{edge, b.cy() - kTailHeight / 2}, {tip, b.cy()}, {edge, b.cy() + kTailHeight / 2}});
  tailLine->setColor(kBorder);
  tailLine->setStrokeWidth(1);
  d.e.row.insert(tailFill);
  d.e.row.insert(tailLine);

  // The sender's thumbnail.
  const std::string senderImage =
      own ? storeText(frame.session.globalUser.profileimageid).value_or("0") : d.row.profileimageid;
  const float thumbX = own ? right - kThumbInset - kThumbSize / 2 : kThumbInset + kThumbSize / 2;
  auto sender =
      thumb(frame, senderImage.empty() ? "0" : senderImage, kThumbSize, thumbX, b.cy(), kThreadThumbnail);
  const int64_t senderId = own ? d.ownId : d.row.userid;
  sender->setTouchListener(noteBegan([&marks, senderId] { marks.thumbnail = senderId; }));
  d.e.row.insert(sender);
  return b;
}

// An advertisement: its picture across the row, no bubble.
void renderAdRow(const RowDraw& d) {
  // Only a plain file of the caches directory, as the ad row was made with.
  if (!isPlainCacheFileName(d.row.message)) return;
  auto img = Image::make(d.frame.platform.directories, d.row.message, BaseDir::Caches, d.right(), d.e.height);
  img->name = "adImage";
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(0, 0);
  ThreadTouchMarks& marks = d.marks;
  img->setTouchListener(noteBegan([&marks, index = d.e.index] { marks.bubble = index; }));
  d.e.row.insert(img);
}

// A text, and every stored kind without a look of its own (one line): the text sizes the bubble.
void renderTextRow(const RowDraw& d) {
  Frame& frame = d.frame;
  const ThreadRow& row = d.row;
  const float right = d.right();
  const bool wrapped = row.messagetype == kPrivateText && row.multiLineText == 1;
  std::shared_ptr<Text> text = wrapped ? Text::makeWrapped(row.message, 0, 0, right - 90, d.font(), 14)
                                       : Text::make(row.message, 0, 0, d.font(), 14);
  text->name = "messageText";
  text->setColor(kTextColour);
  text->setEmboss(rgb(100, 100, 100), rgb(100, 100, 100));
  const Bubble b = drawBubbleFrame(d, text->width() + 18, wrapped ? text->height() + 9 : 30);
  // Placed by the glyph offset of one line, as the room rows are: an offset taken from the
  // whole text's height would grow with its length and push a long text up out of its bubble.
  frame.look.textPlacement.setPosition(*text, b.cx(), b.cy(), Anchor::Center,
                            static_cast<float>(frame.look.singleCharacterHeight));
  d.e.row.insert(text);
}

void renderPictureRow(const RowDraw& d) {
  const Bubble b = drawBubbleFrame(d, kMediaBubble, kMediaBubble);
  addPicture(d.frame, d.e.row, b, d.row.message);
  addReportButton(d.frame, d.e.row, b, d.row.message, d.marks);
}

// The thumbnail under the video cover and play mark, the spinner of its download, its duration.
void renderVideoRow(const RowDraw& d) {
  Frame& frame = d.frame;
  const ThreadRow& row = d.row;
  const TableRowRenderEvent& e = d.e;
  const Bubble b = drawBubbleFrame(d, kMediaBubble, kMediaBubble);
  // What the row media player reads: the video and its duration.
  e.record[kRowVideoIdKey] = row.message;
  e.record[kRowDurationKey] = row.recordingDuration;
  addPicture(frame, e.row, b, row.message);
  auto cover =
      Image::make(frame.platform.directories, kVideoCover, BaseDir::Resources, kPictureSize, kPictureSize);
  cover->setPosition(b.cx(), b.cy());
  cover->setAlpha(0.7f);
  e.row.insert(cover);
  const float mark = kPictureSize * 0.35f, markY = b.cy() - 10;
  auto play = Image::make(frame.platform.directories, kVideoPlayMark, BaseDir::Resources, mark, mark);
  play->setPosition(b.cx(), markY);
  play->setAlpha(0.8f);
  e.row.insert(play);
  SpinnerOptions so;
  so.size = mark - 1;
  so.left = b.cx() - so.size / 2;
  so.top = markY - so.size / 2;
  auto spinner = Spinner::make(frame.platform.loop, so);
  spinner->name = kThreadVideoSpinner;
  spinner->setVisible(false);
  e.row.insert(spinner);
  auto duration = label(frame, "(" + convertRecordingDuration(row.recordingDuration) + ")", d.font(),
                        rgb(0, 0, 0), b.cx(), markY + mark / 2 + 4, Anchor::TopCenter, kThreadVideoText);
  duration->setAlpha(0.8f);
  e.row.insert(duration);
  addReportButton(frame, e.row, b, row.message, d.marks);
}

// The request's title, then its answer, or while it is open the buttons that answer it.
void renderFriendRequestRow(const RowDraw& d) {
  Frame& frame = d.frame;
  const ThreadRow& row = d.row;
  const TableRowRenderEvent& e = d.e;
  ThreadTouchMarks& marks = d.marks;
  const bool own = d.own();
  const Bubble b = drawBubbleFrame(d, d.right() - (own ? 170.0f : 125.0f), 65);
  const bool open = row.message == kFriendRequestOpen;
  e.row.insert(label(frame, own ? "Friend Request Sent" : "Friend Request Received", frame.look.fontBold,
                     kTitleColour, b.cx(), b.top + 8, Anchor::TopCenter, "requestTitle"));
  const float lineY = b.bottom() - 6 - 15;  // the buttons' middle (30 high)
  auto status = label(frame, friendRequestStatusText(row), d.font(), kTitleColour, b.cx(), lineY,
                      Anchor::Center, kThreadStatusText);
  status->setVisible(!open);
  e.row.insert(status);
  if (!open) return;
  auto button = [&](const char* icon, const char* text, const char* name, float x, Anchor side,
                    bool ThreadTouchMarks::*flag) {
    GroupPtr g = generateButton(frame, icon, text);
    g->name = name;
    Bounds bb = g->contentBounds();
    const float w = bb.xMax - bb.xMin;
    const float left = side == Anchor::CenterLeft ? x : side == Anchor::CenterRight ? x - w : x - w / 2;
    g->setPosition(left, lineY - 15);
    g->setTouchListener(noteBegan([&marks, flag] { marks.*flag = true; }));
    e.row.insert(g);
  };
  if (own) {
    button("delete.png", "Cancel", kThreadCancelButton, b.cx(), Anchor::Center, &ThreadTouchMarks::cancel);
  } else {
    button("accept.png", "Accept", kThreadAcceptButton, b.left + 10, Anchor::CenterLeft,
           &ThreadTouchMarks::accept);
    button("delete.png", "Decline", kThreadDeclineButton, b.right() - 10, Anchor::CenterRight,
           &ThreadTouchMarks::decline);
  }
}

// The title, the played time of the duration, and the play and stop icons (one shown).
void renderAudioRow(const RowDraw& d) {
  Frame& frame = d.frame;
  const ThreadRow& row = d.row;
  const TableRowRenderEvent& e = d.e;
  const Bubble b = drawBubbleFrame(d, d.right() - 170, 40);
  e.record[kRowAudioIdKey] = row.message;
  e.record[kRowDurationKey] = row.recordingDuration;
  const RowPlayState play = rowPlayState(e.record);
  const bool playing = play.active;
  e.row.insert(label(frame, playing ? "Playing Audio" : "Audio Message", frame.look.fontBold, kTitleColour,
                     b.left + 10, b.top + 7, Anchor::TopLeft, kThreadAudioTitle));
  e.row.insert(label(
      frame, threadAudioProgress(row.recordingDuration, playing, play.startTime, frame.platform.loop.nowMs()),
      d.font(), rgb(0, 0, 0), b.left + 10, b.top + 7 + 16, Anchor::TopLeft, kThreadAudioProgress));
  for (auto [file, name, shown] :
       {std::tuple{kPlayIcon, kThreadPlayIcon, !playing}, std::tuple{kStopIcon, kThreadStopIcon, playing}}) {
    auto icon = Image::make(frame.platform.directories, file, BaseDir::Resources, kAudioIcon, kAudioIcon);
    icon->name = name;
    icon->setPosition(b.right() - 3 - kAudioIcon / 2, b.cy());
    icon->setVisible(shown);
    e.row.insert(icon);
  }
}

}  // namespace

// The sender is checked before the code, so a closed request of the user's own reads as cancelled
// for "1" and "2" alike. On a partner's request "2" is declined and any other closed value is
// accepted.
std::string friendRequestStatusText(const ThreadRow& row) {
  if (row.message == kFriendRequestOpen) return "";
  if (row.userIsSender == 1) return "Request Cancelled";
  return row.message == "2" ? "Friend Request Declined" : "Friend Request Accepted";
}

std::string threadAudioProgress(int64_t recordingDuration, bool playing, int64_t startMs, int64_t nowMs) {
  const std::string total = convertRecordingDuration(recordingDuration);
  if (!playing) return "(0:00/" + total + ")";
  return "(" + convertRecordingDuration(playedSeconds(startMs, nowMs)) + "/" + total + ")";
}

void renderThreadRow(Frame& frame, const ThreadRow& row, const TableRowRenderEvent& e,
                     ThreadTouchMarks& marks, int64_t ownId) {
  const RowDraw d{frame, row, e, marks, ownId};
  if (row.kind == ThreadRowKind::Spacer) return;
  if (row.kind == ThreadRowKind::Ad) return renderAdRow(d);
  switch (row.messagetype) {
    case kPrivatePicture:
      return renderPictureRow(d);
    case kPrivateVideo:
      return renderVideoRow(d);
    case kPrivateFriendRequest:
      return renderFriendRequestRow(d);
    case kPrivateAudio:
      return renderAudioRow(d);
    default:
      return renderTextRow(d);
  }
}

}  // namespace qv::app
