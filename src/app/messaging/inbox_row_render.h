#pragma once
// Drawing one row of the inbox from its record: the background by read state, the partner's
// thumbnail with the status dot, name, age and preview, the discard icon with its delete zone,
// and for an unread conversation the unread badge over the thumbnail's corner. Every part is
// named, so that the ticker and the read marking can find them again in a drawn row.
#include <cstdint>
#include <functional>

#include "app/messaging/inbox_store.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class Frame;

inline constexpr float kInboxRowHeight = 60;
inline constexpr const char* kInboxDiscardImage = "assets/ic_action_discard.png";

// Names of the row's parts.
inline constexpr const char* kInboxRowBackground = "inboxRowBackground";
inline constexpr const char* kInboxRowThumbnail = "inboxRowThumbnail";  // the group around the picture
inline constexpr const char* kInboxRowThumbnailImage = "inboxRowThumbnailImage";
inline constexpr const char* kInboxRowStatusDot = "inboxRowStatusDot";
inline constexpr const char* kInboxRowName = "inboxRowName";
inline constexpr const char* kInboxRowAge = "inboxRowAge";
inline constexpr const char* kInboxRowPreview = "inboxRowPreview";
inline constexpr const char* kInboxRowDiscard = "inboxRowDiscard";
inline constexpr const char* kInboxRowDeleteZone = "inboxRowDeleteZone";
inline constexpr const char* kInboxRowBadge = "inboxRowBadge";

// The row backgrounds by read state.
Paint inboxRowBackground(int64_t readStatus);

// The row's entry in the table view: 60 high, separator (220,220,220).
TableRowOptions inboxListRow();

// Where a touch that begins on the thumbnail or the delete zone is noted (it then goes on to the
// row).
struct InboxRowHooks {
  std::function<void(int64_t userid)> thumbnailTouched;
  std::function<void()> deleteZoneTouched;
};

// Draws `row` into the row group of `e`.
void renderInboxRow(Frame& frame, const TableRowRenderEvent& e, const InboxRow& row,
                    const InboxRowHooks& hooks);

// The ticker's pass over one drawn row: the dot re-tinted when the partner's flags in the store
// differ from the record (which takes them), and the age text computed again.
void refreshInboxRow(Frame& frame, Group& drawn, InboxRow& row);

}  // namespace qv::app
