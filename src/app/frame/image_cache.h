#pragma once
// The picture cache: every picture the app shows is a file in the caches directory named after
// its media id and kind. This unit knows those names, which media ids may become one, and the two
// whole-cache operations of the settings screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/directories.h"

namespace qv::app {

// The media id that stands for "no picture" (never fetched).
inline constexpr std::string_view kNoImageId = "0";
// What a missing picture shows until its file arrives, and what "no picture" shows.
inline constexpr const char* kDownloadPlaceholder = "assets/download.png";
inline constexpr const char* kDefaultProfileImage = "assets/defaultProfileImage_GrayBG.png";

// Media ids come from other users through the service and end up in file names and query values:
// only 1 to 64 letters, digits, "_" and "-" are taken.
bool isValidMediaId(std::string_view mediaId);

// The cache file of (media id, kind): id + "_thumb.jpg" for "thumb", id + "_highResThumb.jpg" for
// "highResThumb", id + ".jpg" for every other kind (the full picture). The id must be valid.
std::string imageCacheFileName(std::string_view mediaId, std::string_view kind);

// A name that can only mean a file directly in the caches directory: not empty, no "/" or "\",
// not starting with "." (so neither "." nor "..").
bool isPlainCacheFileName(std::string_view name);

// Whether `fileName` is present in the caches directory of `dirs`.
bool isCached(Directories& dirs, const std::string& fileName);

// Total size in bytes of the files in the caches directory.
int64_t getCacheSize(Directories& dirs);
// Deletes every file in the caches directory: pictures, the players' audio and video, ad images.
void clearCache(Directories& dirs);

}  // namespace qv::app
