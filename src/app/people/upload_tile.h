#pragma once
// One tile of the uploads library's grid: its record (`UploadTile`, the touch marks included), its
// size, and its drawing by media type (an image's thumbnail, the audio picture, a video's thumbnail
// under the cover with the play image, the spinner and the length), with the options and delete
// badges of the managing mode. The grid stands as tile_geometry.h places it.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/display/display_object.h"

namespace qv {
class TableView;
}

namespace qv::app {

class Frame;

// The record of one tile (the field names are the system's). The marks are 0 or 1.
struct UploadTile {
  std::string accessID;
  int mediaType = 0;  // the upload's `uploadType`
  int privacyType = 0;
  nlohmann::json recordingDuration;
  int videoActive = 0;
  int wasTapped = 0, wasTappedEditUpload = 0, wasTappedDeleteUpload = 0;

  void clearMarks() { wasTapped = wasTappedEditUpload = wasTappedDeleteUpload = 0; }
};

// Names of a tile's parts, for the video playback and for tests.
inline constexpr const char* kUploadTileName = "uploadTile";
inline constexpr const char* kUploadTileThumbnail = "uploadTileThumbnail";
inline constexpr const char* kUploadTileVideoPlay = "videoPlay";
inline constexpr const char* kUploadTileVideoSpinner = "videoSpinner";
inline constexpr const char* kUploadTileLength = "videoLength";
inline constexpr const char* kUploadOptionsBadge = "uploadOptionsBadge";
inline constexpr const char* kUploadDeleteBadge = "uploadDeleteBadge";

// Where on a tile a touch began: the tile, its options badge or its delete badge.
enum class UploadTilePart { Tile, OptionsBadge, DeleteBadge };

// Draws the picture of an upload of `mediaType` into `into`, side x side with its top-left corner at
// (left, top): an image's thumbnail, the audio picture, or a video's thumbnail under the cover.
void drawUploadPicture(Frame& frame, Group& into, float left, float top, float side,
                       const std::string& accessID, int mediaType);

// Adds a video tile's hidden spinner on top of `tile`, over its play image `play` and half a point
// inside it.
void addVideoSpinner(Frame& frame, Group& tile, const DisplayObject& play);

// The side of a video tile's play image, as a share of the tile's side: the uploads library's and
// the profile's uploads tab's.
inline constexpr float kLibraryPlayShare = 0.32f;
inline constexpr float kProfileUploadsPlayShare = 0.35f;

// Draws `tile` into `row` with its top-left corner at (left, 0), a video's play image `playShare`
// of the side. `manage` (the managing mode) shows the play image and adds the spinner and the two
// badges. A touch that begins on the tile tells
// `onBegan` once for the tile and once more for a badge under the finger; the touch goes on to
// the row.
GroupPtr drawUploadTile(Frame& frame, Group& row, float left, float side, const UploadTile& tile, bool manage,
                        float playShare, const std::function<void(UploadTilePart)>& onBegan);

// Tile k of a grid of upload tiles (counted from 0), or null while its row is not
// drawn.
Group* drawnUploadTile(const TableView& grid, int k);

}  // namespace qv::app
