#pragma once
// What the inbox reads from and changes in the local store: its rows (the newest conversation of
// each partner joined with the partner's user record), the newest inbox id, a partner's unread
// count and online flags, and the deletion and read marking of conversations. Every read goes to
// the memory database; the changes take the database they act on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::app {

class Frame;
class LocalDatabase;

// The record behind one row of the inbox.
struct InboxRow {
  int64_t serverid = 0;  // the service's id of the conversation's latest message
  int64_t userid = 0;    // the partner
  std::string username, profileimageid;
  int64_t onlineStatus = 0, isIdle = 0;
  std::string message;  // the preview text (inboxPreviewText)
  int64_t messagetype = 0;
  int64_t timestamp = 0;  // whole seconds of the service's clock
  int64_t userIsSender = 0;
  int64_t readStatus = 0;  // 0 unread, 1 read
};

// The inbox lists at most this many conversations.
inline constexpr int kInboxRowLimit = 100;
// A preview of this many bytes or more is cut to this many and followed by "...".
inline constexpr size_t kInboxPreviewBytes = 65;

// The preview of a latest message: a fixed text for a picture (1), friend request (2), audio (3)
// or video (4), else the message itself.
std::string inboxPreviewText(int64_t messagetype, const std::string& message);
// The preview as a row shows it: cut after 65 bytes (back to the start of a character that the
// cut would split) and followed by "..." when it is 65 bytes or longer.
std::string inboxPreviewShown(const std::string& preview);

// The memory inbox joined with `userData`, newest `serverid` first, at most 100 rows; a
// conversation whose partner has no user record is left out.
std::vector<InboxRow> readInboxRows(Frame& frame);
// The highest `serverid` of the whole memory inbox, 0 when it is empty.
int64_t newestInboxServerid(Frame& frame);
// Whether the memory inbox holds a row above `serverid`.
bool hasInboxRowAbove(Frame& frame, int64_t serverid);

// The partner's unread messages, counted as the header's badge counts them (getUnreadCountOf): in
// the user's file while `fileUnreadCount` is above 0, less those memory also holds, plus in memory.
int64_t inboxUnreadCount(Frame& frame, int64_t userid);

struct PartnerStatus {
  int64_t onlineStatus = 0, isIdle = 0;
};
// The partner's flags from the first user record with that id, absent without one.
std::optional<PartnerStatus> readPartnerStatus(Frame& frame, int64_t userid);

// Deletes the partner's messages, then the partner's inbox row, in `db`.
void deleteConversation(Frame& frame, LocalDatabase& db, int64_t userid);
// Marks every unread message of `db` read, then every unread inbox row.
void markAllConversationsRead(Frame& frame, LocalDatabase& db);

}  // namespace qv::app
