#pragma once
// One row of the conversation screen's message list: the record the row renderer draws, kept in
// the screen's list in display order (the n-th table row draws the n-th record), and the rule
// that fixes a row's height when it is appended.
//
// A row is of one of three kinds. A message row comes from the store or is the local echo of a
// message the user sent; its `messagetype` is the stored number (PrivateMessageType below). Ad and
// Spacer rows exist only on screen and carry their own kind, so a stored message can never pass
// for one: a stored 5, 6 or unknown type stays a message row of the "any other" height, and its
// `message` is never read as a file name or a height.
#include <cstdint>
#include <optional>
#include <string>

namespace qv::app {

class Frame;

// The `messagetype` of a private message (the service sends it as text, the store keeps the
// number). 5 and 6 are the codes of the local Ad and Spacer rows.
enum PrivateMessageType : int {
  kPrivateText = 0,           // `message` holds the text
  kPrivatePicture = 1,        // the picture's access id
  kPrivateFriendRequest = 2,  // "Friend Request" while open, "1" accepted/cancelled, "2" declined
  kPrivateAudio = 3,          // the clip's access id
  kPrivateVideo = 4,          // the video's access id
  kPrivateAd = 5,             // local rows only
  kPrivateSpacer = 6,         // local rows only
};

// The message type a media upload is sent with: MediaType 1 picture, 2 audio, 3 video.
inline std::optional<int> privateMessageTypeOf(int64_t mediaType) {
  switch (mediaType) {
    case 1:
      return kPrivatePicture;
    case 2:
      return kPrivateAudio;
    case 3:
      return kPrivateVideo;
    default:
      return std::nullopt;
  }
}

enum class ThreadRowKind { Message, Ad, Spacer };

struct ThreadRow {
  ThreadRowKind kind = ThreadRowKind::Message;
  int64_t serverid = 0;
  int64_t userid = 0;  // the partner's id, on the user's own messages too
  std::string username;
  std::string profileimageid = "0";
  int64_t onlineStatus = 0, isIdle = 0;
  std::string message;  // an Ad row: the ad image's caches file name
  int messagetype = kPrivateText;
  int64_t timestamp = 0;
  int64_t recordingDuration = 0;
  int userIsSender = 0;
  int multiLineText = 0;   // text rows: 1 when the text takes more than one line
  int64_t textHeight = 0;  // as stored: 0 while unmeasured
  float rowHeight = 50;
};

// Row heights of the kinds that have a fixed one.
inline constexpr float kThreadOneLineRowHeight = 50;  // one-line texts and every unknown type
inline constexpr float kThreadTextRowExtra = 25;      // what a wrapped text row adds to its text
inline constexpr float kThreadPictureRowHeight = 140;
inline constexpr float kThreadFriendRequestRowHeight = 85;
inline constexpr float kThreadAudioRowHeight = 60;
inline constexpr float kThreadVideoRowHeight = 140;
// The spacer estimate counts every stored row as this high.
inline constexpr float kThreadRowEstimate = 50;

// The height of a message row by its type; a text row takes its measured `textHeight`
// (privateMessageTextHeight) and gets its `multiLineText` set here. Ad and Spacer rows keep the `rowHeight`
// they were made with.
void setThreadRowHeight(const Frame& frame, ThreadRow& row);

}  // namespace qv::app
