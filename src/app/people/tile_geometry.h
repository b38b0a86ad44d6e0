#pragma once
// The geometry every grid of square pictures shares: three tiles to a row, 1 point apart, no
// margin at the edges.
#include <cstddef>

namespace qv::app {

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

inline TileGeometry tileGeometry(float contentWidth) {
  return TileGeometry{(contentWidth - (userListImagesPerRow - 1)) / userListImagesPerRow};
}

}  // namespace qv::app
