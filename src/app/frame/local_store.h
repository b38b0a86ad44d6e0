#pragma once
// The launch-time steps that bring the user's file into this run's memory database, and the
// unread count of private messages over both databases.
#include <cstdint>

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
// memory database also holds (it is counted there).
Status countFileUnread(Frame& frame);

// The number of unread private messages over both databases, with the same rules and marking. The
// file is recounted only while `fileUnreadCount` is above 0.
int64_t getUnreadCount(Frame& frame);

}  // namespace qv::app
