/*
 * Maps a media id and kind to a file name, and answers for the caches directory from the disk
 * itself. Nothing is remembered between calls, so presence and size are as they stand at that
 * moment.
 */
#include "app/frame/image_cache.h"

#include "platform/system/files.h"

namespace qv::app {

bool isValidMediaId(std::string_view mediaId) {
  // The limit counts bytes without the suffix: 64 plus the 17 of "_highResThumb.jpg" makes at most
  // 81.
  if (mediaId.empty() || mediaId.size() > 64) return false;
  for (char c : mediaId) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool isPlainCacheFileName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

std::string imageCacheFileName(std::string_view mediaId, std::string_view kind) {
  std::string name(mediaId);
  if (kind == "thumb")
    name += "_thumb.jpg";
  else if (kind == "highResThumb")
    name += "_highResThumb.jpg";
  else
    name += ".jpg";
  return name;
}

bool isCached(Directories& dirs, const std::string& fileName) {
  return files::exists(dirs.pathFor(fileName, BaseDir::Caches));
}

int64_t getCacheSize(Directories& dirs) {
  const std::string dir = dirs.path(BaseDir::Caches);
  int64_t total = 0;
  for (const std::string& name : files::list(dir)) {
    int64_t n = files::size(dir + "/" + name);
    // An entry whose size is zero or negative is skipped, so it cannot lower the total.
    if (n > 0) total += n;
  }
  return total;
}

void clearCache(Directories& dirs) {
  const std::string dir = dirs.path(BaseDir::Caches);
  for (const std::string& name : files::list(dir)) files::remove(dir + "/" + name);
}

}  // namespace qv::app
