#pragma once
// The conversation's configuration of the row media player: rows are the table view's rows; an
// audio row shows what happens to its clip in its title and progress line and swaps its play and
// stop icons ("Downloading", "Playing Audio" with "(0:03/0:12)", "Audio Message" with
// "(0:00/0:12)", "Audio Error" with "Deleted"); a video row spins its spinner with "Loading" or
// "Playing" under the play mark and shows its duration again when reset. Clips are "<id>.mp3",
// videos "<id>.mp4"; videos play one at a time; clips play on when the screen is left.
#include <memory>

#include "app/chatrooms/row_media_player.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

// The conversation's rows for the player; the table is held weakly.
RowMediaList threadRowMedia(const std::shared_ptr<TableView>& table);

// Redraws the drawn row `row` for `update`.
void redrawThreadRowMedia(Group& row, const RowMediaUpdate& update);

}  // namespace qv::app
