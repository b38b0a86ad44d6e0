#pragma once
// The viewed user's uploads as the `openPhotoList` reply lists them (`PhotoListItem`, in the
// reply's order): the media id from `id`, the type and the duration turned into numbers. An item
// whose id could not safely name a cache file, or whose type is none of 0 to 3, is kept (it holds
// its place in the grid) and marked unplayable.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qv::app {

struct PhotoListItem {
  std::string mediaid;
  int uploadType = -1;  // 0 or 1 picture, 2 audio, 3 video
  int64_t recordingDuration = 0;
  // The id is a valid media id and the type one of 0 to 3: the tile shows and acts.
  bool playable = false;
};

// The items of a reply's `data`; nothing when `data` is no list.
std::optional<std::vector<PhotoListItem>> photoListItems(const nlohmann::json& data);

}  // namespace qv::app
