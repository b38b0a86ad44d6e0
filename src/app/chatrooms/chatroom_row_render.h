#pragma once
// `renderChatroomRow`: the chat room message list's row render callback. It draws list row n from
// `chatroomRows` entry n and the row's play state: an Ad row's picture, a Spacer row as nothing
// at all, and for a message row its highlight, avatar, strip, messaging icon, sender name and
// message line, with per type the text, the thumbnail, the play and stop icons or the video cover.
// Everything comes from the entry and the record, so a row drawn again looks the same (a playing
// video row is drawn idle).
#include "app/chatrooms/chatroom_row_context.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

// The message line texts.
inline constexpr const char* kPictureMessageText = "Picture Message";

void renderChatroomRow(ChatroomRowContext& ctx, const TableRowRenderEvent& e);

// The message line of an audio row: "Audio Message (d)", or "Playing Audio (e/d)" while it plays,
// e being the whole seconds since `startTime` plus one, both as m:ss.
std::string audioRowText(const std::string& duration, bool playing, int64_t startTime, int64_t nowMs);
// "Video Message (d)".
std::string videoRowText(const std::string& duration);

}  // namespace qv::app
