#pragma once
// The chat room message list's configuration of the row media player: rows are the table view's rows,
// and a drawn row shows what happens to its media on its highlight (faded in and out over
// 200 ms), its play and stop icons and its message line ("Downloading Audio", "Playing Audio
// (0:03/0:12)", "Audio Message (0:12)", "Audio Message Deleted", and the same for video). Clips
// play on when the screen is left.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/row_media_player.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

// The highlight's fade in or out.
inline constexpr int64_t kRowHighlightFadeMs = 200;

// The message line of a row for `update`.
std::string chatroomRowMediaText(const RowMediaUpdate& update);

// The player's `record` for a list whose rows are a table view's rows (held weakly).
std::function<nlohmann::json*(int row)> tableRowRecords(const std::shared_ptr<TableView>& table);

// The chat room message list's rows for the player; the table is held weakly.
RowMediaList chatroomRowMedia(Frame& frame, const std::shared_ptr<TableView>& table);

}  // namespace qv::app
