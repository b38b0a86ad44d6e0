#pragma once
// The conversation screen's statements on the two local databases: the once-per-memory-database
// copy of a partner's history from the user's file, the partner's rows for a full load and for a
// refresh, the read marks, the kept text heights and a friend
// request's answer. Every value is bound; the partner is always a whole number.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/messaging/thread_row.h"
#include "platform/system/result.h"

namespace qv::app {

class Frame;

// How many rows a full load shows, a refresh appends and the history copy moves at most.
inline constexpr int kThreadLoadLimit = 50;
inline constexpr int kThreadNewRowsLimit = 100;
inline constexpr int kThreadHistoryCopyLimit = 100;

// Copies the partner's newest 100 file rows (by local id) into the memory database in one
// transaction, oldest first, leaving out those whose serverid memory already holds, and notes the
// partner in `messagesLoadedIntoMemory`. Does nothing when the partner is noted already.
Status copyThreadHistory(Frame& frame, int64_t partner);

// The partner's rows of the memory database joined with their `userData` row, ascending by
// serverid: the newest 50, or, with `afterServerid`, the newest 100 the partner sent above it.
std::vector<ThreadRow> readThreadRows(Frame& frame, int64_t partner,
                                      std::optional<int64_t> afterServerid = std::nullopt);

// Sets `readStatus` 1 on the partner's unread rows of `privateMessages`, then of
// `privateMessagesInbox`, each in memory and then in the file.
void markThreadReadInStore(Frame& frame, int64_t partner);

// Writes the (serverid, text height) pairs into both databases, one transaction on each.
void writeThreadTextHeights(Frame& frame, const std::vector<std::pair<int64_t, int64_t>>& heights);

// Sets the `message` of the stored message `serverid` in both databases (a friend request's answer).
void setThreadMessage(Frame& frame, int64_t serverid, const std::string& message);

}  // namespace qv::app
