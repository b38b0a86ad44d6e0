/*
 * Turns the JSON list of a user's uploads into typed items, one per entry, with neutral values in
 * place of fields that are missing or unusable.
 */
#include "app/people/photo_list.h"

#include "app/frame/image_cache.h"
#include "app/frame/store_values.h"

namespace qv::app {

using nlohmann::json;

std::optional<std::vector<PhotoListItem>> photoListItems(const json& data) {
  if (!data.is_array()) return std::nullopt;
  std::vector<PhotoListItem> items;
  items.reserve(data.size());
  for (const json& e : data) {
    PhotoListItem item;
    item.mediaid = storeText(field(e, "id")).value_or("");
    const int64_t type = storeInteger(field(e, "uploadType")).value_or(-1);
    // The range is checked on the 64-bit value, before it is narrowed to int: 4 or -7 becomes -1,
    // while 3 stays 3.
    item.uploadType = type >= 0 && type <= 3 ? static_cast<int>(type) : -1;
    item.recordingDuration = std::max<int64_t>(0, storeInteger(field(e, "recordingDuration")).value_or(0));
    item.playable = item.uploadType >= 0 && isValidMediaId(item.mediaid);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace qv::app
