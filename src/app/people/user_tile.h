#pragma once
// The square user tiles of the user grid: the geometry every grid of square pictures shares
// (three to a row, 1 point apart, no margin at the edges) and the drawing of one user's tile: the
// picture, the dark bar with the online dot and the name. Only the picture takes touches.
#include <functional>

#include "app/people/user_list_query.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

inline constexpr int userListImagesPerRow = 3;

// Where the tiles of a grid `contentWidth` wide stand.
struct TileGeometry {
  float side = 0;
  // The left edge of tile `k` of a row, counted from 0.
  float left(int k) const { return static_cast<float>(k) * (side + 1); }
  // A grid row: the tile side and the 1-point gap under it.
  float rowHeight() const { return side + 1; }
  // How many rows `count` tiles fill.
  static int rowsFor(size_t count) {
    return static_cast<int>((count + userListImagesPerRow - 1) / userListImagesPerRow);
  }
};

TileGeometry tileGeometry(float contentWidth);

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
