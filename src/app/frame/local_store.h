#pragma once
// The launch-time steps that bring the user's file into this run's memory database, and the
// unread count of private messages over both databases.
#include <cstdint>
#include <optional>

#include "platform/system/result.h"

namespace qv::app {

class Frame;

// Copies the 100 file inbox rows with the highest serverid into the memory inbox (one per user,
// replacing), and sets `lastPrivateMessageID` to the file's highest non-zero message serverid
// (0 when there is none).
Status loadInboxFromFile(Frame& frame);

// Counts the file's unread messages into `fileUnreadCount`: a message counts while its
// conversation's inbox row is unread; when that inbox row is read, the conversation's messages are
// marked read instead. A message whose user has no inbox row is not counted, nor one that the
// memory database also holds (it is counted there). The messages of the user `leaveOut` are not
// counted (a conversation's badge leaves out its partner).
Status countFileUnread(Frame& frame, std::optional<int64_t> leaveOut = std::nullopt);

// The number of unread private messages over both databases, with the same rules and marking. The
// file is recounted only while `fileUnreadCount` is above 0. The messages of `leaveOut` are not
// counted.
int64_t getUnreadCount(Frame& frame, std::optional<int64_t> leaveOut = std::nullopt);

// The unread messages of one user by the same rules (an inbox row's badge): the file's while
// `fileUnreadCount` is above 0, less those memory also holds, plus memory's. It changes nothing.
int64_t getUnreadCountOf(Frame& frame, int64_t userid);

// Whose messages a count takes: all but `leaveOut`, and with `only` just that user's.
struct UnreadScope {
  std::optional<int64_t> leaveOut = std::nullopt;
  std::optional<int64_t> only = std::nullopt;
};

}  // namespace qv::app
