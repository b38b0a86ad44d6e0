#pragma once
// The square user tiles of the user grid: the drawing of one user's tile (the picture, the dark
// bar with the online dot and the name) in the grid geometry of tile_geometry.h. Only the picture
// takes touches.
#include <functional>

#include "app/people/tile_geometry.h"
#include "app/people/user_list_query.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// Names of a tile's parts.
inline constexpr const char* kUserTilePicture = "userTilePicture";
inline constexpr const char* kUserTileBar = "userTileBar";
inline constexpr const char* kUserTileDot = "userTileDot";
inline constexpr const char* kUserTileName = "userTileName";

// Draws `tile` into `row` with its top-left at (left, 0); `touched` is called when a touch begins
// on the picture (the touch goes on to the row).
void drawUserTile(Frame& frame, Group& row, const UserTile& tile, float left, float side,
                  std::function<void(int64_t userid)> touched);

}  // namespace qv::app
